/*
 * Keeps a 2D item's visibility, draw-order and transform state within the node tree. Visibility
 * has two levels: _visible is the item's own flag, while is_visible_in_tree also requires the
 * parent item, canvas layer or window to be shown. set_visible and CanvasLayer both push changes
 * down through _propagate_visibility_changed, which notifies each item whose effective visibility
 * changed. Global transforms multiply up the chain of parent items until a top-level item is
 * reached. They are then combined with the nearest CanvasLayer or Viewport transform to give
 * canvas, screen and mouse coordinates.
 */
#include <godot_cpp/classes/canvas_item.hpp>

#include <godot_cpp/classes/canvas_layer.hpp>
#include <godot_cpp/classes/viewport.hpp>
#include <godot_cpp/classes/window.hpp>

#include "scene/node_data.h"
#include "variant/name_text.h"

namespace godot {

namespace {

// Bounds for set_z_index: a value outside -4096..4096 is rejected and the old z index is kept.
const int32_t Z_MIN = -4096;
const int32_t Z_MAX = 4096;

} // namespace

void CanvasItem::_notification(int p_what) {
	switch (p_what) {
		// Re-emitted as a signal, so listeners hear every such notification, whether it comes from
		// set_visible or from a propagated change.
		case NOTIFICATION_VISIBILITY_CHANGED: {
			emit_signal("visibility_changed");
		} break;
	}
}

CanvasItem *CanvasItem::_get_parent_item() const {
	// A top-level item ends the transform chain here, though its visibility still follows its tree
	// parent.
	if (_top_level) {
		return nullptr;
	}
	return Object::cast_to<CanvasItem>(get_parent());
}

Rect2 CanvasItem::_get_anchorable_rect() const {
	return Rect2();
}

RID CanvasItem::get_canvas_item() const {
	return RID();
}

// ---------------------------------------------------------------- visibility

namespace {

// Whether what this item sits on is shown: its parent item, canvas layer or window.
bool parent_visible_in_tree(const CanvasItem *p_item) {
	// An item outside the tree is never visible in tree.
	if (!p_item->is_inside_tree()) {
		return false;
	}
	Node *parent = p_item->get_parent();
	if (!parent) {
		// An item inside the tree with no parent is the root, and it counts as shown.
		return true;
	}
	if (CanvasItem *ci = Object::cast_to<CanvasItem>(parent)) {
		// Recurses up through parent items, so a hidden ancestor anywhere in the item chain hides
		// this item.
		return ci->is_visible_in_tree();
	}
	if (CanvasLayer *cl = Object::cast_to<CanvasLayer>(parent)) {
		// A CanvasLayer starts a new chain, so only the layer's own flag is checked and nothing
		// above it.
		return cl->is_visible();
	}
	// For any other parent, only the nearest Viewport ancestor decides: a Window answers with its
	// own visibility, any other viewport counts as shown, and having no viewport at all also
	// counts as shown.
	for (Node *n = parent; n; n = n->get_parent()) {
		if (Viewport *vp = Object::cast_to<Viewport>(n)) {
			Window *w = Object::cast_to<Window>(vp);
			return w ? w->is_visible() : true;
		}
	}
	return true;
}

} // namespace

void CanvasItem::_propagate_visibility_changed(bool p_visible) {
	// Every item reached is notified, and _notification turns that into the visibility_changed
	// signal.
	notification(NOTIFICATION_VISIBILITY_CHANGED);
	if (p_visible) {
		queue_redraw();
	} else {
		emit_signal("hidden");
	}
	// The child list is copied because the notification and signals may run handlers that add or
	// remove children while this loop runs.
	std::vector<Node *> children = _node_data().children;
	for (Node *child : children) {
		CanvasItem *c = Object::cast_to<CanvasItem>(child);
		// Children whose own flag is off stay hidden either way, so they and their subtrees are
		// skipped.
		if (c && c->_visible) {
			c->_propagate_visibility_changed(p_visible);
		}
	}
}

void CanvasItem::_host_visibility_changed(Node *p_host, bool p_visible) {
	// The list is copied for the same reason as in _propagate_visibility_changed.
	std::vector<Node *> children = p_host->_node_data().children;
	for (Node *child : children) {
		if (CanvasItem *ci = Object::cast_to<CanvasItem>(child)) {
			if (ci->_visible) {
				ci->_propagate_visibility_changed(p_visible);
			}
		} else if (!Object::cast_to<Viewport>(child) && !Object::cast_to<CanvasLayer>(child)) {
			// Plain nodes between the host and its items are walked through. Viewports and
			// CanvasLayers are not, because they decide their children's visibility themselves.
			_host_visibility_changed(child, p_visible);
		}
	}
}

void CanvasItem::set_visible(bool visible) {
	if (_visible == visible) {
		return;
	}
	_visible = visible;
	// When something above is hidden, effective visibility does not change, so only this item
	// hears about its flag and its children are left alone.
	if (!parent_visible_in_tree(this)) {
		notification(NOTIFICATION_VISIBILITY_CHANGED);
		return;
	}
	_propagate_visibility_changed(visible);
}

bool CanvasItem::is_visible() const {
	return _visible;
}

bool CanvasItem::is_visible_in_tree() const {
	return _visible && parent_visible_in_tree(this);
}

void CanvasItem::show() {
	set_visible(true);
}

void CanvasItem::hide() {
	set_visible(false);
}

void CanvasItem::queue_redraw() {}

void CanvasItem::move_to_front() {
	Node *parent = get_parent();
	if (!parent) {
		return;
	}
	// Moving the item to the last child index puts it after all its siblings in draw order.
	parent->move_child(this, parent->get_child_count() - 1);
}

void CanvasItem::set_as_top_level(bool enable) {
	_top_level = enable;
}

bool CanvasItem::is_set_as_top_level() const {
	return _top_level;
}

void CanvasItem::set_light_mask(int32_t light_mask) {
	// Stored unsigned so that all 32 bits act as a mask; the getter casts back, so bit 31 reads as
	// a negative int32.
	_light_mask = uint32_t(light_mask);
}

int32_t CanvasItem::get_light_mask() const {
	return int32_t(_light_mask);
}

void CanvasItem::set_modulate(const Color &modulate) {
	_modulate = modulate;
}

Color CanvasItem::get_modulate() const {
	return _modulate;
}

void CanvasItem::set_self_modulate(const Color &self_modulate) {
	_self_modulate = self_modulate;
}

Color CanvasItem::get_self_modulate() const {
	return _self_modulate;
}

void CanvasItem::set_z_index(int32_t z_index) {
	ERR_FAIL_COND(z_index < Z_MIN);
	ERR_FAIL_COND(z_index > Z_MAX);
	_z_index = z_index;
}

int32_t CanvasItem::get_z_index() const {
	return _z_index;
}

void CanvasItem::set_z_as_relative(bool enable) {
	_z_relative = enable;
}

bool CanvasItem::is_z_relative() const {
	return _z_relative;
}

void CanvasItem::set_y_sort_enabled(bool enabled) {
	_y_sort = enabled;
}

bool CanvasItem::is_y_sort_enabled() const {
	return _y_sort;
}

void CanvasItem::set_draw_behind_parent(bool enable) {
	_draw_behind_parent = enable;
}

bool CanvasItem::is_draw_behind_parent_enabled() const {
	return _draw_behind_parent;
}

// ---------------------------------------------------------------- drawing (no renderer: the calls are accepted)

void CanvasItem::draw_line(const Vector2 &from, const Vector2 &to, const Color &color, double width, bool antialiased) {}
void CanvasItem::draw_dashed_line(const Vector2 &from, const Vector2 &to, const Color &color, double width, double dash, bool aligned) {}
void CanvasItem::draw_polyline(const PackedVector2Array &points, const Color &color, double width, bool antialiased) {}
void CanvasItem::draw_arc(const Vector2 &center, double radius, double start_angle, double end_angle, int32_t point_count, const Color &color, double width, bool antialiased) {}
void CanvasItem::draw_rect(const Rect2 &rect, const Color &color, bool filled, double width) {}
void CanvasItem::draw_circle(const Vector2 &position, double radius, const Color &color) {}
void CanvasItem::draw_texture(const Ref<Texture2D> &texture, const Vector2 &position, const Color &modulate) {}
void CanvasItem::draw_texture_rect(const Ref<Texture2D> &texture, const Rect2 &rect, bool tile, const Color &modulate, bool transpose) {}
void CanvasItem::draw_style_box(const Ref<StyleBox> &style_box, const Rect2 &rect) {}
void CanvasItem::draw_polygon(const PackedVector2Array &points, const PackedColorArray &colors) {}
void CanvasItem::draw_colored_polygon(const PackedVector2Array &points, const Color &color) {}
void CanvasItem::draw_string(const Ref<Font> &font, const Vector2 &pos, const String &text, HorizontalAlignment alignment, double width, int32_t font_size, const Color &modulate) const {}
void CanvasItem::draw_set_transform(const Vector2 &position, double rotation, const Vector2 &scale) {}
void CanvasItem::draw_set_transform_matrix(const Transform2D &xform) {}

void CanvasItem::_draw() {}

// ---------------------------------------------------------------- transforms

Transform2D CanvasItem::get_transform() const {
	return Transform2D();
}

Transform2D CanvasItem::get_global_transform() const {
	// Recursive: each parent item's global transform is multiplied by this item's local one,
	// stopping at the first top-level item or non-item parent.
	CanvasItem *pi = _get_parent_item();
	if (pi) {
		return pi->get_global_transform() * get_transform();
	}
	return get_transform();
}

Transform2D CanvasItem::get_global_transform_with_canvas() const {
	return get_canvas_transform() * get_global_transform();
}

Transform2D CanvasItem::get_viewport_transform() const {
	Viewport *vp = get_viewport();
	// With no viewport the result is the identity transform.
	return vp ? vp->get_final_transform() * vp->get_canvas_transform() : Transform2D();
}

Rect2 CanvasItem::get_viewport_rect() const {
	Viewport *vp = get_viewport();
	ERR_FAIL_NULL_V(vp, Rect2());
	return vp->get_visible_rect();
}

Transform2D CanvasItem::get_canvas_transform() const {
	// Walking up, whichever comes first of a CanvasLayer or Viewport ancestor wins; if there is
	// neither, the result is the identity.
	for (Node *n = get_parent(); n; n = n->get_parent()) {
		if (CanvasLayer *cl = Object::cast_to<CanvasLayer>(n)) {
			return cl->get_transform();
		}
		if (Viewport *vp = Object::cast_to<Viewport>(n)) {
			return vp->get_canvas_transform();
		}
	}
	return Transform2D();
}

Transform2D CanvasItem::get_screen_transform() const {
	return get_viewport_transform() * get_global_transform();
}

Vector2 CanvasItem::get_local_mouse_position() const {
	// Removes this item's global transform from the canvas-space mouse position, giving
	// coordinates relative to the item.
	return get_global_transform().affine_inverse().xform(get_global_mouse_position());
}

Vector2 CanvasItem::get_global_mouse_position() const {
	Viewport *vp = get_viewport();
	// The viewport's mouse position is mapped back through the canvas transform into canvas space;
	// without a viewport the result is (0, 0).
	return vp ? get_canvas_transform().affine_inverse().xform(vp->get_mouse_position()) : Vector2();
}

RID CanvasItem::get_canvas() const {
	return RID();
}

void CanvasItem::set_notify_local_transform(bool enable) {
	_notify_local_transform = enable;
}

bool CanvasItem::is_local_transform_notification_enabled() const {
	return _notify_local_transform;
}

void CanvasItem::set_notify_transform(bool enable) {
	_notify_transform = enable;
}

bool CanvasItem::is_transform_notification_enabled() const {
	return _notify_transform;
}

void CanvasItem::force_update_transform() {
	_notify_transform_changed();
}

void CanvasItem::_notify_transform_changed() {
	// Items outside the tree get no notification, and their children are not visited.
	if (!is_inside_tree()) {
		return;
	}
	// The flag gates only this item's notification; children are still visited because theirs may
	// be enabled.
	if (_notify_transform) {
		notification(NOTIFICATION_TRANSFORM_CHANGED);
	}
	for (Node *child : _node_data().children) {
		CanvasItem *c = Object::cast_to<CanvasItem>(child);
		// Top-level children are skipped because their global transform does not depend on this
		// item.
		if (c && !c->_top_level) {
			c->_notify_transform_changed();
		}
	}
}

Vector2 CanvasItem::make_canvas_position_local(const Vector2 &screen_point) const {
	// The screen point is mapped out of the canvas transform first and then out of this item's
	// global transform, the reverse of the order in which they are applied.
	return get_global_transform().affine_inverse().xform(get_canvas_transform().affine_inverse().xform(screen_point));
}

void CanvasItem::set_visibility_layer(uint32_t layer) {
	_visibility_layer = layer;
}

uint32_t CanvasItem::get_visibility_layer() const {
	return _visibility_layer;
}

void CanvasItem::set_visibility_layer_bit(uint32_t layer, bool enabled) {
	// Only bits 0 to 31 are accepted; for example, layer 3 sets or clears mask value 8.
	ERR_FAIL_INDEX(int(layer), 32);
	if (enabled) {
		_visibility_layer |= (1u << layer);
	} else {
		_visibility_layer &= ~(1u << layer);
	}
}

bool CanvasItem::get_visibility_layer_bit(uint32_t layer) const {
	ERR_FAIL_INDEX_V(int(layer), 32, false);
	return (_visibility_layer & (1u << layer)) != 0;
}

void CanvasItem::set_texture_filter(CanvasItem::TextureFilter mode) {
	// The enum setters reject values outside 0..MAX-1 and keep the previous value.
	ERR_FAIL_INDEX(int(mode), int(TEXTURE_FILTER_MAX));
	_texture_filter = mode;
}

CanvasItem::TextureFilter CanvasItem::get_texture_filter() const {
	return _texture_filter;
}

void CanvasItem::set_texture_repeat(CanvasItem::TextureRepeat mode) {
	ERR_FAIL_INDEX(int(mode), int(TEXTURE_REPEAT_MAX));
	_texture_repeat = mode;
}

CanvasItem::TextureRepeat CanvasItem::get_texture_repeat() const {
	return _texture_repeat;
}

void CanvasItem::set_clip_children_mode(CanvasItem::ClipChildrenMode mode) {
	ERR_FAIL_INDEX(int(mode), int(CLIP_CHILDREN_MAX));
	_clip_children = mode;
}

CanvasItem::ClipChildrenMode CanvasItem::get_clip_children_mode() const {
	return _clip_children;
}

void CanvasItem::set_use_parent_material(bool enable) {
	_use_parent_material = enable;
}

bool CanvasItem::get_use_parent_material() const {
	return _use_parent_material;
}

// ---------------------------------------------------------------- properties by name

bool CanvasItem::_set(const StringName &p_name, const Variant &p_value) {
	const internal::NameText name(p_name);
	if (name == "visible") {
		set_visible(p_value);
	} else if (name == "modulate") {
		set_modulate(p_value);
	} else if (name == "self_modulate") {
		set_self_modulate(p_value);
	} else if (name == "show_behind_parent") {
		set_draw_behind_parent(p_value);
	} else if (name == "top_level") {
		set_as_top_level(p_value);
	} else if (name == "clip_children") {
		set_clip_children_mode(ClipChildrenMode(int64_t(p_value)));
	} else if (name == "light_mask") {
		set_light_mask(p_value);
	} else if (name == "visibility_layer") {
		// The Variant is read as int64_t and then narrowed to the 32-bit mask.
		set_visibility_layer(uint32_t(int64_t(p_value)));
	} else if (name == "z_index") {
		set_z_index(p_value);
	} else if (name == "z_as_relative") {
		set_z_as_relative(p_value);
	} else if (name == "y_sort_enabled") {
		set_y_sort_enabled(p_value);
	} else if (name == "texture_filter") {
		set_texture_filter(TextureFilter(int64_t(p_value)));
	} else if (name == "texture_repeat") {
		set_texture_repeat(TextureRepeat(int64_t(p_value)));
	} else if (name == "material") {
		_material = p_value;
	} else if (name == "use_parent_material") {
		set_use_parent_material(p_value);
	} else {
		return false;
	}
	return true;
}

bool CanvasItem::_get(const StringName &p_name, Variant &r_ret) const {
	const internal::NameText name(p_name);
	if (name == "visible") {
		r_ret = is_visible();
	} else if (name == "modulate") {
		r_ret = get_modulate();
	} else if (name == "self_modulate") {
		r_ret = get_self_modulate();
	} else if (name == "show_behind_parent") {
		r_ret = is_draw_behind_parent_enabled();
	} else if (name == "top_level") {
		r_ret = is_set_as_top_level();
	} else if (name == "clip_children") {
		r_ret = int64_t(get_clip_children_mode());
	} else if (name == "light_mask") {
		r_ret = get_light_mask();
	} else if (name == "visibility_layer") {
		r_ret = int64_t(get_visibility_layer());
	} else if (name == "z_index") {
		r_ret = get_z_index();
	} else if (name == "z_as_relative") {
		r_ret = is_z_relative();
	} else if (name == "y_sort_enabled") {
		r_ret = is_y_sort_enabled();
	} else if (name == "texture_filter") {
		r_ret = int64_t(get_texture_filter());
	} else if (name == "texture_repeat") {
		r_ret = int64_t(get_texture_repeat());
	} else if (name == "material") {
		r_ret = _material;
	} else if (name == "use_parent_material") {
		r_ret = get_use_parent_material();
	} else {
		return false;
	}
	return true;
}

} // namespace godot

/*
 * Holds a Viewport's settings in a separately allocated ViewportData that the viewport owns, and
 * stores most of them as plain values with no rendering behind them. Resizing through
 * _set_viewport_size emits "size_changed" and then re-lays out Controls through
 * internal::viewport_size_changed. Input handling keeps only a handled flag, which each push
 * clears and set_input_as_handled sets. The final and screen transforms both return the global
 * canvas transform. The focus owner is kept as an instance ID, and get_texture creates a single
 * ViewportTexture on first use and caches it. _set and _get expose the settings by property name.
 */
#include <godot_cpp/classes/viewport.hpp>

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/viewport_texture.hpp>
#include <godot_cpp/classes/window.hpp>

#include "scene/node_data.h"
#include "scene/viewport_data.h"

#include <functional>

namespace godot {

namespace internal {

void viewport_size_changed(Viewport *p_viewport) {
	// A std::function is used so the lambda can call itself recursively through the captured
	// reference.
	std::function<void(Node *)> walk = [&walk](Node *p_node) {
		for (Node *child : p_node->_node_data().children) {
			// Nested viewports are skipped together with their whole subtree.
			if (Object::cast_to<Viewport>(child)) {
				continue;
			}
			Control *control = Object::cast_to<Control>(child);
			// Only Controls without a parent item get their layout updated, but every child is
			// still walked.
			if (control && control->_get_parent_item() == nullptr) {
				control->_update_layout();
			}
			walk(child);
		}
	};
	walk(p_viewport);
}

} // namespace internal

Viewport::Viewport() :
		_vd(new internal::ViewportData()) {
}

Viewport::~Viewport() {
	// The viewport owns _vd, so it is freed exactly once here.
	delete _vd;
	_vd = nullptr;
}

Vector2i Viewport::_get_viewport_size() const {
	return _vd->size;
}

void Viewport::_set_viewport_size(const Vector2i &p_size) {
	// Setting the current size does nothing: no signal fires and no layout runs.
	if (_vd->size == p_size) {
		return;
	}
	_vd->size = p_size;
	// The signal fires before the Controls are laid out again.
	emit_signal("size_changed");
	internal::viewport_size_changed(this);
}

RID Viewport::get_viewport_rid() const {
	return RID();
}

Rect2 Viewport::get_visible_rect() const {
	// The visible rect always starts at the origin and spans the stored size.
	return Rect2(Vector2(), Vector2(_vd->size.x, _vd->size.y));
}

void Viewport::set_transparent_background(bool enable) {
	_vd->transparent_bg = enable;
}

bool Viewport::has_transparent_background() const {
	return _vd->transparent_bg;
}

void Viewport::set_use_hdr_2d(bool enable) {
	_vd->use_hdr_2d = enable;
}

bool Viewport::is_using_hdr_2d() const {
	return _vd->use_hdr_2d;
}

void Viewport::set_msaa_2d(Viewport::MSAA msaa) {
	_vd->msaa_2d = msaa;
}

Viewport::MSAA Viewport::get_msaa_2d() const {
	return _vd->msaa_2d;
}

void Viewport::set_msaa_3d(Viewport::MSAA msaa) {
	_vd->msaa_3d = msaa;
}

Viewport::MSAA Viewport::get_msaa_3d() const {
	return _vd->msaa_3d;
}

void Viewport::set_screen_space_aa(Viewport::ScreenSpaceAA screen_space_aa) {
	_vd->screen_space_aa = screen_space_aa;
}

Viewport::ScreenSpaceAA Viewport::get_screen_space_aa() const {
	return _vd->screen_space_aa;
}

void Viewport::set_debug_draw(Viewport::DebugDraw debug_draw) {
	_vd->debug_draw = debug_draw;
}

Viewport::DebugDraw Viewport::get_debug_draw() const {
	return _vd->debug_draw;
}

void Viewport::set_canvas_transform(const Transform2D &xform) {
	_vd->canvas_transform = xform;
}

Transform2D Viewport::get_canvas_transform() const {
	return _vd->canvas_transform;
}

void Viewport::set_global_canvas_transform(const Transform2D &xform) {
	_vd->global_canvas_transform = xform;
}

Transform2D Viewport::get_global_canvas_transform() const {
	return _vd->global_canvas_transform;
}

Transform2D Viewport::get_final_transform() const {
	// Same value as the global canvas transform; canvas_transform is not combined in.
	return _vd->global_canvas_transform;
}

Transform2D Viewport::get_screen_transform() const {
	return _vd->global_canvas_transform;
}

Vector2 Viewport::get_mouse_position() const {
	return _vd->mouse_position;
}

void Viewport::warp_mouse(const Vector2 &position) {
	_vd->mouse_position = position;
}

void Viewport::update_mouse_cursor_state() {}

void Viewport::push_text_input(const String &text) {}

void Viewport::push_input(const Ref<InputEvent> &event, bool in_local_coords) {
	// Only clears the handled flag; the event itself is not delivered to any node here.
	_vd->input_handled = false;
}

void Viewport::push_unhandled_input(const Ref<InputEvent> &event, bool in_local_coords) {
	_vd->input_handled = false;
}

void Viewport::set_input_as_handled() {
	_vd->input_handled = true;
}

bool Viewport::is_input_handled() const {
	return _vd->input_handled;
}

void Viewport::set_handle_input_locally(bool enable) {
	_vd->handle_input_locally = enable;
}

bool Viewport::is_handling_input_locally() const {
	return _vd->handle_input_locally;
}

void Viewport::set_disable_input(bool disable) {
	_vd->disable_input = disable;
}

bool Viewport::is_input_disabled() const {
	return _vd->disable_input;
}

bool Viewport::gui_is_dragging() const {
	return false;
}

bool Viewport::gui_is_drag_successful() const {
	return false;
}

Variant Viewport::gui_get_drag_data() const {
	return Variant();
}

void Viewport::gui_release_focus() {
	Control *focus = gui_get_focus_owner();
	// Does nothing when no control holds focus.
	if (focus) {
		focus->release_focus();
	}
}

Control *Viewport::gui_get_focus_owner() const {
	// A freed focus owner resolves to null through its instance ID.
	return Object::cast_to<Control>(ObjectDB::get_instance(_vd->focus_owner));
}

void Viewport::set_disable_3d(bool disable) {
	_vd->disable_3d = disable;
}

bool Viewport::is_3d_disabled() const {
	return _vd->disable_3d;
}

void Viewport::set_snap_2d_transforms_to_pixel(bool enabled) {
	_vd->snap_2d_transforms = enabled;
}

bool Viewport::is_snap_2d_transforms_to_pixel_enabled() const {
	return _vd->snap_2d_transforms;
}

void Viewport::set_snap_2d_vertices_to_pixel(bool enabled) {
	_vd->snap_2d_vertices = enabled;
}

bool Viewport::is_snap_2d_vertices_to_pixel_enabled() const {
	return _vd->snap_2d_vertices;
}

void Viewport::set_physics_object_picking(bool enable) {
	_vd->physics_object_picking = enable;
}

bool Viewport::get_physics_object_picking() {
	return _vd->physics_object_picking;
}

void Viewport::set_embedding_subwindows(bool enable) {
	_vd->embed_subwindows = enable;
}

bool Viewport::is_embedding_subwindows() const {
	return _vd->embed_subwindows;
}

TypedArray<Window> Viewport::get_embedded_subwindows() const {
	TypedArray<Window> windows;
	// Returns an empty array when subwindows are not embedded.
	if (!_vd->embed_subwindows) {
		return windows;
	}
	// Only direct children that are visible Windows are included.
	for (Node *child : _node_data().children) {
		Window *w = Object::cast_to<Window>(child);
		if (w && w->is_visible()) {
			windows.push_back(w);
		}
	}
	return windows;
}

void Viewport::set_canvas_cull_mask(uint32_t mask) {
	_vd->canvas_cull_mask = mask;
}

uint32_t Viewport::get_canvas_cull_mask() const {
	return _vd->canvas_cull_mask;
}

void Viewport::set_default_canvas_item_texture_filter(Viewport::DefaultCanvasItemTextureFilter mode) {
	_vd->texture_filter = mode;
}

Viewport::DefaultCanvasItemTextureFilter Viewport::get_default_canvas_item_texture_filter() const {
	return _vd->texture_filter;
}

void Viewport::set_default_canvas_item_texture_repeat(Viewport::DefaultCanvasItemTextureRepeat mode) {
	_vd->texture_repeat = mode;
}

Viewport::DefaultCanvasItemTextureRepeat Viewport::get_default_canvas_item_texture_repeat() const {
	return _vd->texture_repeat;
}

bool Viewport::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	if (name == "transparent_bg") {
		set_transparent_background(p_value);
	} else if (name == "disable_3d") {
		set_disable_3d(p_value);
	} else if (name == "handle_input_locally") {
		set_handle_input_locally(p_value);
	} else if (name == "snap_2d_transforms_to_pixel") {
		set_snap_2d_transforms_to_pixel(p_value);
	} else if (name == "snap_2d_vertices_to_pixel") {
		set_snap_2d_vertices_to_pixel(p_value);
	} else if (name == "msaa_2d") {
		set_msaa_2d(MSAA(int64_t(p_value)));
	} else if (name == "msaa_3d") {
		set_msaa_3d(MSAA(int64_t(p_value)));
	} else if (name == "screen_space_aa") {
		set_screen_space_aa(ScreenSpaceAA(int64_t(p_value)));
	} else if (name == "debug_draw") {
		set_debug_draw(DebugDraw(int64_t(p_value)));
	} else if (name == "use_hdr_2d") {
		set_use_hdr_2d(p_value);
	} else if (name == "physics_object_picking") {
		set_physics_object_picking(p_value);
	} else if (name == "gui_disable_input") {
		set_disable_input(p_value);
	} else if (name == "gui_embed_subwindows") {
		set_embedding_subwindows(p_value);
	} else if (name == "canvas_item_default_texture_filter") {
		set_default_canvas_item_texture_filter(DefaultCanvasItemTextureFilter(int64_t(p_value)));
	} else if (name == "canvas_item_default_texture_repeat") {
		set_default_canvas_item_texture_repeat(DefaultCanvasItemTextureRepeat(int64_t(p_value)));
	} else if (name == "canvas_transform") {
		set_canvas_transform(p_value);
	} else if (name == "global_canvas_transform") {
		set_global_canvas_transform(p_value);
	} else if (name == "canvas_cull_mask") {
		// Read as a 64-bit integer, then truncated to 32 bits.
		set_canvas_cull_mask(uint32_t(int64_t(p_value)));
	} else {
		return false;
	}
	return true;
}

bool Viewport::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "transparent_bg") {
		r_ret = has_transparent_background();
	} else if (name == "disable_3d") {
		r_ret = is_3d_disabled();
	} else if (name == "handle_input_locally") {
		r_ret = is_handling_input_locally();
	} else if (name == "snap_2d_transforms_to_pixel") {
		r_ret = is_snap_2d_transforms_to_pixel_enabled();
	} else if (name == "snap_2d_vertices_to_pixel") {
		r_ret = is_snap_2d_vertices_to_pixel_enabled();
	} else if (name == "msaa_2d") {
		r_ret = int64_t(get_msaa_2d());
	} else if (name == "msaa_3d") {
		r_ret = int64_t(get_msaa_3d());
	} else if (name == "screen_space_aa") {
		r_ret = int64_t(get_screen_space_aa());
	} else if (name == "debug_draw") {
		r_ret = int64_t(get_debug_draw());
	} else if (name == "use_hdr_2d") {
		r_ret = is_using_hdr_2d();
	} else if (name == "physics_object_picking") {
		// The field is read directly because get_physics_object_picking is not const.
		r_ret = _vd->physics_object_picking;
	} else if (name == "gui_disable_input") {
		r_ret = is_input_disabled();
	} else if (name == "gui_embed_subwindows") {
		r_ret = is_embedding_subwindows();
	} else if (name == "canvas_item_default_texture_filter") {
		r_ret = int64_t(get_default_canvas_item_texture_filter());
	} else if (name == "canvas_item_default_texture_repeat") {
		r_ret = int64_t(get_default_canvas_item_texture_repeat());
	} else if (name == "canvas_transform") {
		r_ret = get_canvas_transform();
	} else if (name == "global_canvas_transform") {
		r_ret = get_global_canvas_transform();
	} else if (name == "canvas_cull_mask") {
		r_ret = int64_t(get_canvas_cull_mask());
	} else {
		return false;
	}
	return true;
}

Ref<ViewportTexture> Viewport::get_texture() const {
	// The first call creates the texture, binds it to this viewport and caches it in _vd. Later
	// calls return the same reference, which is why a const method can still write _vd.
	Ref<ViewportTexture> texture = _vd->texture;
	if (texture.is_null()) {
		texture.instantiate();
		texture->_set_viewport(this);
		_vd->texture = texture;
	}
	return texture;
}

} // namespace godot

/*
 * Holds a CanvasLayer's draw layer number, its visibility and its transform, which is kept as
 * separate offset, rotation and scale parts. set_visible emits visibility_changed and, while the
 * layer is in the tree, pushes the new state down to the canvas items beneath it through
 * CanvasItem::_host_visibility_changed. The custom viewport is held by instance id and looked up
 * on each read. _set/_get expose all of these as named properties.
 */
#include <godot_cpp/classes/canvas_layer.hpp>

#include <godot_cpp/classes/canvas_item.hpp>

#include "scene/node_data.h"

namespace godot {

void CanvasLayer::set_layer(int32_t layer) {
	_layer = layer;
}

int32_t CanvasLayer::get_layer() const {
	return _layer;
}

void CanvasLayer::set_visible(bool visible) {
	if (_visible == visible) {
		return;
	}
	_visible = visible;
	// The signal fires even outside the tree; only the propagation to items waits until the layer
	// is in it.
	emit_signal("visibility_changed");
	// The items drawn on this layer follow it.
	if (is_inside_tree()) {
		CanvasItem::_host_visibility_changed(this, visible);
	}
}

bool CanvasLayer::is_visible() const {
	return _visible;
}

void CanvasLayer::show() {
	set_visible(true);
}

void CanvasLayer::hide() {
	set_visible(false);
}

void CanvasLayer::set_transform(const Transform2D &transform) {
	// The transform is split into its parts, and skew is not kept, so get_transform rebuilds it
	// with skew 0 and a skewed input comes back without skew.
	_offset = transform.get_origin();
	_rotation = transform.get_rotation();
	_scale = transform.get_scale();
}

Transform2D CanvasLayer::get_transform() const {
	// Built from rotation, scale, skew 0 and offset; for example, offset (10, 0) with no rotation
	// and unit scale maps (1, 1) to (11, 1).
	return Transform2D(_rotation, _scale, 0, _offset);
}

Transform2D CanvasLayer::get_final_transform() const {
	return get_transform();
}

void CanvasLayer::set_offset(const Vector2 &offset) {
	_offset = offset;
}

Vector2 CanvasLayer::get_offset() const {
	return _offset;
}

void CanvasLayer::set_rotation(double radians) {
	_rotation = real_t(radians);
}

double CanvasLayer::get_rotation() const {
	return _rotation;
}

void CanvasLayer::set_scale(const Vector2 &scale) {
	_scale = scale;
}

Vector2 CanvasLayer::get_scale() const {
	return _scale;
}

void CanvasLayer::set_follow_viewport(bool enable) {
	_follow_viewport = enable;
}

bool CanvasLayer::is_following_viewport() const {
	return _follow_viewport;
}

void CanvasLayer::set_follow_viewport_scale(double scale) {
	_follow_viewport_scale = real_t(scale);
}

double CanvasLayer::get_follow_viewport_scale() const {
	return _follow_viewport_scale;
}

void CanvasLayer::set_custom_viewport(Node *viewport) {
	// Kept as an instance id rather than a pointer, with 0 meaning none.
	_custom_viewport_id = viewport ? viewport->get_instance_id() : 0;
}

Node *CanvasLayer::get_custom_viewport() const {
	// Looking the id up through ObjectDB yields null once the node has been freed, instead of a
	// dangling pointer.
	return Object::cast_to<Node>(ObjectDB::get_instance(_custom_viewport_id));
}

RID CanvasLayer::get_canvas() const {
	return RID();
}

bool CanvasLayer::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	if (name == "layer") {
		set_layer(p_value);
	} else if (name == "visible") {
		set_visible(p_value);
	} else if (name == "offset") {
		set_offset(p_value);
	} else if (name == "rotation") {
		set_rotation(p_value);
	} else if (name == "scale") {
		set_scale(p_value);
	} else if (name == "transform") {
		set_transform(p_value);
	} else if (name == "follow_viewport_enabled") {
		set_follow_viewport(p_value);
	} else if (name == "follow_viewport_scale") {
		set_follow_viewport_scale(p_value);
	} else if (name == "custom_viewport") {
		// Anything that is not a Node, including null, clears the custom viewport.
		set_custom_viewport(Object::cast_to<Node>(p_value.operator Object *()));
	} else {
		return false;
	}
	return true;
}

bool CanvasLayer::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "layer") {
		r_ret = get_layer();
	} else if (name == "visible") {
		r_ret = is_visible();
	} else if (name == "offset") {
		r_ret = get_offset();
	} else if (name == "rotation") {
		r_ret = get_rotation();
	} else if (name == "scale") {
		r_ret = get_scale();
	} else if (name == "transform") {
		r_ret = get_transform();
	} else if (name == "follow_viewport_enabled") {
		r_ret = is_following_viewport();
	} else if (name == "follow_viewport_scale") {
		r_ret = get_follow_viewport_scale();
	} else if (name == "custom_viewport") {
		r_ret = Variant(static_cast<const Object *>(get_custom_viewport()));
	} else {
		return false;
	}
	return true;
}

} // namespace godot

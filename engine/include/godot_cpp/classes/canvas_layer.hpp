/*
 * Declares CanvasLayer, a Node that gives a canvas its own layer number, visibility, and 2D
 * placement. Placement is stored as offset, rotation and scale rather than as a Transform2D. It
 * can optionally follow the viewport with its own scale factor, and a custom viewport can be
 * selected. _set and _get expose these fields as properties.
 */
#ifndef GODOT_CANVAS_LAYER_HPP
#define GODOT_CANVAS_LAYER_HPP

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/rid.hpp>
#include <godot_cpp/variant/transform2d.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

class CanvasLayer : public Node {
	GDEXTENSION_CLASS(CanvasLayer, Node)

	int32_t _layer = 1;
	// The layer is visible by default, and starts on layer 1.
	bool _visible = true;
	// Together with _rotation and _scale this is the stored placement. No Transform2D field is
	// kept, though set_transform and get_transform work in Transform2D.
	Vector2 _offset;
	real_t _rotation = 0.0;
	Vector2 _scale = Vector2(1, 1);
	bool _follow_viewport = false;
	real_t _follow_viewport_scale = 1.0;
	// The custom viewport is kept as a 64-bit object id rather than a pointer, while
	// set_custom_viewport and get_custom_viewport deal in Node pointers.
	uint64_t _custom_viewport_id = 0;

public:
	void set_layer(int32_t layer);
	int32_t get_layer() const;
	void set_visible(bool visible);
	bool is_visible() const;
	void show();
	void hide();
	void set_transform(const Transform2D &transform);
	Transform2D get_transform() const;
	Transform2D get_final_transform() const;
	void set_offset(const Vector2 &offset);
	Vector2 get_offset() const;
	void set_rotation(double radians);
	double get_rotation() const;
	void set_scale(const Vector2 &scale);
	Vector2 get_scale() const;
	void set_follow_viewport(bool enable);
	bool is_following_viewport() const;
	void set_follow_viewport_scale(double scale);
	double get_follow_viewport_scale() const;
	void set_custom_viewport(Node *viewport);
	Node *get_custom_viewport() const;
	RID get_canvas() const;

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

#endif // GODOT_CANVAS_LAYER_HPP

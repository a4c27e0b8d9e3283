/*
 * Declares a 2D canvas node whose local transform is held two ways: as _transform and as separate
 * position, rotation, scale and skew values. The component fields are mutable and
 * _update_xform_values is const, so const getters can refresh the cached components.
 * _update_transform is non-const, and it is the one private helper able to write _transform.
 * _xform_dirty is the shared flag between the two forms.
 */
#ifndef GODOT_NODE2D_HPP
#define GODOT_NODE2D_HPP

#include <godot_cpp/classes/canvas_item.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/transform2d.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

class Node2D : public CanvasItem {
	GDEXTENSION_CLASS(Node2D, CanvasItem)

	mutable Vector2 _position;
	// The defaults are zero rotation, zero skew, unit scale and zero position, which describe the
	// identity transform that a default _transform also holds.
	mutable real_t _rotation = 0.0;
	mutable Vector2 _scale = Vector2(1, 1);
	mutable real_t _skew = 0.0;
	// Starts false because the default components already agree with the default _transform.
	mutable bool _xform_dirty = false;
	Transform2D _transform;

	void _update_xform_values() const;
	void _update_transform();

public:
	void set_position(const Vector2 &position);
	// Takes radians; set_rotation_degrees and get_rotation_degrees take degrees instead.
	void set_rotation(double radians);
	void set_rotation_degrees(double degrees);
	void set_skew(double radians);
	void set_scale(const Vector2 &scale);
	Vector2 get_position() const;
	double get_rotation() const;
	double get_rotation_degrees() const;
	double get_skew() const;
	Vector2 get_scale() const;
	void rotate(double radians);
	void move_local_x(double delta, bool scaled = false);
	void move_local_y(double delta, bool scaled = false);
	void translate(const Vector2 &offset);
	void global_translate(const Vector2 &offset);
	void apply_scale(const Vector2 &ratio);
	void set_global_position(const Vector2 &position);
	Vector2 get_global_position() const;
	void set_global_rotation(double radians);
	void set_global_rotation_degrees(double degrees);
	double get_global_rotation() const;
	double get_global_rotation_degrees() const;
	void set_global_skew(double radians);
	double get_global_skew() const;
	void set_global_scale(const Vector2 &scale);
	Vector2 get_global_scale() const;
	void set_transform(const Transform2D &xform);
	void set_global_transform(const Transform2D &xform);
	void look_at(const Vector2 &point);
	double get_angle_to(const Vector2 &point) const;
	Vector2 to_local(const Vector2 &global_point) const;
	Vector2 to_global(const Vector2 &local_point) const;
	Transform2D get_relative_transform_to_parent(Node *parent) const;
	// Overrides CanvasItem's transform query.
	Transform2D get_transform() const override;

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

#endif // GODOT_NODE2D_HPP

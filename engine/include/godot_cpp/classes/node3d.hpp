/*
 * Declares a 3D spatial node whose local state is stored as _transform. Euler rotation and scale
 * are cached in mutable fields, so const getters can refresh them through the const
 * _update_rotation_and_scale while _xform_dirty is set. It also holds visibility, top-level and
 * scale-disable switches, two opt-in flags for transform notifications, and a NodePath to a
 * visibility parent. Global setters and getters, rotations, translations and point conversions are
 * declared on top of this state. Its enum is exported to Variant at the end of the file.
 */
#ifndef GODOT_NODE3D_HPP
#define GODOT_NODE3D_HPP

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/basis.hpp>
#include <godot_cpp/variant/node_path.hpp>
#include <godot_cpp/variant/quaternion.hpp>
#include <godot_cpp/variant/transform3d.hpp>
#include <godot_cpp/variant/vector3.hpp>

namespace godot {

class Node3D : public Node {
	GDEXTENSION_CLASS(Node3D, Node)

public:
	// Chooses how rotation is presented for editing; _rotation_edit_mode starts at Euler.
	enum RotationEditMode {
		ROTATION_EDIT_MODE_EULER = 0,
		ROTATION_EDIT_MODE_QUATERNION = 1,
		ROTATION_EDIT_MODE_BASIS = 2,
	};

	// TRANSFORM_CHANGED is 2000, outside the 41 to 44 block used by the other Node3D
	// notifications, and distinct from every Node notification value.
	static const int NOTIFICATION_TRANSFORM_CHANGED = 2000;
	static const int NOTIFICATION_ENTER_WORLD = 41;
	static const int NOTIFICATION_EXIT_WORLD = 42;
	static const int NOTIFICATION_VISIBILITY_CHANGED = 43;
	static const int NOTIFICATION_LOCAL_TRANSFORM_CHANGED = 44;

private:
	Transform3D _transform;
	// Rotation starts at zero and scale at (1, 1, 1), matching an identity _transform, so
	// _xform_dirty can start false.
	mutable Vector3 _rotation;
	mutable Vector3 _scale = Vector3(1, 1, 1);
	mutable bool _xform_dirty = false;
	RotationEditMode _rotation_edit_mode = ROTATION_EDIT_MODE_EULER;
	bool _top_level = false;
	// A new node starts visible and not top-level, with scale enabled and both notification flags
	// off.
	bool _visible = true;
	bool _disable_scale = false;
	bool _notify_local_transform = false;
	bool _notify_transform = false;
	NodePath _visibility_parent;

	void _update_rotation_and_scale() const;
	void _transform_changed();
	void _propagate_visibility_changed();

public:
	// Angles elsewhere in this class are in radians unless the method name says degrees.
	void set_transform(const Transform3D &local);
	Transform3D get_transform() const;
	void set_position(const Vector3 &position);
	Vector3 get_position() const;
	void set_rotation(const Vector3 &euler_radians);
	Vector3 get_rotation() const;
	void set_rotation_degrees(const Vector3 &euler_degrees);
	Vector3 get_rotation_degrees() const;
	void set_rotation_edit_mode(Node3D::RotationEditMode edit_mode);
	Node3D::RotationEditMode get_rotation_edit_mode() const;
	void set_scale(const Vector3 &scale);
	Vector3 get_scale() const;
	void set_quaternion(const Quaternion &quaternion);
	Quaternion get_quaternion() const;
	void set_basis(const Basis &basis);
	Basis get_basis() const;
	void set_global_transform(const Transform3D &global);
	Transform3D get_global_transform() const;
	void set_global_position(const Vector3 &position);
	Vector3 get_global_position() const;
	void set_global_rotation(const Vector3 &euler_radians);
	Vector3 get_global_rotation() const;
	void set_global_rotation_degrees(const Vector3 &euler_degrees);
	Vector3 get_global_rotation_degrees() const;
	Node3D *get_parent_node_3d() const;
	void set_as_top_level(bool enable);
	bool is_set_as_top_level() const;
	void set_disable_scale(bool disable);
	bool is_scale_disabled() const;
	void force_update_transform();
	void set_visibility_parent(const NodePath &path);
	NodePath get_visibility_parent() const;
	void update_gizmos();
	void set_visible(bool visible);
	bool is_visible() const;
	bool is_visible_in_tree() const;
	void show();
	void hide();
	void set_notify_local_transform(bool enable);
	bool is_local_transform_notification_enabled() const;
	void set_notify_transform(bool enable);
	bool is_transform_notification_enabled() const;
	void rotate(const Vector3 &axis, double angle);
	void rotate_x(double angle);
	void rotate_y(double angle);
	void rotate_z(double angle);
	void translate(const Vector3 &offset);
	void global_translate(const Vector3 &offset);
	void set_identity();
	Vector3 to_local(const Vector3 &global_point) const;
	Vector3 to_global(const Vector3 &local_point) const;

protected:
	static void _bind_methods() {}
	void _notification(int p_what);
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

VARIANT_ENUM_CAST(Node3D::RotationEditMode);

#endif // GODOT_NODE3D_HPP

/*
 * Keeps a 2D node's local transform in two forms: the matrix _transform, and the cached parts
 * _position, _rotation, _scale and _skew, which the _xform_dirty flag keeps consistent with it.
 * set_transform writes only the matrix and marks the parts stale. Every part getter and setter
 * first refreshes the parts from the matrix when they are stale, and each part setter then
 * rebuilds the matrix from all four parts through _update_transform. The global accessors convert
 * between local space and the parent item's global transform, and _set/_get route property names
 * to these accessors.
 */
#include <godot_cpp/classes/node2d.hpp>

#include "variant/name_text.h"

#include <cmath>

namespace godot {

namespace {

const double RAD_TO_DEG = 180.0 / 3.14159265358979323846;
const double DEG_TO_RAD = 3.14159265358979323846 / 180.0;

// A transform with its rotation replaced, keeping scale, skew and origin.
Transform2D with_rotation(const Transform2D &p_xform, real_t p_rotation) {
	return Transform2D(p_rotation, p_xform.get_scale(), p_xform.get_skew(), p_xform.get_origin());
}

// Like with_rotation, but replaces the scale and keeps rotation, skew and origin.
Transform2D with_scale(const Transform2D &p_xform, const Vector2 &p_scale) {
	return Transform2D(p_xform.get_rotation(), p_scale, p_xform.get_skew(), p_xform.get_origin());
}

Transform2D with_skew(const Transform2D &p_xform, real_t p_skew) {
	return Transform2D(p_xform.get_rotation(), p_xform.get_scale(), p_skew, p_xform.get_origin());
}

} // namespace

// Decomposes the matrix into the four cached parts and clears the dirty flag. It runs from const
// getters, so these members must be declared mutable.
void Node2D::_update_xform_values() const {
	_position = _transform.get_origin();
	_rotation = _transform.get_rotation();
	_scale = _transform.get_scale();
	_skew = _transform.get_skew();
	_xform_dirty = false;
}

// Rebuilds the matrix from the four cached parts. It sends the local-transform notification only
// when that is enabled, and always calls _notify_transform_changed.
void Node2D::_update_transform() {
	_transform = Transform2D(_rotation, _scale, _skew, _position);
	if (is_local_transform_notification_enabled()) {
		notification(NOTIFICATION_LOCAL_TRANSFORM_CHANGED);
	}
	_notify_transform_changed();
}

void Node2D::set_position(const Vector2 &position) {
	// Refreshing first matters after set_transform: without it, stale rotation, scale and skew
	// would be written back into the rebuilt matrix, undoing the transform just set.
	if (_xform_dirty) {
		_update_xform_values();
	}
	_position = position;
	_update_transform();
}

void Node2D::set_rotation(double radians) {
	if (_xform_dirty) {
		_update_xform_values();
	}
	_rotation = real_t(radians);
	_update_transform();
}

void Node2D::set_rotation_degrees(double degrees) {
	set_rotation(degrees * DEG_TO_RAD);
}

void Node2D::set_skew(double radians) {
	if (_xform_dirty) {
		_update_xform_values();
	}
	_skew = real_t(radians);
	_update_transform();
}

void Node2D::set_scale(const Vector2 &scale) {
	if (_xform_dirty) {
		_update_xform_values();
	}
	_scale = scale;
	// Avoid a singular transform.
	if (_scale.x == 0) {
		_scale.x = real_t(CMP_EPSILON);
	}
	if (_scale.y == 0) {
		_scale.y = real_t(CMP_EPSILON);
	}
	_update_transform();
}

Vector2 Node2D::get_position() const {
	if (_xform_dirty) {
		_update_xform_values();
	}
	return _position;
}

double Node2D::get_rotation() const {
	if (_xform_dirty) {
		_update_xform_values();
	}
	return _rotation;
}

double Node2D::get_rotation_degrees() const {
	return get_rotation() * RAD_TO_DEG;
}

double Node2D::get_skew() const {
	if (_xform_dirty) {
		_update_xform_values();
	}
	return _skew;
}

Vector2 Node2D::get_scale() const {
	if (_xform_dirty) {
		_update_xform_values();
	}
	return _scale;
}

// Adds to the decomposed rotation; get_rotation refreshes stale parts before the sum is taken.
void Node2D::rotate(double radians) {
	set_rotation(get_rotation() + radians);
}

// Moves along column 0 of the local matrix, the node's own x axis, which carries scale. With
// scaled false the axis is normalized, so for a scale of 2 and a delta of 3 the node moves 6 units
// when scaled and 3 when not. t[2] is the current origin.
void Node2D::move_local_x(double delta, bool scaled) {
	Transform2D t = get_transform();
	Vector2 m = t[0];
	if (!scaled) {
		m = m.normalized();
	}
	set_position(t[2] + m * real_t(delta));
}

void Node2D::move_local_y(double delta, bool scaled) {
	Transform2D t = get_transform();
	Vector2 m = t[1];
	if (!scaled) {
		m = m.normalized();
	}
	set_position(t[2] + m * real_t(delta));
}

void Node2D::translate(const Vector2 &offset) {
	set_position(get_position() + offset);
}

void Node2D::global_translate(const Vector2 &offset) {
	set_global_position(get_global_position() + offset);
}

void Node2D::apply_scale(const Vector2 &ratio) {
	Vector2 s = get_scale();
	set_scale(Vector2(s.x * ratio.x, s.y * ratio.y));
}

// Maps the global point into the parent item's space with the inverse of its global transform;
// without a parent item, local and global coincide.
void Node2D::set_global_position(const Vector2 &position) {
	CanvasItem *pi = _get_parent_item();
	if (pi) {
		set_position(pi->get_global_transform().affine_inverse().xform(position));
	} else {
		set_position(position);
	}
}

Vector2 Node2D::get_global_position() const {
	return get_global_transform().get_origin();
}

void Node2D::set_global_rotation(double radians) {
	CanvasItem *pi = _get_parent_item();
	if (pi) {
		Transform2D parent_global = pi->get_global_transform();
		// Builds the current global transform, swaps in the wanted global rotation, maps the
		// result back to local space and keeps only its rotation, so local scale, skew and
		// position stay unchanged. With a parent rotated by 0.5 rad and no scale or skew, a global
		// rotation of 1.2 gives a local rotation of 0.7.
		Transform2D new_transform = with_rotation(parent_global * get_transform(), real_t(radians));
		new_transform = parent_global.affine_inverse() * new_transform;
		set_rotation(new_transform.get_rotation());
	} else {
		set_rotation(radians);
	}
}

void Node2D::set_global_rotation_degrees(double degrees) {
	set_global_rotation(degrees * DEG_TO_RAD);
}

double Node2D::get_global_rotation() const {
	return get_global_transform().get_rotation();
}

double Node2D::get_global_rotation_degrees() const {
	return get_global_rotation() * RAD_TO_DEG;
}

void Node2D::set_global_skew(double radians) {
	CanvasItem *pi = _get_parent_item();
	if (pi) {
		Transform2D parent_global = pi->get_global_transform();
		// Same route as set_global_rotation, but only the skew of the mapped-back transform is
		// applied.
		Transform2D new_transform = with_skew(parent_global * get_transform(), real_t(radians));
		new_transform = parent_global.affine_inverse() * new_transform;
		set_skew(new_transform.get_skew());
	} else {
		set_skew(radians);
	}
}

double Node2D::get_global_skew() const {
	return get_global_transform().get_skew();
}

void Node2D::set_global_scale(const Vector2 &scale) {
	CanvasItem *pi = _get_parent_item();
	if (pi) {
		Transform2D parent_global = pi->get_global_transform();
		// Same route again; only the mapped-back scale is applied, and set_scale still replaces
		// exact zeros.
		Transform2D new_transform = with_scale(parent_global * get_transform(), scale);
		new_transform = parent_global.affine_inverse() * new_transform;
		set_scale(new_transform.get_scale());
	} else {
		set_scale(scale);
	}
}

Vector2 Node2D::get_global_scale() const {
	return get_global_transform().get_scale();
}

// Stores the matrix as given and only marks the cached parts stale; they are decomposed on the
// next part getter or setter.
void Node2D::set_transform(const Transform2D &xform) {
	_transform = xform;
	_xform_dirty = true;
	if (is_local_transform_notification_enabled()) {
		notification(NOTIFICATION_LOCAL_TRANSFORM_CHANGED);
	}
	_notify_transform_changed();
}

void Node2D::set_global_transform(const Transform2D &xform) {
	CanvasItem *pi = _get_parent_item();
	if (pi) {
		// The local matrix is the parent item's inverse global transform multiplied on the left of
		// the wanted global one.
		set_transform(pi->get_global_transform().affine_inverse() * xform);
	} else {
		set_transform(xform);
	}
}

Transform2D Node2D::get_transform() const {
	return _transform;
}

void Node2D::look_at(const Vector2 &point) {
	rotate(get_angle_to(point));
}

// to_local removes the node's own scale along with its rotation and position. Multiplying back by
// the scale gives the direction in the rotated but unscaled frame, so the angle is a rotation
// delta that look_at adds to the rotation. With scale (2, 1) and a point at local (1, 1), the
// result is atan2(1, 2), about 0.464 rad rather than 0.785.
double Node2D::get_angle_to(const Vector2 &point) const {
	Vector2 local = to_local(point);
	Vector2 s = get_scale();
	return std::atan2(local.y * s.y, local.x * s.x);
}

Vector2 Node2D::to_local(const Vector2 &global_point) const {
	return get_global_transform().affine_inverse().xform(global_point);
}

Vector2 Node2D::to_global(const Vector2 &local_point) const {
	return get_global_transform().xform(local_point);
}

// Walks up through Node2D parents, composing each ancestor's transform on the left of the local
// one, until it reaches the target. It returns identity when the target is this node, and reports
// an error and returns identity if it meets a non-Node2D parent first.
Transform2D Node2D::get_relative_transform_to_parent(Node *parent) const {
	if (parent == this) {
		return Transform2D();
	}
	Node2D *parent_2d = Object::cast_to<Node2D>(get_parent());
	ERR_FAIL_NULL_V(parent_2d, Transform2D());
	if (parent == parent_2d) {
		return get_transform();
	}
	return parent_2d->get_relative_transform_to_parent(parent) * get_transform();
}

// Handles only the listed property names and returns false for any other name; each Variant is
// converted to the parameter type of its setter.
bool Node2D::_set(const StringName &p_name, const Variant &p_value) {
	const internal::NameText name(p_name);
	if (name == "position") {
		set_position(p_value);
	} else if (name == "rotation") {
		set_rotation(p_value);
	} else if (name == "rotation_degrees") {
		set_rotation_degrees(p_value);
	} else if (name == "scale") {
		set_scale(p_value);
	} else if (name == "skew") {
		set_skew(p_value);
	} else if (name == "transform") {
		set_transform(p_value);
	} else if (name == "global_position") {
		set_global_position(p_value);
	} else if (name == "global_rotation") {
		set_global_rotation(p_value);
	} else if (name == "global_rotation_degrees") {
		set_global_rotation_degrees(p_value);
	} else if (name == "global_scale") {
		set_global_scale(p_value);
	} else if (name == "global_skew") {
		set_global_skew(p_value);
	} else if (name == "global_transform") {
		set_global_transform(p_value);
	} else {
		return false;
	}
	return true;
}

// Mirror of _set; reading a local part may decompose a stale matrix first.
bool Node2D::_get(const StringName &p_name, Variant &r_ret) const {
	const internal::NameText name(p_name);
	if (name == "position") {
		r_ret = get_position();
	} else if (name == "rotation") {
		r_ret = get_rotation();
	} else if (name == "rotation_degrees") {
		r_ret = get_rotation_degrees();
	} else if (name == "scale") {
		r_ret = get_scale();
	} else if (name == "skew") {
		r_ret = get_skew();
	} else if (name == "transform") {
		r_ret = get_transform();
	} else if (name == "global_position") {
		r_ret = get_global_position();
	} else if (name == "global_rotation") {
		r_ret = get_global_rotation();
	} else if (name == "global_rotation_degrees") {
		r_ret = get_global_rotation_degrees();
	} else if (name == "global_scale") {
		r_ret = get_global_scale();
	} else if (name == "global_skew") {
		r_ret = get_global_skew();
	} else if (name == "global_transform") {
		r_ret = get_global_transform();
	} else {
		return false;
	}
	return true;
}

} // namespace godot

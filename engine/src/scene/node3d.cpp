/*
 * Keeps a 3D node's local transform as a Transform3D whose origin is the position, with Euler
 * rotation in Y, X, Z order and per-axis scale cached beside the basis. set_transform, set_basis
 * and set_quaternion write the basis and mark the cache stale; the rotation and scale getters and
 * setters decompose it again before use, and the rotation and scale setters rebuild the basis from
 * both cached values. Global accessors compose transforms up the chain of Node3D parents, which
 * top_level cuts. Changes raise transform notifications through _transform_changed, and visibility
 * changes are pushed down to visible Node3D children.
 */
#include <godot_cpp/classes/node3d.hpp>

#include <cmath>

namespace godot {

namespace {

const double PI = 3.14159265358979323846;

// Rotation from Euler angles applied in Y, X, Z order (the default rotation order).
Basis basis_from_euler(const Vector3 &p_euler) {
	real_t c, s;
	c = std::cos(p_euler.x);
	s = std::sin(p_euler.x);
	// Each matrix is written row by row. The product ymat * xmat * zmat applies the Z rotation to
	// a vector first and the Y rotation last.
	Basis xmat(1, 0, 0, 0, c, -s, 0, s, c);
	c = std::cos(p_euler.y);
	s = std::sin(p_euler.y);
	Basis ymat(c, 0, s, 0, 1, 0, -s, 0, c);
	c = std::cos(p_euler.z);
	s = std::sin(p_euler.z);
	Basis zmat(c, -s, 0, s, c, 0, 0, 0, 1);
	return ymat * xmat * zmat;
}

// Inverts basis_from_euler for a rotation basis. In the Y*X*Z product, rows[1][2] equals -sin(x),
// so x is asin(-m12), and y and z come from atan2 of entries that both carry cos(x).
Vector3 euler_from_basis(const Basis &p_basis) {
	const Vector3 *rows = p_basis.rows;
	Vector3 euler;
	real_t m12 = rows[1][2];
	// Near m12 = ±1, cos(x) is about zero and y cannot be separated from z, so z is fixed at 0 and
	// the combined turn goes into y. An m12 of -1 reaches the inner else and gives x = PI/2,
	// matching asin(1).
	if (m12 < (1 - real_t(CMP_EPSILON))) {
		if (m12 > -(1 - real_t(CMP_EPSILON))) {
			// A pure rotation about X is matched exactly and read with atan2 from both row-1
			// entries, which keeps y and z at exactly zero.
			if (rows[1][0] == 0 && rows[0][1] == 0 && rows[0][2] == 0 && rows[2][0] == 0 && rows[0][0] == 1) {
				euler.x = std::atan2(-m12, rows[1][1]);
				euler.y = 0;
				euler.z = 0;
			} else {
				euler.x = std::asin(-m12);
				euler.y = std::atan2(rows[0][2], rows[2][2]);
				euler.z = std::atan2(rows[1][0], rows[1][1]);
			}
		} else {
			euler.x = real_t(PI * 0.5);
			euler.y = std::atan2(rows[0][1], rows[0][0]);
			euler.z = 0;
		}
	} else {
		euler.x = real_t(-PI * 0.5);
		euler.y = -std::atan2(rows[0][1], rows[0][0]);
		euler.z = 0;
	}
	return euler;
}

// The basis with its scale taken out of each axis.
Basis orthonormalized(const Basis &p_basis) {
	// This is Gram-Schmidt on the columns: y loses its part along x, and z loses its parts along x
	// and y, before each is normalized, so skewed columns still give an orthonormal result.
	Vector3 x = p_basis.get_column(0);
	Vector3 y = p_basis.get_column(1);
	Vector3 z = p_basis.get_column(2);
	x = x.normalized();
	y = (y - x * x.dot(y)).normalized();
	z = (z - x * x.dot(z) - y * y.dot(z)).normalized();
	return Basis(x, y, z);
}

Basis basis_with_scale(const Basis &p_rotation, const Vector3 &p_scale) {
	// Scale is applied per column, so axis i of the rotation is stretched by scale component i.
	return Basis(p_rotation.get_column(0) * p_scale.x, p_rotation.get_column(1) * p_scale.y, p_rotation.get_column(2) * p_scale.z);
}

Quaternion quaternion_from_basis(const Basis &p_basis) {
	// Scale is stripped first so that the trace formulas see a pure rotation.
	Basis m = orthonormalized(p_basis);
	real_t trace = m.rows[0][0] + m.rows[1][1] + m.rows[2][2];
	real_t temp[4];
	// A positive trace lets w be computed first from sqrt(trace + 1). Otherwise the largest
	// diagonal entry picks the component computed first, which keeps the square root away from
	// zero. For a half turn about Y the diagonal is (-1, 1, -1), so i is 1, s is 2 and the result
	// is (0, 1, 0, 0).
	if (trace > 0) {
		real_t s = std::sqrt(trace + 1);
		temp[3] = s * real_t(0.5);
		s = real_t(0.5) / s;
		temp[0] = (m.rows[2][1] - m.rows[1][2]) * s;
		temp[1] = (m.rows[0][2] - m.rows[2][0]) * s;
		temp[2] = (m.rows[1][0] - m.rows[0][1]) * s;
	} else {
		int i = m.rows[0][0] < m.rows[1][1] ? (m.rows[1][1] < m.rows[2][2] ? 2 : 1) : (m.rows[0][0] < m.rows[2][2] ? 2 : 0);
		int j = (i + 1) % 3;
		int k = (i + 2) % 3;
		real_t s = std::sqrt(m.rows[i][i] - m.rows[j][j] - m.rows[k][k] + 1);
		temp[i] = s * real_t(0.5);
		s = real_t(0.5) / s;
		temp[3] = (m.rows[k][j] - m.rows[j][k]) * s;
		temp[j] = (m.rows[j][i] + m.rows[i][j]) * s;
		temp[k] = (m.rows[k][i] + m.rows[i][k]) * s;
	}
	return Quaternion(temp[0], temp[1], temp[2], temp[3]);
}

Basis basis_from_quaternion(const Quaternion &p_q) {
	// Dividing by the squared length d lets a non-unit quaternion still give a rotation matrix.
	real_t d = p_q.x * p_q.x + p_q.y * p_q.y + p_q.z * p_q.z + p_q.w * p_q.w;
	real_t s = 2 / d;
	real_t xs = p_q.x * s, ys = p_q.y * s, zs = p_q.z * s;
	real_t wx = p_q.w * xs, wy = p_q.w * ys, wz = p_q.w * zs;
	real_t xx = p_q.x * xs, xy = p_q.x * ys, xz = p_q.x * zs;
	real_t yy = p_q.y * ys, yz = p_q.y * zs, zz = p_q.z * zs;
	return Basis(1 - (yy + zz), xy - wz, xz + wy, xy + wz, 1 - (xx + zz), yz - wx, xz - wy, yz + wx, 1 - (xx + yy));
}

Basis basis_from_axis_angle(const Vector3 &p_axis, real_t p_angle) {
	// Builds the half-angle quaternion; an angle of PI about Y gives (0, 1, 0, 0).
	Vector3 axis = p_axis.normalized();
	real_t s = std::sin(p_angle * real_t(0.5));
	return basis_from_quaternion(Quaternion(axis.x * s, axis.y * s, axis.z * s, std::cos(p_angle * real_t(0.5))));
}

Vector3 rad_to_deg(const Vector3 &p_v) {
	return Vector3(real_t(p_v.x * 180.0 / PI), real_t(p_v.y * 180.0 / PI), real_t(p_v.z * 180.0 / PI));
}

Vector3 deg_to_rad(const Vector3 &p_v) {
	return Vector3(real_t(p_v.x * PI / 180.0), real_t(p_v.y * PI / 180.0), real_t(p_v.z * PI / 180.0));
}

} // namespace

// Re-emits a visibility change as the visibility_changed signal; other notifications are ignored
// here.
void Node3D::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_VISIBILITY_CHANGED: {
			emit_signal("visibility_changed");
		} break;
	}
}

// Scale is read from the full basis and rotation from its orthonormalized copy, so a scaled basis
// still yields plain Euler angles. This runs from const getters, so these members must be mutable.
void Node3D::_update_rotation_and_scale() const {
	_scale = _transform.basis.get_scale();
	_rotation = euler_from_basis(orthonormalized(_transform.basis));
	_xform_dirty = false;
}

// The local notification is sent whenever it is enabled; the global one is sent only while the
// node is in the tree.
void Node3D::_transform_changed() {
	if (_notify_local_transform) {
		notification(NOTIFICATION_LOCAL_TRANSFORM_CHANGED);
	}
	if (is_inside_tree() && _notify_transform) {
		notification(NOTIFICATION_TRANSFORM_CHANGED);
	}
}

void Node3D::set_transform(const Transform3D &local) {
	_transform = local;
	_xform_dirty = true;
	_transform_changed();
}

Transform3D Node3D::get_transform() const {
	return _transform;
}

// Position lives only in the matrix origin, so it needs no dirty check and leaves the cached
// rotation and scale valid.
void Node3D::set_position(const Vector3 &position) {
	_transform.origin = position;
	_transform_changed();
}

Vector3 Node3D::get_position() const {
	return _transform.origin;
}

void Node3D::set_rotation(const Vector3 &euler_radians) {
	// Refreshing first keeps the current scale after set_transform or set_basis; without it, a
	// stale _scale would be baked into the new basis.
	if (_xform_dirty) {
		_update_rotation_and_scale();
	}
	_rotation = euler_radians;
	_transform.basis = basis_with_scale(basis_from_euler(_rotation), _scale);
	_transform_changed();
}

Vector3 Node3D::get_rotation() const {
	if (_xform_dirty) {
		_update_rotation_and_scale();
	}
	return _rotation;
}

void Node3D::set_rotation_degrees(const Vector3 &euler_degrees) {
	set_rotation(deg_to_rad(euler_degrees));
}

Vector3 Node3D::get_rotation_degrees() const {
	return rad_to_deg(get_rotation());
}

void Node3D::set_rotation_edit_mode(Node3D::RotationEditMode edit_mode) {
	_rotation_edit_mode = edit_mode;
}

Node3D::RotationEditMode Node3D::get_rotation_edit_mode() const {
	return _rotation_edit_mode;
}

void Node3D::set_scale(const Vector3 &scale) {
	if (_xform_dirty) {
		_update_rotation_and_scale();
	}
	_scale = scale;
	// The basis is rebuilt from the cached Euler angles, so a rotation set through set_basis comes
	// back in Y, X, Z Euler form.
	_transform.basis = basis_with_scale(basis_from_euler(_rotation), _scale);
	_transform_changed();
}

Vector3 Node3D::get_scale() const {
	if (_xform_dirty) {
		_update_rotation_and_scale();
	}
	return _scale;
}

void Node3D::set_quaternion(const Quaternion &quaternion) {
	// Reads the scale, refreshing the cache if needed, before replacing the basis. It then marks
	// the cache stale so the Euler angles are derived from the new rotation on next use.
	Vector3 scale = get_scale();
	_transform.basis = basis_with_scale(basis_from_quaternion(quaternion), scale);
	_xform_dirty = true;
	_transform_changed();
}

Quaternion Node3D::get_quaternion() const {
	return quaternion_from_basis(_transform.basis);
}

void Node3D::set_basis(const Basis &basis) {
	_transform.basis = basis;
	_xform_dirty = true;
	_transform_changed();
}

Basis Node3D::get_basis() const {
	return _transform.basis;
}

Node3D *Node3D::get_parent_node_3d() const {
	// A top-level node ignores its parent, so its local transform is also its global one; a
	// non-Node3D parent has the same effect.
	if (_top_level) {
		return nullptr;
	}
	return Object::cast_to<Node3D>(get_parent());
}

void Node3D::set_global_transform(const Transform3D &global) {
	Node3D *parent = get_parent_node_3d();
	// Converts to local space by multiplying the parent's inverse global transform on the left.
	set_transform(parent ? parent->get_global_transform().affine_inverse() * global : global);
}

Transform3D Node3D::get_global_transform() const {
	Node3D *parent = get_parent_node_3d();
	// Recurses up the parent chain, composing each parent's global transform on the left of the
	// local transform.
	return parent ? parent->get_global_transform() * _transform : _transform;
}

void Node3D::set_global_position(const Vector3 &position) {
	Transform3D global = get_global_transform();
	global.origin = position;
	set_global_transform(global);
}

Vector3 Node3D::get_global_position() const {
	return get_global_transform().origin;
}

void Node3D::set_global_rotation(const Vector3 &euler_radians) {
	Transform3D global = get_global_transform();
	// Keeps the current global scale and origin and replaces only the global rotation.
	global.basis = basis_with_scale(basis_from_euler(euler_radians), global.basis.get_scale());
	set_global_transform(global);
}

Vector3 Node3D::get_global_rotation() const {
	return euler_from_basis(orthonormalized(get_global_transform().basis));
}

void Node3D::set_global_rotation_degrees(const Vector3 &euler_degrees) {
	set_global_rotation(deg_to_rad(euler_degrees));
}

Vector3 Node3D::get_global_rotation_degrees() const {
	return rad_to_deg(get_global_rotation());
}

void Node3D::set_as_top_level(bool enable) {
	if (_top_level == enable) {
		return;
	}
	// In the tree, the global transform is captured before the flag flips and reapplied after it,
	// so the node keeps the same global transform while its local transform changes. Outside the
	// tree only the flag changes.
	if (is_inside_tree()) {
		Transform3D global = get_global_transform();
		_top_level = enable;
		set_global_transform(global);
	} else {
		_top_level = enable;
	}
}

bool Node3D::is_set_as_top_level() const {
	return _top_level;
}

void Node3D::set_disable_scale(bool disable) {
	_disable_scale = disable;
}

bool Node3D::is_scale_disabled() const {
	return _disable_scale;
}

void Node3D::force_update_transform() {
	_transform_changed();
}

void Node3D::set_visibility_parent(const NodePath &path) {
	_visibility_parent = path;
}

NodePath Node3D::get_visibility_parent() const {
	return _visibility_parent;
}

void Node3D::update_gizmos() {}

void Node3D::_propagate_visibility_changed() {
	notification(NOTIFICATION_VISIBILITY_CHANGED);
	// Children, internal ones included, are gathered before any of them is notified, so the loop
	// runs over a fixed list. A hidden child is skipped together with its whole subtree.
	std::vector<Node *> children;
	for (int32_t i = 0; i < get_child_count(true); i++) {
		children.push_back(get_child(i, true));
	}
	for (Node *child : children) {
		Node3D *c = Object::cast_to<Node3D>(child);
		if (c && c->_visible) {
			c->_propagate_visibility_changed();
		}
	}
}

void Node3D::set_visible(bool visible) {
	if (_visible == visible) {
		return;
	}
	_visible = visible;
	// Outside the tree only the flag is stored and no notification is sent.
	if (!is_inside_tree()) {
		return;
	}
	_propagate_visibility_changed();
}

bool Node3D::is_visible() const {
	return _visible;
}

bool Node3D::is_visible_in_tree() const {
	// Walks up only while parents are Node3D, so reaching a non-Node3D parent ends the check with
	// true; top_level is not consulted.
	for (const Node3D *n = this; n; n = Object::cast_to<Node3D>(n->get_parent())) {
		if (!n->_visible) {
			return false;
		}
	}
	return true;
}

void Node3D::show() {
	set_visible(true);
}

void Node3D::hide() {
	set_visible(false);
}

void Node3D::set_notify_local_transform(bool enable) {
	_notify_local_transform = enable;
}

bool Node3D::is_local_transform_notification_enabled() const {
	return _notify_local_transform;
}

void Node3D::set_notify_transform(bool enable) {
	_notify_transform = enable;
}

bool Node3D::is_transform_notification_enabled() const {
	return _notify_transform;
}

void Node3D::rotate(const Vector3 &axis, double angle) {
	Transform3D t = get_transform();
	// The axis-angle rotation is multiplied on the left, so the axis is given in the parent's
	// space, not along the node's own axes.
	t.basis = basis_from_axis_angle(axis, real_t(angle)) * t.basis;
	set_transform(t);
}

void Node3D::rotate_x(double angle) {
	rotate(Vector3(1, 0, 0), angle);
}

void Node3D::rotate_y(double angle) {
	rotate(Vector3(0, 1, 0), angle);
}

void Node3D::rotate_z(double angle) {
	rotate(Vector3(0, 0, 1), angle);
}

void Node3D::translate(const Vector3 &offset) {
	Transform3D t = get_transform();
	// The offset is mapped through the basis, so it follows the node's own axes and is multiplied
	// by its scale.
	t.origin += t.basis.xform(offset);
	set_transform(t);
}

void Node3D::global_translate(const Vector3 &offset) {
	// The offset is added in global space and then converted back through set_global_transform.
	Transform3D t = get_global_transform();
	t.origin += offset;
	set_global_transform(t);
}

void Node3D::set_identity() {
	set_transform(Transform3D());
}

Vector3 Node3D::to_local(const Vector3 &global_point) const {
	return get_global_transform().affine_inverse().xform(global_point);
}

Vector3 Node3D::to_global(const Vector3 &local_point) const {
	return get_global_transform().xform(local_point);
}

// Compares the name as a String against each literal and returns false for unknown names.
// rotation_edit_mode travels as an integer and is cast back to the enum.
bool Node3D::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	if (name == "transform") {
		set_transform(p_value);
	} else if (name == "global_transform") {
		set_global_transform(p_value);
	} else if (name == "position") {
		set_position(p_value);
	} else if (name == "rotation") {
		set_rotation(p_value);
	} else if (name == "rotation_degrees") {
		set_rotation_degrees(p_value);
	} else if (name == "quaternion") {
		set_quaternion(p_value);
	} else if (name == "basis") {
		set_basis(p_value);
	} else if (name == "scale") {
		set_scale(p_value);
	} else if (name == "rotation_edit_mode") {
		set_rotation_edit_mode(RotationEditMode(int64_t(p_value)));
	} else if (name == "top_level") {
		set_as_top_level(p_value);
	} else if (name == "global_position") {
		set_global_position(p_value);
	} else if (name == "global_rotation") {
		set_global_rotation(p_value);
	} else if (name == "global_rotation_degrees") {
		set_global_rotation_degrees(p_value);
	} else if (name == "global_basis") {
		// global_basis replaces only the global basis and keeps the global origin.
		Transform3D t = get_global_transform();
		t.basis = p_value;
		set_global_transform(t);
	} else if (name == "visible") {
		set_visible(p_value);
	} else if (name == "visibility_parent") {
		set_visibility_parent(p_value);
	} else {
		return false;
	}
	return true;
}

// Mirror of _set; reading rotation or scale may decompose a stale basis first.
bool Node3D::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "transform") {
		r_ret = get_transform();
	} else if (name == "global_transform") {
		r_ret = get_global_transform();
	} else if (name == "position") {
		r_ret = get_position();
	} else if (name == "rotation") {
		r_ret = get_rotation();
	} else if (name == "rotation_degrees") {
		r_ret = get_rotation_degrees();
	} else if (name == "quaternion") {
		r_ret = get_quaternion();
	} else if (name == "basis") {
		r_ret = get_basis();
	} else if (name == "scale") {
		r_ret = get_scale();
	} else if (name == "rotation_edit_mode") {
		r_ret = int64_t(get_rotation_edit_mode());
	} else if (name == "top_level") {
		r_ret = is_set_as_top_level();
	} else if (name == "global_position") {
		r_ret = get_global_position();
	} else if (name == "global_rotation") {
		r_ret = get_global_rotation();
	} else if (name == "global_rotation_degrees") {
		r_ret = get_global_rotation_degrees();
	} else if (name == "global_basis") {
		r_ret = get_global_transform().basis;
	} else if (name == "visible") {
		r_ret = is_visible();
	} else if (name == "visibility_parent") {
		r_ret = get_visibility_parent();
	} else {
		return false;
	}
	return true;
}

} // namespace godot

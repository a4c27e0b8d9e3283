/*
 * Declares a 3D affine transform as a Basis for the linear part and a Vector3 origin for the
 * translation, built from a basis, from three axis vectors or from twelve scalars.
 */
#ifndef GODOT_TRANSFORM3D_HPP
#define GODOT_TRANSFORM3D_HPP

#include <godot_cpp/variant/basis.hpp>

namespace godot {

class String;

struct Transform3D {
	Basis basis;
	Vector3 origin;

	Transform3D() {}
	Transform3D(const Basis &p_basis, const Vector3 &p_origin = Vector3()) :
			basis(p_basis), origin(p_origin) {}
	Transform3D(const Vector3 &p_x, const Vector3 &p_y, const Vector3 &p_z, const Vector3 &p_origin) :
			basis(p_x, p_y, p_z), origin(p_origin) {}
	Transform3D(real_t p_xx, real_t p_xy, real_t p_xz, real_t p_yx, real_t p_yy, real_t p_yz, real_t p_zx, real_t p_zy, real_t p_zz, real_t p_ox, real_t p_oy, real_t p_oz) :
			basis(p_xx, p_xy, p_xz, p_yx, p_yy, p_yz, p_zx, p_zy, p_zz), origin(p_ox, p_oy, p_oz) {}

	Transform3D affine_inverse() const;
	Vector3 xform(const Vector3 &p_vector) const;
	Transform3D operator*(const Transform3D &p_transform) const;

	// Exact comparison of basis and origin with no tolerance, so values that differ only by
	// rounding are unequal.
	bool operator==(const Transform3D &p_t) const { return basis == p_t.basis && origin == p_t.origin; }
	bool operator!=(const Transform3D &p_t) const { return !(*this == p_t); }

	operator String() const;
};

} // namespace godot

#endif // GODOT_TRANSFORM3D_HPP

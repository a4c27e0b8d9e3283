/*
 * Declares a 2D affine transform held as three column vectors. It has inline constructors, column
 * access and origin get/set, plus the rotation, scale, inverse, point-mapping and composition
 * operations that work on those columns.
 */
#ifndef GODOT_TRANSFORM2D_HPP
#define GODOT_TRANSFORM2D_HPP

#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

class String;

// 2D affine transform: columns[0] is the x axis, columns[1] the y axis, columns[2] the origin.
struct Transform2D {
	Vector2 columns[3];

	// Starts as the identity: unit x and y axes, and the origin keeps Vector2's default of (0, 0).
	Transform2D() {
		columns[0] = Vector2(1, 0);
		columns[1] = Vector2(0, 1);
	}
	// Arguments go column by column, so (2, 0, 0, 3, 5, 6) scales x by 2, scales y by 3 and puts
	// the origin at (5, 6).
	Transform2D(real_t p_xx, real_t p_xy, real_t p_yx, real_t p_yy, real_t p_ox, real_t p_oy) {
		columns[0] = Vector2(p_xx, p_xy);
		columns[1] = Vector2(p_yx, p_yy);
		columns[2] = Vector2(p_ox, p_oy);
	}
	Transform2D(const Vector2 &p_x, const Vector2 &p_y, const Vector2 &p_origin) {
		columns[0] = p_x;
		columns[1] = p_y;
		columns[2] = p_origin;
	}
	Transform2D(real_t p_rot, const Vector2 &p_pos);
	Transform2D(real_t p_rot, const Size2 &p_scale, real_t p_skew, const Vector2 &p_pos);

	// p_idx must be 0, 1 or 2; the index is not range-checked.
	_FORCE_INLINE_ Vector2 &operator[](int p_idx) { return columns[p_idx]; }
	_FORCE_INLINE_ const Vector2 &operator[](int p_idx) const { return columns[p_idx]; }

	real_t get_rotation() const;
	Size2 get_scale() const;
	real_t get_skew() const;
	const Vector2 &get_origin() const { return columns[2]; }
	void set_origin(const Vector2 &p_origin) { columns[2] = p_origin; }
	real_t determinant() const;
	Transform2D affine_inverse() const;
	Vector2 basis_xform(const Vector2 &p_vec) const;
	Vector2 xform(const Vector2 &p_vec) const;
	bool is_equal_approx(const Transform2D &p_transform) const;

	Transform2D operator*(const Transform2D &p_transform) const;
	bool operator==(const Transform2D &p_t) const;
	bool operator!=(const Transform2D &p_t) const { return !(*this == p_t); }

	operator String() const;
};

} // namespace godot

#endif // GODOT_TRANSFORM2D_HPP

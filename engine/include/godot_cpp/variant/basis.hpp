/*
 * Holds a 3x3 rotation-and-scale matrix as three row vectors, starting as the identity. The
 * nine-number constructor fills it row by row. The three-vector constructor and set_column write
 * columns instead, so the two forms given the same three vectors produce transposes of each other.
 */
#ifndef GODOT_BASIS_HPP
#define GODOT_BASIS_HPP

#include <godot_cpp/variant/quaternion.hpp>
#include <godot_cpp/variant/vector3.hpp>

namespace godot {

class String;

// 3x3 matrix stored as rows; get_column() gives an axis.
struct Basis {
	Vector3 rows[3] = {
		Vector3(1, 0, 0),
		Vector3(0, 1, 0),
		Vector3(0, 0, 1)
	};

	Basis() {}
	// Arguments are row-major: p_xy is row 0, column 1.
	Basis(real_t p_xx, real_t p_xy, real_t p_xz, real_t p_yx, real_t p_yy, real_t p_yz, real_t p_zx, real_t p_zy, real_t p_zz) {
		rows[0] = Vector3(p_xx, p_xy, p_xz);
		rows[1] = Vector3(p_yx, p_yy, p_yz);
		rows[2] = Vector3(p_zx, p_zy, p_zz);
	}
	// Builds from three axis columns.
	Basis(const Vector3 &p_x_axis, const Vector3 &p_y_axis, const Vector3 &p_z_axis) {
		set_column(0, p_x_axis);
		set_column(1, p_y_axis);
		set_column(2, p_z_axis);
	}

	// Performs no range check; p_row must be 0, 1 or 2.
	_FORCE_INLINE_ Vector3 &operator[](int p_row) { return rows[p_row]; }
	_FORCE_INLINE_ const Vector3 &operator[](int p_row) const { return rows[p_row]; }

	// Reads one component from each row: for the identity, get_column(1) is (0, 1, 0).
	Vector3 get_column(int p_index) const { return Vector3(rows[0][p_index], rows[1][p_index], rows[2][p_index]); }
	void set_column(int p_index, const Vector3 &p_value) {
		rows[0][p_index] = p_value.x;
		rows[1][p_index] = p_value.y;
		rows[2][p_index] = p_value.z;
	}
	real_t determinant() const;
	Basis inverse() const;
	Basis transposed() const;
	Vector3 xform(const Vector3 &p_vector) const;
	Vector3 get_scale() const;
	Basis operator*(const Basis &p_matrix) const;

	// Uses exact float comparison, so matrices equal up to rounding still compare unequal.
	bool operator==(const Basis &p_m) const { return rows[0] == p_m.rows[0] && rows[1] == p_m.rows[1] && rows[2] == p_m.rows[2]; }
	bool operator!=(const Basis &p_m) const { return !(*this == p_m); }

	operator String() const;
};

} // namespace godot

#endif // GODOT_BASIS_HPP

/*
 * Holds a 4x4 matrix as four Vector4 columns that start as the identity. Indexing selects a
 * column, and equality compares the four columns with Vector4 equality.
 */
#ifndef GODOT_PROJECTION_HPP
#define GODOT_PROJECTION_HPP

#include <godot_cpp/variant/vector4.hpp>

namespace godot {

class String;

// 4x4 matrix stored as four column vectors.
struct Projection {
	// Default columns form the identity matrix.
	Vector4 columns[4] = {
		Vector4(1, 0, 0, 0),
		Vector4(0, 1, 0, 0),
		Vector4(0, 0, 1, 0),
		Vector4(0, 0, 0, 1)
	};

	Projection() {}
	// Each argument becomes a column, not a row, so p_x is columns[0].
	Projection(const Vector4 &p_x, const Vector4 &p_y, const Vector4 &p_z, const Vector4 &p_w) {
		columns[0] = p_x;
		columns[1] = p_y;
		columns[2] = p_z;
		columns[3] = p_w;
	}

	// p_idx must be 0 to 3; there is no bounds check.
	_FORCE_INLINE_ Vector4 &operator[](int p_idx) { return columns[p_idx]; }
	_FORCE_INLINE_ const Vector4 &operator[](int p_idx) const { return columns[p_idx]; }
	bool operator==(const Projection &p_p) const {
		return columns[0] == p_p.columns[0] && columns[1] == p_p.columns[1] && columns[2] == p_p.columns[2] && columns[3] == p_p.columns[3];
	}
	bool operator!=(const Projection &p_p) const { return !(*this == p_p); }

	operator String() const;
};

} // namespace godot

#endif // GODOT_PROJECTION_HPP

/*
 * Three-component 32-bit integer vector holding grid or cell coordinates, with exact equality and
 * a lexicographic ordering for use as a sorted key.
 */
#ifndef GODOT_VECTOR3I_HPP
#define GODOT_VECTOR3I_HPP

#include <godot_cpp/core/defs.hpp>

namespace godot {

class String;
struct Vector3;

struct Vector3i {
	union {
		struct {
			int32_t x;
			int32_t y;
			int32_t z;
		};
		// Aliases x, y and z, so coord[2] is z.
		int32_t coord[3];
	};

	constexpr Vector3i() :
			x(0), y(0), z(0) {}
	constexpr Vector3i(int32_t p_x, int32_t p_y, int32_t p_z) :
			x(p_x), y(p_y), z(p_z) {}
	Vector3i(const Vector3 &p_vec);

	_FORCE_INLINE_ int32_t &operator[](int p_idx) { return coord[p_idx]; }
	_FORCE_INLINE_ const int32_t &operator[](int p_idx) const { return coord[p_idx]; }

	bool operator==(const Vector3i &p_v) const { return x == p_v.x && y == p_v.y && z == p_v.z; }
	bool operator!=(const Vector3i &p_v) const { return !(*this == p_v); }
	// x decides, then y, then z: (0,5,0) < (1,0,0).
	bool operator<(const Vector3i &p_v) const {
		if (x != p_v.x) {
			return x < p_v.x;
		}
		if (y != p_v.y) {
			return y < p_v.y;
		}
		return z < p_v.z;
	}

	operator String() const;
};

} // namespace godot

#endif // GODOT_VECTOR3I_HPP

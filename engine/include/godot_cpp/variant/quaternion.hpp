/*
 * Holds a quaternion as x, y, z and w, also readable by index through components, and defaults to
 * (0, 0, 0, 1).
 */
#ifndef GODOT_QUATERNION_HPP
#define GODOT_QUATERNION_HPP

#include <godot_cpp/core/defs.hpp>

namespace godot {

class String;

struct Quaternion {
	// The union lets components[0] through components[3] alias x, y, z and w in that order.
	union {
		struct {
			real_t x;
			real_t y;
			real_t z;
			real_t w;
		};
		real_t components[4];
	};

	constexpr Quaternion() :
			x(0), y(0), z(0), w(1) {}
	constexpr Quaternion(real_t p_x, real_t p_y, real_t p_z, real_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}

	// p_idx must be 0 to 3; there is no bounds check.
	_FORCE_INLINE_ real_t &operator[](int p_idx) { return components[p_idx]; }
	_FORCE_INLINE_ const real_t &operator[](int p_idx) const { return components[p_idx]; }
	// Exact comparison: q and -q describe the same rotation but compare unequal.
	bool operator==(const Quaternion &p_q) const { return x == p_q.x && y == p_q.y && z == p_q.z && w == p_q.w; }
	bool operator!=(const Quaternion &p_q) const { return !(*this == p_q); }

	operator String() const;
};

} // namespace godot

#endif // GODOT_QUATERNION_HPP

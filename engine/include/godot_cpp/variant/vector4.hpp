/*
 * Four-component real_t vector with indexed access and exact component equality. It has no
 * arithmetic operators.
 */
#ifndef GODOT_VECTOR4_HPP
#define GODOT_VECTOR4_HPP

#include <godot_cpp/core/defs.hpp>

namespace godot {

class String;

struct Vector4 {
	union {
		struct {
			real_t x;
			real_t y;
			real_t z;
			real_t w;
		};
		// Shares storage with x, y, z, w, in that order.
		real_t components[4];
	};

	constexpr Vector4() :
			x(0), y(0), z(0), w(0) {}
	constexpr Vector4(real_t p_x, real_t p_y, real_t p_z, real_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}

	_FORCE_INLINE_ real_t &operator[](int p_idx) { return components[p_idx]; }
	_FORCE_INLINE_ const real_t &operator[](int p_idx) const { return components[p_idx]; }
	// Exact comparison: values differing only by rounding compare unequal.
	bool operator==(const Vector4 &p_v) const { return x == p_v.x && y == p_v.y && z == p_v.z && w == p_v.w; }
	bool operator!=(const Vector4 &p_v) const { return !(*this == p_v); }

	operator String() const;
};

} // namespace godot

#endif // GODOT_VECTOR4_HPP

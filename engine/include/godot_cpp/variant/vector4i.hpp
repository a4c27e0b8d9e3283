/*
 * Four-component 32-bit integer vector with indexed access and exact equality.
 */
#ifndef GODOT_VECTOR4I_HPP
#define GODOT_VECTOR4I_HPP

#include <godot_cpp/core/defs.hpp>

namespace godot {

class String;

struct Vector4i {
	union {
		struct {
			int32_t x;
			int32_t y;
			int32_t z;
			int32_t w;
		};
		// coord[0..3] alias x, y, z, w; operator[] does no bounds check.
		int32_t coord[4];
	};

	constexpr Vector4i() :
			x(0), y(0), z(0), w(0) {}
	constexpr Vector4i(int32_t p_x, int32_t p_y, int32_t p_z, int32_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}

	_FORCE_INLINE_ int32_t &operator[](int p_idx) { return coord[p_idx]; }
	_FORCE_INLINE_ const int32_t &operator[](int p_idx) const { return coord[p_idx]; }
	bool operator==(const Vector4i &p_v) const { return x == p_v.x && y == p_v.y && z == p_v.z && w == p_v.w; }
	bool operator!=(const Vector4i &p_v) const { return !(*this == p_v); }

	operator String() const;
};

} // namespace godot

#endif // GODOT_VECTOR4I_HPP

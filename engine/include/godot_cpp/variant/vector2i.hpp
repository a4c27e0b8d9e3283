/*
 * Two-component 32-bit integer vector used as a point or a size (the Size2i and Point2i aliases
 * name the same type). It supports integer add, subtract and scale, exact equality, and an
 * ordering, so it can serve as a sorted-container key.
 */
#ifndef GODOT_VECTOR2I_HPP
#define GODOT_VECTOR2I_HPP

#include <godot_cpp/core/defs.hpp>

namespace godot {

class String;
struct Vector2;

struct Vector2i {
	// x/y and width/height are two names for the same two ints, and coord indexes them, so writing
	// width changes x.
	union {
		struct {
			int32_t x;
			int32_t y;
		};
		struct {
			int32_t width;
			int32_t height;
		};
		int32_t coord[2];
	};

	constexpr Vector2i() :
			x(0), y(0) {}
	constexpr Vector2i(int32_t p_x, int32_t p_y) :
			x(p_x), y(p_y) {}
	Vector2i(const Vector2 &p_vec);

	// No bounds check: only indices 0 and 1 map to a component.
	_FORCE_INLINE_ int32_t &operator[](int p_idx) { return coord[p_idx]; }
	_FORCE_INLINE_ const int32_t &operator[](int p_idx) const { return coord[p_idx]; }

	Vector2i operator+(const Vector2i &p_v) const { return Vector2i(x + p_v.x, y + p_v.y); }
	Vector2i operator-(const Vector2i &p_v) const { return Vector2i(x - p_v.x, y - p_v.y); }
	Vector2i operator*(int32_t p_s) const { return Vector2i(x * p_s, y * p_s); }
	bool operator==(const Vector2i &p_v) const { return x == p_v.x && y == p_v.y; }
	bool operator!=(const Vector2i &p_v) const { return x != p_v.x || y != p_v.y; }
	// Lexicographic: x decides unless equal, e.g. (1,9) < (2,0) and (1,2) < (1,3).
	bool operator<(const Vector2i &p_v) const { return x == p_v.x ? (y < p_v.y) : (x < p_v.x); }

	operator String() const;
};

typedef Vector2i Size2i;
typedef Vector2i Point2i;

} // namespace godot

#endif // GODOT_VECTOR2I_HPP

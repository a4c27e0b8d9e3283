/*
 * Defines a two-component real_t vector used both as a point and as a size, through the aliases
 * Point2 and Size2. It has inline arithmetic, length, normalisation, rotation and ordering built
 * on <cmath>.
 */
#ifndef GODOT_VECTOR2_HPP
#define GODOT_VECTOR2_HPP

#include <godot_cpp/core/defs.hpp>

#include <cmath>

namespace godot {

class String;
struct Vector2i;

struct Vector2 {
	enum Axis {
		AXIS_X,
		AXIS_Y,
	};

	// The anonymous union gives x/y, width/height and coord[0]/coord[1] the same storage, so
	// writing width changes x.
	union {
		struct {
			real_t x;
			real_t y;
		};
		struct {
			real_t width;
			real_t height;
		};
		real_t coord[2];
	};

	constexpr Vector2() :
			x(0), y(0) {}
	constexpr Vector2(real_t p_x, real_t p_y) :
			x(p_x), y(p_y) {}
	Vector2(const Vector2i &p_vec);

	// p_idx must be 0 or 1; it is not range-checked.
	_FORCE_INLINE_ real_t &operator[](int p_idx) { return coord[p_idx]; }
	_FORCE_INLINE_ const real_t &operator[](int p_idx) const { return coord[p_idx]; }

	real_t length() const { return std::sqrt(x * x + y * y); }
	real_t length_squared() const { return x * x + y * y; }
	// A zero-length vector returns (0, 0) instead of dividing by zero. For example, (3, 4) has
	// length 5 and gives (0.6, 0.8).
	Vector2 normalized() const {
		real_t l = length();
		return l == 0 ? Vector2() : Vector2(x / l, y / l);
	}
	real_t dot(const Vector2 &p_other) const { return x * p_other.x + y * p_other.y; }
	real_t cross(const Vector2 &p_other) const { return x * p_other.y - y * p_other.x; }
	real_t angle() const { return std::atan2(y, x); }
	// Applies the standard rotation matrix, so (1, 0).rotated(pi / 2) gives about (0, 1).
	Vector2 rotated(real_t p_by) const {
		real_t s = std::sin(p_by), c = std::cos(p_by);
		return Vector2(x * c - y * s, x * s + y * c);
	}
	Vector2 abs() const { return Vector2(std::fabs(x), std::fabs(y)); }
	Vector2 floor() const { return Vector2(std::floor(x), std::floor(y)); }
	Vector2 round() const { return Vector2(std::round(x), std::round(y)); }
	bool is_equal_approx(const Vector2 &p_v) const;
	bool is_zero_approx() const;

	Vector2 operator+(const Vector2 &p_v) const { return Vector2(x + p_v.x, y + p_v.y); }
	Vector2 operator-(const Vector2 &p_v) const { return Vector2(x - p_v.x, y - p_v.y); }
	// Multiplies component by component; the dot product is dot().
	Vector2 operator*(const Vector2 &p_v) const { return Vector2(x * p_v.x, y * p_v.y); }
	Vector2 operator/(const Vector2 &p_v) const { return Vector2(x / p_v.x, y / p_v.y); }
	Vector2 operator*(real_t p_s) const { return Vector2(x * p_s, y * p_s); }
	Vector2 operator/(real_t p_s) const { return Vector2(x / p_s, y / p_s); }
	Vector2 operator-() const { return Vector2(-x, -y); }
	Vector2 &operator+=(const Vector2 &p_v) {
		x += p_v.x;
		y += p_v.y;
		return *this;
	}
	Vector2 &operator-=(const Vector2 &p_v) {
		x -= p_v.x;
		y -= p_v.y;
		return *this;
	}
	Vector2 &operator*=(real_t p_s) {
		x *= p_s;
		y *= p_s;
		return *this;
	}
	bool operator==(const Vector2 &p_v) const { return x == p_v.x && y == p_v.y; }
	bool operator!=(const Vector2 &p_v) const { return x != p_v.x || y != p_v.y; }
	// Orders by x first and uses y only on a tie, so (1, 5) < (2, 0) and (1, 2) < (1, 3).
	bool operator<(const Vector2 &p_v) const { return x == p_v.x ? (y < p_v.y) : (x < p_v.x); }

	operator String() const;
};

// Lets the scalar come first, as in 2 * v, by forwarding to the member operator.
inline Vector2 operator*(real_t p_s, const Vector2 &p_v) {
	return p_v * p_s;
}

typedef Vector2 Size2;
typedef Vector2 Point2;

} // namespace godot

#endif // GODOT_VECTOR2_HPP

/*
 * Three-component real_t vector with length, normalization, dot and cross products, component-wise
 * and scalar arithmetic, and a lexicographic ordering. x, y and z share storage with coord, so
 * both the named fields and operator[] reach the same values. Equality is exact; is_equal_approx
 * is the tolerant comparison.
 */
#ifndef GODOT_VECTOR3_HPP
#define GODOT_VECTOR3_HPP

#include <godot_cpp/core/defs.hpp>

#include <cmath>

namespace godot {

class String;
struct Vector3i;

struct Vector3 {
	// The enumerator values 0, 1 and 2 match the coord indices used by operator[].
	enum Axis {
		AXIS_X,
		AXIS_Y,
		AXIS_Z,
	};

	union {
		struct {
			real_t x;
			real_t y;
			real_t z;
		};
		real_t coord[3];
	};

	constexpr Vector3() :
			x(0), y(0), z(0) {}
	constexpr Vector3(real_t p_x, real_t p_y, real_t p_z) :
			x(p_x), y(p_y), z(p_z) {}
	Vector3(const Vector3i &p_vec);

	_FORCE_INLINE_ real_t &operator[](int p_idx) { return coord[p_idx]; }
	_FORCE_INLINE_ const real_t &operator[](int p_idx) const { return coord[p_idx]; }

	real_t length() const { return std::sqrt(x * x + y * y + z * z); }
	real_t length_squared() const { return x * x + y * y + z * z; }
	// A zero-length vector yields (0,0,0) instead of dividing by zero; e.g. (3,0,4) has length 5
	// and gives (0.6,0,0.8).
	Vector3 normalized() const {
		real_t l = length();
		return l == 0 ? Vector3() : Vector3(x / l, y / l, z / l);
	}
	real_t dot(const Vector3 &p_o) const { return x * p_o.x + y * p_o.y + z * p_o.z; }
	// Right-handed: (1,0,0) cross (0,1,0) = (0*0-0*1, 0*0-1*0, 1*1-0*0) = (0,0,1).
	Vector3 cross(const Vector3 &p_o) const { return Vector3(y * p_o.z - z * p_o.y, z * p_o.x - x * p_o.z, x * p_o.y - y * p_o.x); }
	bool is_equal_approx(const Vector3 &p_v) const;

	Vector3 operator+(const Vector3 &p_v) const { return Vector3(x + p_v.x, y + p_v.y, z + p_v.z); }
	Vector3 operator-(const Vector3 &p_v) const { return Vector3(x - p_v.x, y - p_v.y, z - p_v.z); }
	// Component-wise product, not the dot product; the dot product is dot().
	Vector3 operator*(const Vector3 &p_v) const { return Vector3(x * p_v.x, y * p_v.y, z * p_v.z); }
	Vector3 operator/(const Vector3 &p_v) const { return Vector3(x / p_v.x, y / p_v.y, z / p_v.z); }
	Vector3 operator*(real_t p_s) const { return Vector3(x * p_s, y * p_s, z * p_s); }
	// A zero divisor follows floating-point rules (infinity or NaN); only normalized() checks for
	// zero.
	Vector3 operator/(real_t p_s) const { return Vector3(x / p_s, y / p_s, z / p_s); }
	Vector3 operator-() const { return Vector3(-x, -y, -z); }
	Vector3 &operator+=(const Vector3 &p_v) {
		x += p_v.x;
		y += p_v.y;
		z += p_v.z;
		return *this;
	}
	bool operator==(const Vector3 &p_v) const { return x == p_v.x && y == p_v.y && z == p_v.z; }
	bool operator!=(const Vector3 &p_v) const { return !(*this == p_v); }
	// Orders by x, then y, then z, so Vector3 can key ordered containers.
	bool operator<(const Vector3 &p_v) const {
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

// Lets the scalar come first, as in 2 * v.
inline Vector3 operator*(real_t p_s, const Vector3 &p_v) {
	return p_v * p_s;
}

} // namespace godot

#endif // GODOT_VECTOR3_HPP

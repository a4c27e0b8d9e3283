/*
 * Holds a plane as a normal vector plus a term d that defaults to 0. The four-value constructor
 * fills the normal from the first three values and d from the last.
 */
#ifndef GODOT_PLANE_HPP
#define GODOT_PLANE_HPP

#include <godot_cpp/variant/vector3.hpp>

namespace godot {

class String;

struct Plane {
	Vector3 normal;
	real_t d = 0;

	Plane() {}
	Plane(real_t p_a, real_t p_b, real_t p_c, real_t p_d) :
			normal(p_a, p_b, p_c), d(p_d) {}
	Plane(const Vector3 &p_normal, real_t p_d = 0.0) :
			normal(p_normal), d(p_d) {}

	// Exact comparison: a normal and d scaled by the same factor compare unequal.
	bool operator==(const Plane &p_p) const { return normal == p_p.normal && d == p_p.d; }
	bool operator!=(const Plane &p_p) const { return !(*this == p_p); }

	operator String() const;
};

} // namespace godot

#endif // GODOT_PLANE_HPP

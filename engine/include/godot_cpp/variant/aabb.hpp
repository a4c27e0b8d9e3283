/*
 * An axis-aligned box given by a corner position and a size vector.
 */
#ifndef GODOT_AABB_HPP
#define GODOT_AABB_HPP

#include <godot_cpp/variant/vector3.hpp>

namespace godot {

class String;

struct AABB {
	Vector3 position;
	Vector3 size;

	AABB() {}
	AABB(const Vector3 &p_pos, const Vector3 &p_size) :
			position(p_pos), size(p_size) {}

	// Compares components exactly, so a box with negative size does not equal the same region
	// written with a positive size.
	bool operator==(const AABB &p_b) const { return position == p_b.position && size == p_b.size; }
	bool operator!=(const AABB &p_b) const { return !(*this == p_b); }

	operator String() const;
};

} // namespace godot

#endif // GODOT_AABB_HPP

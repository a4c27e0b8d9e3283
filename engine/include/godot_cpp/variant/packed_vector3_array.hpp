/*
 * Declares PackedVector3Array, a copy-on-write array of Vector3 that adds nothing beyond the
 * GODOT_PACKED_ARRAY_COMMON members.
 */
#ifndef GODOT_PACKED_VECTOR3_ARRAY_HPP
#define GODOT_PACKED_VECTOR3_ARRAY_HPP

#include <godot_cpp/variant/packed_array_base.hpp>
#include <godot_cpp/variant/vector3.hpp>

namespace godot {

class PackedVector3Array : public PackedArrayBase<PackedVector3Array, Vector3> {
public:
	GODOT_PACKED_ARRAY_COMMON(PackedVector3Array, Vector3)
};

} // namespace godot

#endif // GODOT_PACKED_VECTOR3_ARRAY_HPP

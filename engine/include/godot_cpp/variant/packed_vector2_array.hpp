/*
 * Declares PackedVector2Array, a copy-on-write array of Vector2 that adds nothing beyond the
 * GODOT_PACKED_ARRAY_COMMON members.
 */
#ifndef GODOT_PACKED_VECTOR2_ARRAY_HPP
#define GODOT_PACKED_VECTOR2_ARRAY_HPP

#include <godot_cpp/variant/packed_array_base.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

class PackedVector2Array : public PackedArrayBase<PackedVector2Array, Vector2> {
public:
	GODOT_PACKED_ARRAY_COMMON(PackedVector2Array, Vector2)
};

} // namespace godot

#endif // GODOT_PACKED_VECTOR2_ARRAY_HPP

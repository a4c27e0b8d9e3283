/*
 * Declares PackedFloat32Array, a copy-on-write array of float that adds nothing beyond the
 * GODOT_PACKED_ARRAY_COMMON members.
 */
#ifndef GODOT_PACKED_FLOAT32_ARRAY_HPP
#define GODOT_PACKED_FLOAT32_ARRAY_HPP

#include <godot_cpp/variant/packed_array_base.hpp>

namespace godot {

class PackedFloat32Array : public PackedArrayBase<PackedFloat32Array, float> {
public:
	GODOT_PACKED_ARRAY_COMMON(PackedFloat32Array, float)
};

} // namespace godot

#endif // GODOT_PACKED_FLOAT32_ARRAY_HPP

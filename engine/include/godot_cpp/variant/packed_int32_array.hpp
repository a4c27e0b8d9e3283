/*
 * Declares PackedInt32Array, a copy-on-write array of int32_t that adds nothing beyond the
 * GODOT_PACKED_ARRAY_COMMON members.
 */
#ifndef GODOT_PACKED_INT32_ARRAY_HPP
#define GODOT_PACKED_INT32_ARRAY_HPP

#include <godot_cpp/variant/packed_array_base.hpp>

namespace godot {

class PackedInt32Array : public PackedArrayBase<PackedInt32Array, int32_t> {
public:
	GODOT_PACKED_ARRAY_COMMON(PackedInt32Array, int32_t)
};

} // namespace godot

#endif // GODOT_PACKED_INT32_ARRAY_HPP

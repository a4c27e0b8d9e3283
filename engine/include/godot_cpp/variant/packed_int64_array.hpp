/*
 * Declares PackedInt64Array, a copy-on-write array of int64_t that adds nothing beyond the
 * GODOT_PACKED_ARRAY_COMMON members.
 */
#ifndef GODOT_PACKED_INT64_ARRAY_HPP
#define GODOT_PACKED_INT64_ARRAY_HPP

#include <godot_cpp/variant/packed_array_base.hpp>

namespace godot {

class PackedInt64Array : public PackedArrayBase<PackedInt64Array, int64_t> {
public:
	GODOT_PACKED_ARRAY_COMMON(PackedInt64Array, int64_t)
};

} // namespace godot

#endif // GODOT_PACKED_INT64_ARRAY_HPP

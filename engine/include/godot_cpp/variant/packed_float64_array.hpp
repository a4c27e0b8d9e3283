/*
 * Declares PackedFloat64Array, a copy-on-write array of double that adds nothing beyond the
 * GODOT_PACKED_ARRAY_COMMON members.
 */
#ifndef GODOT_PACKED_FLOAT64_ARRAY_HPP
#define GODOT_PACKED_FLOAT64_ARRAY_HPP

#include <godot_cpp/variant/packed_array_base.hpp>

namespace godot {

class PackedFloat64Array : public PackedArrayBase<PackedFloat64Array, double> {
public:
	GODOT_PACKED_ARRAY_COMMON(PackedFloat64Array, double)
};

} // namespace godot

#endif // GODOT_PACKED_FLOAT64_ARRAY_HPP

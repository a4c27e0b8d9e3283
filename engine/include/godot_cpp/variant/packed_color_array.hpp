/*
 * Declares PackedColorArray, a copy-on-write array of Color that adds nothing beyond the
 * GODOT_PACKED_ARRAY_COMMON members.
 */
#ifndef GODOT_PACKED_COLOR_ARRAY_HPP
#define GODOT_PACKED_COLOR_ARRAY_HPP

#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/packed_array_base.hpp>

namespace godot {

class PackedColorArray : public PackedArrayBase<PackedColorArray, Color> {
public:
	GODOT_PACKED_ARRAY_COMMON(PackedColorArray, Color)
};

} // namespace godot

#endif // GODOT_PACKED_COLOR_ARRAY_HPP

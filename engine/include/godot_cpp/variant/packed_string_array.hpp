/*
 * Declares PackedStringArray, a copy-on-write array of String that adds nothing beyond the
 * GODOT_PACKED_ARRAY_COMMON members, so searches and sort use String's own comparisons.
 */
#ifndef GODOT_PACKED_STRING_ARRAY_HPP
#define GODOT_PACKED_STRING_ARRAY_HPP

#include <godot_cpp/variant/packed_array_base.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class PackedStringArray : public PackedArrayBase<PackedStringArray, String> {
public:
	GODOT_PACKED_ARRAY_COMMON(PackedStringArray, String)
};

} // namespace godot

#endif // GODOT_PACKED_STRING_ARRAY_HPP

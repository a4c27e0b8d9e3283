#ifndef GODOT_PACKED_BYTE_ARRAY_HPP
#define GODOT_PACKED_BYTE_ARRAY_HPP

#include <godot_cpp/variant/packed_array_base.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class PackedByteArray : public PackedArrayBase<PackedByteArray, uint8_t> {
public:
	GODOT_PACKED_ARRAY_COMMON(PackedByteArray, uint8_t)
	String get_string_from_ascii() const;
	String get_string_from_utf8() const;
	String get_string_from_utf16() const;
	String get_string_from_utf32() const;
	String hex_encode() const;
	int64_t decode_u8(int64_t p_byte_offset) const;
};

} // namespace godot

#endif // GODOT_PACKED_BYTE_ARRAY_HPP

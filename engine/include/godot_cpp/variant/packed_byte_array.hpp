/*
 * Defines the byte array as PackedArrayBase over uint8_t, so its copies share storage until
 * written, like the other packed arrays. On top of that it declares the byte-buffer API: text
 * decoding in several encodings and hex, fixed-width reads and writes at a byte offset, Variant
 * encoding, and reinterpretation as the numeric packed arrays.
 */
#ifndef GODOT_PACKED_BYTE_ARRAY_HPP
#define GODOT_PACKED_BYTE_ARRAY_HPP

#include <godot_cpp/variant/packed_array_base.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

// Declared ahead because the decode_var and to_*_array signatures name them.
class Variant;
class PackedInt32Array;
class PackedInt64Array;
class PackedFloat32Array;
class PackedFloat64Array;

class PackedByteArray : public PackedArrayBase<PackedByteArray, uint8_t> {
public:
	GODOT_PACKED_ARRAY_COMMON(PackedByteArray, uint8_t)
	String get_string_from_ascii() const;
	String get_string_from_utf8() const;
	String get_string_from_utf16() const;
	String get_string_from_utf32() const;
	String get_string_from_wchar() const;
	String hex_encode() const;
	// Every integer decode_* returns int64_t and every float decode returns double, whatever width
	// it reads.
	int64_t decode_u8(int64_t p_byte_offset) const;
	int64_t decode_s8(int64_t p_byte_offset) const;
	int64_t decode_u16(int64_t p_byte_offset) const;
	int64_t decode_s16(int64_t p_byte_offset) const;
	int64_t decode_u32(int64_t p_byte_offset) const;
	int64_t decode_s32(int64_t p_byte_offset) const;
	int64_t decode_u64(int64_t p_byte_offset) const;
	int64_t decode_s64(int64_t p_byte_offset) const;
	double decode_half(int64_t p_byte_offset) const;
	double decode_float(int64_t p_byte_offset) const;
	double decode_double(int64_t p_byte_offset) const;
	bool has_encoded_var(int64_t p_byte_offset, bool p_allow_objects = false) const;
	Variant decode_var(int64_t p_byte_offset, bool p_allow_objects = false) const;
	int64_t decode_var_size(int64_t p_byte_offset, bool p_allow_objects = false) const;
	PackedInt32Array to_int32_array() const;
	PackedInt64Array to_int64_array() const;
	PackedFloat32Array to_float32_array() const;
	PackedFloat64Array to_float64_array() const;
	// Values come in as int64_t or double, whatever width is written at p_byte_offset.
	void encode_u8(int64_t p_byte_offset, int64_t p_value);
	void encode_s8(int64_t p_byte_offset, int64_t p_value);
	void encode_u16(int64_t p_byte_offset, int64_t p_value);
	void encode_s16(int64_t p_byte_offset, int64_t p_value);
	void encode_u32(int64_t p_byte_offset, int64_t p_value);
	void encode_s32(int64_t p_byte_offset, int64_t p_value);
	void encode_u64(int64_t p_byte_offset, int64_t p_value);
	void encode_s64(int64_t p_byte_offset, int64_t p_value);
	void encode_half(int64_t p_byte_offset, double p_value);
	void encode_float(int64_t p_byte_offset, double p_value);
	void encode_double(int64_t p_byte_offset, double p_value);
	int64_t encode_var(int64_t p_byte_offset, const Variant &p_value, bool p_allow_objects = false);
};

} // namespace godot

#endif // GODOT_PACKED_BYTE_ARRAY_HPP

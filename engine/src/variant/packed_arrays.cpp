/*
 * Provides byte-level conversions for the packed arrays. Each typed array flattens to its raw
 * element bytes. A byte array can decode into strings of several encodings or into hex text, read
 * and write fixed-size numbers and half floats at byte offsets, and encode or decode serialized
 * Variants through the internal variant codec. Element memory is moved with memcpy, so bytes keep
 * the host's order. The conversions from bytes back to typed arrays reverse to_byte_array for
 * plain element types and drop trailing bytes that do not fill a whole element.
 */
#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/packed_color_array.hpp>
#include <godot_cpp/variant/packed_float32_array.hpp>
#include <godot_cpp/variant/packed_float64_array.hpp>
#include <godot_cpp/variant/packed_int32_array.hpp>
#include <godot_cpp/variant/packed_int64_array.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/packed_vector2_array.hpp>
#include <godot_cpp/variant/packed_vector3_array.hpp>

#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/variant/variant.hpp>

#include "variant/string_internal.h"
#include "variant/variant_binary.h"

#include <cmath>
#include <cstring>

namespace godot {

// Raw bytes of the elements, as the engine lays them out.
template <class P>
static PackedByteArray raw_bytes(const P &p_array) {
	// The byte count is the element count times the element size, so a PackedVector2Array with 3
	// entries gives 3 * sizeof(Vector2) bytes.
	const uint8_t *begin = reinterpret_cast<const uint8_t *>(p_array.ptr());
	size_t size = size_t(p_array.size()) * sizeof(typename P::ValueType);
	return PackedByteArray(std::vector<uint8_t>(begin, begin + size));
}

// The array is already bytes, so it is returned as it is.
PackedByteArray PackedByteArray::to_byte_array() const {
	return *this;
}
PackedByteArray PackedInt32Array::to_byte_array() const {
	return raw_bytes(*this);
}
PackedByteArray PackedInt64Array::to_byte_array() const {
	return raw_bytes(*this);
}
PackedByteArray PackedFloat32Array::to_byte_array() const {
	return raw_bytes(*this);
}
PackedByteArray PackedFloat64Array::to_byte_array() const {
	return raw_bytes(*this);
}
PackedByteArray PackedVector2Array::to_byte_array() const {
	return raw_bytes(*this);
}
PackedByteArray PackedVector3Array::to_byte_array() const {
	return raw_bytes(*this);
}
PackedByteArray PackedColorArray::to_byte_array() const {
	return raw_bytes(*this);
}
// Each string is written as UTF-8 followed by one 0 byte, so ["ab", ""] gives a, b, 0, 0. An empty
// string still adds its terminator.
PackedByteArray PackedStringArray::to_byte_array() const {
	std::vector<uint8_t> out;
	for (int64_t i = 0; i < size(); i++) {
		std::string utf8 = internal::encode_utf8((*this)[int(i)]._get_std());
		out.insert(out.end(), utf8.begin(), utf8.end());
		out.push_back(0);
	}
	return PackedByteArray(out);
}

// Stops at the first 0 byte. Every byte before it becomes the code point of the same value, so
// bytes above 127 map to Latin-1 characters.
String PackedByteArray::get_string_from_ascii() const {
	std::u32string out;
	for (uint8_t b : _get_std()) {
		if (b == 0) {
			break;
		}
		out.push_back(char32_t(b));
	}
	return String(out);
}

String PackedByteArray::get_string_from_utf8() const {
	return String(internal::decode_utf8(ptr(), size_t(size()), true));
}

String PackedByteArray::get_string_from_utf16() const {
	// Only size()/2 whole units are read, so 5 bytes give 2 units. The vector is one unit larger
	// than the copy, so data() is non-null even for an empty array.
	std::vector<char16_t> units(size_t(size() / 2) + 1, 0);
	memcpy(units.data(), ptr(), size_t(size() / 2) * 2);
	return String::utf16(units.data(), int(size() / 2));
}

String PackedByteArray::get_string_from_utf32() const {
	// Reads four bytes per code point; a partial code point at the end is dropped.
	std::u32string out(size_t(size() / 4), 0);
	memcpy(out.data(), ptr(), out.size() * 4);
	return String(out);
}

String PackedByteArray::hex_encode() const {
	static const char digits[] = "0123456789abcdef";
	std::u32string out;
	for (uint8_t b : _get_std()) {
		out.push_back(char32_t(digits[b >> 4]));
		out.push_back(char32_t(digits[b & 15]));
	}
	return String(out);
}

// Reads wchar text as 32-bit units, exactly like get_string_from_utf32.
String PackedByteArray::get_string_from_wchar() const {
	return get_string_from_utf32();
}

// Little-endian values at a byte offset, as the engine reads and writes them.
template <class V>
static V read_at(const PackedByteArray &p_bytes, int64_t p_offset) {
	V value;
	memcpy(&value, p_bytes.ptr() + p_offset, sizeof(V));
	return value;
}

template <class V>
static void write_at(PackedByteArray &p_bytes, int64_t p_offset, V p_value) {
	memcpy(p_bytes.ptrw() + p_offset, &p_value, sizeof(V));
}

// Each generated decoder rejects an offset unless all sizeof(m_type) bytes lie inside the array,
// logging an error and returning 0. With 10 bytes, decode_u32 accepts offsets 0 through 6. The
// value is then widened to m_ret, so signed types sign-extend.
#define DECODE(m_name, m_type, m_ret)                                                           \
	m_ret PackedByteArray::m_name(int64_t p_byte_offset) const {                                \
		ERR_FAIL_COND_V(p_byte_offset<0 || p_byte_offset> size() - int64_t(sizeof(m_type)), 0); \
		return m_ret(read_at<m_type>(*this, p_byte_offset));                                    \
	}
// Encoders use the same bounds check and return without writing when it fails. The value is
// converted to m_type first, so for narrow unsigned types only the low bytes survive: encode_u8 of
// 300 stores 44.
#define ENCODE(m_name, m_type, m_arg)                                                      \
	void PackedByteArray::m_name(int64_t p_byte_offset, m_arg p_value) {                   \
		ERR_FAIL_COND(p_byte_offset<0 || p_byte_offset> size() - int64_t(sizeof(m_type))); \
		write_at<m_type>(*this, p_byte_offset, m_type(p_value));                           \
	}

DECODE(decode_u8, uint8_t, int64_t)
DECODE(decode_s8, int8_t, int64_t)
DECODE(decode_u16, uint16_t, int64_t)
DECODE(decode_s16, int16_t, int64_t)
DECODE(decode_u32, uint32_t, int64_t)
DECODE(decode_s32, int32_t, int64_t)
DECODE(decode_u64, uint64_t, int64_t)
DECODE(decode_s64, int64_t, int64_t)
DECODE(decode_float, float, double)
DECODE(decode_double, double, double)
ENCODE(encode_u8, uint8_t, int64_t)
ENCODE(encode_s8, int8_t, int64_t)
ENCODE(encode_u16, uint16_t, int64_t)
ENCODE(encode_s16, int16_t, int64_t)
ENCODE(encode_u32, uint32_t, int64_t)
ENCODE(encode_s32, int32_t, int64_t)
ENCODE(encode_u64, uint64_t, int64_t)
ENCODE(encode_s64, int64_t, int64_t)
ENCODE(encode_float, float, double)
ENCODE(encode_double, double, double)

#undef DECODE
#undef ENCODE

double PackedByteArray::decode_half(int64_t p_byte_offset) const {
	ERR_FAIL_COND_V(p_byte_offset < 0 || p_byte_offset > size() - 2, 0);
	uint16_t h = read_at<uint16_t>(*this, p_byte_offset);
	int sign = (h >> 15) & 1;
	int exponent = (h >> 10) & 0x1f;
	int mantissa = h & 0x3ff;
	double value;
	// Exponent 0 means zero or a subnormal, mantissa * 2^-24. Exponent 31 means infinity or NaN.
	// Otherwise the implicit leading bit is restored and the value is (1024 + mantissa) *
	// 2^(exponent - 25). For example 0x3C00 has exponent 15 and mantissa 0, giving 1024 * 2^-10 =
	// 1.0.
	if (exponent == 0) {
		value = std::ldexp(double(mantissa), -24);
	} else if (exponent == 31) {
		value = mantissa ? NAN : INFINITY;
	} else {
		value = std::ldexp(double(mantissa | 0x400), exponent - 25);
	}
	// The sign is applied last, so 0x8000 gives -0.0.
	return sign ? -value : value;
}

void PackedByteArray::encode_half(int64_t p_byte_offset, double p_value) {
	ERR_FAIL_COND(p_byte_offset < 0 || p_byte_offset > size() - 2);
	// The value is rounded to float first, and the half is rebuilt from the float's bits with the
	// exponent rebiased from 127 to 15.
	float f = float(p_value);
	uint32_t bits;
	memcpy(&bits, &f, sizeof(bits));
	uint16_t sign = uint16_t((bits >> 16) & 0x8000);
	int32_t exponent = int32_t((bits >> 23) & 0xff) - 127 + 15;
	uint32_t mantissa = bits & 0x7fffff;
	uint16_t half;
	// A float infinity or NaN keeps its class. Every NaN is written with mantissa 0x200.
	if (((bits >> 23) & 0xff) == 0xff) {
		half = uint16_t(sign | 0x7c00 | (mantissa ? 0x200 : 0));
	} else if (exponent >= 31) {
		half = uint16_t(sign | 0x7c00);
	} else if (exponent <= 0) {
		// This branch covers values below the half normal range. Values more than 10 steps under
		// it become a signed zero; the rest become subnormals by shifting the 24-bit mantissa,
		// with its implicit bit restored, right with round-half-up. A carry out of the 10 mantissa
		// bits lands in the exponent field and gives the smallest normal value.
		if (exponent < -10) {
			half = sign;
		} else {
			mantissa |= 0x800000;
			uint32_t shift = uint32_t(14 - exponent);
			uint32_t rounded = (mantissa + (1u << (shift - 1))) >> shift;
			half = uint16_t(sign | rounded);
		}
	} else {
		// Adds half of the 13 dropped bits to round. If that carries out of the 23-bit mantissa,
		// the mantissa becomes 0 and the exponent goes up by one, which can reach infinity.
		uint32_t rounded = mantissa + 0x1000;
		if (rounded & 0x800000) {
			rounded = 0;
			exponent++;
		}
		half = exponent >= 31 ? uint16_t(sign | 0x7c00) : uint16_t(sign | (exponent << 10) | (rounded >> 13));
	}
	write_at<uint16_t>(*this, p_byte_offset, half);
}

bool PackedByteArray::has_encoded_var(int64_t p_byte_offset, bool p_allow_objects) const {
	ERR_FAIL_COND_V(p_byte_offset < 0 || p_byte_offset >= size(), false);
	Variant value;
	return internal::decode_variant(ptr() + p_byte_offset, size_t(size() - p_byte_offset), value) == OK;
}

Variant PackedByteArray::decode_var(int64_t p_byte_offset, bool p_allow_objects) const {
	ERR_FAIL_COND_V(p_byte_offset < 0 || p_byte_offset >= size(), Variant());
	Variant value;
	// A failed decode logs an error and returns an empty Variant.
	ERR_FAIL_COND_V(internal::decode_variant(ptr() + p_byte_offset, size_t(size() - p_byte_offset), value) != OK, Variant());
	return value;
}

// Returns the number of bytes the codec reported as consumed, so a caller can step to the next
// value. Returns 0 on failure.
int64_t PackedByteArray::decode_var_size(int64_t p_byte_offset, bool p_allow_objects) const {
	ERR_FAIL_COND_V(p_byte_offset < 0 || p_byte_offset >= size(), 0);
	Variant value;
	size_t used = 0;
	ERR_FAIL_COND_V(internal::decode_variant(ptr() + p_byte_offset, size_t(size() - p_byte_offset), value, &used) != OK, 0);
	return int64_t(used);
}

// The value is serialized before the bounds check because the check needs the encoded length. The
// whole encoding must fit starting at p_byte_offset; otherwise nothing is written and -1 is
// returned. The array is never grown.
int64_t PackedByteArray::encode_var(int64_t p_byte_offset, const Variant &p_value, bool p_allow_objects) {
	std::vector<uint8_t> bytes;
	internal::encode_variant(p_value, bytes);
	ERR_FAIL_COND_V(p_byte_offset < 0 || p_byte_offset + int64_t(bytes.size()) > size(), -1);
	memcpy(ptrw() + p_byte_offset, bytes.data(), bytes.size());
	return int64_t(bytes.size());
}

// Only whole elements are copied: 10 bytes give 2 int32 values, and the last 2 bytes are dropped.
template <class P>
static P reinterpret_bytes(const PackedByteArray &p_bytes) {
	using V = typename P::ValueType;
	std::vector<V> values(size_t(p_bytes.size()) / sizeof(V));
	memcpy(values.data(), p_bytes.ptr(), values.size() * sizeof(V));
	return P(std::move(values));
}

PackedInt32Array PackedByteArray::to_int32_array() const {
	return reinterpret_bytes<PackedInt32Array>(*this);
}

PackedInt64Array PackedByteArray::to_int64_array() const {
	return reinterpret_bytes<PackedInt64Array>(*this);
}

PackedFloat32Array PackedByteArray::to_float32_array() const {
	return reinterpret_bytes<PackedFloat32Array>(*this);
}

PackedFloat64Array PackedByteArray::to_float64_array() const {
	return reinterpret_bytes<PackedFloat64Array>(*this);
}

} // namespace godot

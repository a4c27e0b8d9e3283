#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/packed_color_array.hpp>
#include <godot_cpp/variant/packed_float32_array.hpp>
#include <godot_cpp/variant/packed_float64_array.hpp>
#include <godot_cpp/variant/packed_int32_array.hpp>
#include <godot_cpp/variant/packed_int64_array.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/packed_vector2_array.hpp>
#include <godot_cpp/variant/packed_vector3_array.hpp>

#include "variant/string_internal.h"

#include <cstring>

namespace godot {

// Raw bytes of the elements, as the engine lays them out.
template <class P>
static PackedByteArray raw_bytes(const P &p_array) {
	const uint8_t *begin = reinterpret_cast<const uint8_t *>(p_array.ptr());
	size_t size = size_t(p_array.size()) * sizeof(typename P::ValueType);
	return PackedByteArray(std::vector<uint8_t>(begin, begin + size));
}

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
PackedByteArray PackedStringArray::to_byte_array() const {
	std::vector<uint8_t> out;
	for (int64_t i = 0; i < size(); i++) {
		std::string utf8 = internal::encode_utf8((*this)[int(i)]._get_std());
		out.insert(out.end(), utf8.begin(), utf8.end());
		out.push_back(0);
	}
	return PackedByteArray(out);
}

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
	std::vector<char16_t> units(size_t(size() / 2) + 1, 0);
	memcpy(units.data(), ptr(), size_t(size() / 2) * 2);
	return String::utf16(units.data(), int(size() / 2));
}

String PackedByteArray::get_string_from_utf32() const {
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

int64_t PackedByteArray::decode_u8(int64_t p_byte_offset) const {
	if (p_byte_offset < 0 || p_byte_offset >= size()) {
		return 0;
	}
	return _get_std()[size_t(p_byte_offset)];
}

} // namespace godot

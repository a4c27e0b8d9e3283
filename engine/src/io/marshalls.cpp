/*
 * Converts Variants, raw bytes and UTF-8 text to and from Base64 using the internal
 * encode_variant, decode_variant, base64_encode and base64_decode helpers. Every decoding path
 * first checks the Base64 step; on a failure it logs through ERR_FAIL_COND_V and returns an empty
 * value of its result type.
 */
#include <godot_cpp/classes/marshalls.hpp>

#include "variant/variant_binary.h"

namespace godot {

Marshalls::Marshalls() {}
Marshalls::~Marshalls() {}

// A function-local static, so the singleton is created on the first call and is never freed.
Marshalls *Marshalls::get_singleton() {
	static Marshalls *singleton = memnew(Marshalls);
	return singleton;
}

String Marshalls::variant_to_base64(const Variant &variant, bool full_objects) {
	std::vector<uint8_t> bytes;
	internal::encode_variant(variant, bytes);
	return internal::base64_encode(bytes.data(), bytes.size());
}

// Decoding can fail at two points, the Base64 text and then the binary Variant data, and either
// failure returns a nil Variant.
Variant Marshalls::base64_to_variant(const String &base64_str, bool allow_objects) {
	bool ok = false;
	std::vector<uint8_t> bytes = internal::base64_decode(base64_str, ok);
	ERR_FAIL_COND_V(!ok, Variant());
	Variant value;
	Error err = internal::decode_variant(bytes.data(), bytes.size(), value);
	ERR_FAIL_COND_V(err != OK, Variant());
	return value;
}

String Marshalls::raw_to_base64(const PackedByteArray &array) {
	return internal::base64_encode(array.ptr(), size_t(array.size()));
}

PackedByteArray Marshalls::base64_to_raw(const String &base64_str) {
	bool ok = false;
	std::vector<uint8_t> bytes = internal::base64_decode(base64_str, ok);
	ERR_FAIL_COND_V(!ok, PackedByteArray());
	return PackedByteArray(std::move(bytes));
}

String Marshalls::utf8_to_base64(const String &utf8_str) {
	CharString utf8 = utf8_str.utf8();
	// length() counts UTF-8 bytes and leaves out the terminator, so only the text's bytes are
	// encoded.
	return internal::base64_encode(reinterpret_cast<const uint8_t *>(utf8.get_data()), size_t(utf8.length()));
}

String Marshalls::base64_to_utf8(const String &base64_str) {
	bool ok = false;
	std::vector<uint8_t> bytes = internal::base64_decode(base64_str, ok);
	ERR_FAIL_COND_V(!ok, String());
	// The decoded bytes are read as UTF-8 with an explicit length, so they do not need a
	// terminator.
	return String::utf8(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}

} // namespace godot

/*
 * Serializes Variant values into a little-endian byte format and reads that format back. Each
 * value is a 32-bit header, with the type in the low byte and flags above it, followed by a
 * payload padded to 4-byte boundaries. encode_variant appends to a caller's vector and recurses
 * into arrays and dictionaries. decode_variant wraps the buffer in a Reader cursor and hands it to
 * the recursive decode, which checks the remaining length before reading each field and reports
 * ERR_INVALID_DATA on any shortfall. Types without a dedicated case are written as text under the
 * STRING header, and a standalone Base64 encoder and decoder for byte buffers sits alongside.
 */
#include "variant/variant_binary.h"

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/variant/builtin_types.hpp>

#include <cstring>

namespace godot::internal {

namespace {

// Both flags are bit 16 of the header. For INT and FLOAT it marks an 8-byte payload, and for
// OBJECT it marks a payload holding an instance id; decode tests it through FLAG_64 in all three
// cases.
const uint32_t FLAG_64 = 1 << 16;
const uint32_t FLAG_OBJECT_AS_ID = 1 << 16;

// Writes the low byte first, so 0x01020304 appends 04 03 02 01; every multi-byte field in the
// format uses this order.
void put_u32(std::vector<uint8_t> &r_out, uint32_t p_value) {
	for (int i = 0; i < 4; i++) {
		r_out.push_back(uint8_t(p_value >> (8 * i)));
	}
}

void put_u64(std::vector<uint8_t> &r_out, uint64_t p_value) {
	for (int i = 0; i < 8; i++) {
		r_out.push_back(uint8_t(p_value >> (8 * i)));
	}
}

// Copies the float's bits unchanged into an integer, so the IEEE bit pattern is stored rather than
// a converted value.
void put_float(std::vector<uint8_t> &r_out, float p_value) {
	uint32_t bits;
	memcpy(&bits, &p_value, 4);
	put_u32(r_out, bits);
}

void put_double(std::vector<uint8_t> &r_out, double p_value) {
	uint64_t bits;
	memcpy(&bits, &p_value, 8);
	put_u64(r_out, bits);
}

// Appends zero bytes until p_length reaches a multiple of 4: a length of 5 gets 3, a length of 8
// gets none. Callers pass the payload length, which matches the buffer's alignment only because
// every earlier write was itself a multiple of 4 bytes.
void pad4(std::vector<uint8_t> &r_out, size_t p_length) {
	while (p_length % 4) {
		r_out.push_back(0);
		p_length++;
	}
}

// Layout is a 32-bit byte count, the UTF-8 bytes with no terminator, then padding, so "abc" takes
// 4 + 3 + 1 = 8 bytes.
void put_string(std::vector<uint8_t> &r_out, const String &p_text) {
	CharString utf8 = p_text.utf8();
	size_t len = size_t(utf8.length());
	put_u32(r_out, uint32_t(len));
	r_out.insert(r_out.end(), utf8.get_data(), utf8.get_data() + len);
	pad4(r_out, len);
}

// Forward-only cursor over a borrowed buffer; data and size are not owned and must outlive the
// reader. The numeric readers do no bounds check, so each one must be preceded by a has() call
// covering the bytes it consumes.
struct Reader {
	const uint8_t *data;
	size_t size;
	size_t pos = 0;

	bool has(size_t p_count) const { return pos + p_count <= size; }
	uint32_t u32() {
		uint32_t v = 0;
		for (int i = 0; i < 4; i++) {
			v |= uint32_t(data[pos + i]) << (8 * i);
		}
		pos += 4;
		return v;
	}
	uint64_t u64() {
		uint64_t v = 0;
		for (int i = 0; i < 8; i++) {
			v |= uint64_t(data[pos + i]) << (8 * i);
		}
		pos += 8;
		return v;
	}
	float f32() {
		uint32_t bits = u32();
		float f;
		memcpy(&f, &bits, 4);
		return f;
	}
	double f64() {
		uint64_t bits = u64();
		double d;
		memcpy(&d, &bits, 8);
		return d;
	}
	// Reads a length-prefixed UTF-8 string as put_string writes it. Returns false without building
	// a string when either the length field or the text runs past the end.
	bool string(String &r_text) {
		if (!has(4)) {
			return false;
		}
		uint32_t len = u32();
		if (!has(len)) {
			return false;
		}
		r_text = String::utf8(reinterpret_cast<const char *>(data + pos), int(len));
		pos += len;
		// Skips padding up to the next multiple of 4 counted from the buffer start. It stops at
		// the end, so a final value with missing padding still decodes.
		while (pos % 4 && pos < size) {
			pos++;
		}
		return true;
	}
};

// Declared ahead so decode can recurse into itself from the container cases, which are defined
// after encode_variant.
Error decode(Reader &r, Variant &r_value, int p_depth);

} // namespace

// Appends the encoding of p_value to r_out without clearing it, so several values can be packed
// back to back. Containers recurse with no depth limit on this side.
void encode_variant(const Variant &p_value, std::vector<uint8_t> &r_out) {
	Variant::Type type = p_value.get_type();
	switch (type) {
		case Variant::NIL:
			put_u32(r_out, 0);
			break;
		case Variant::BOOL:
			put_u32(r_out, Variant::BOOL);
			put_u32(r_out, bool(p_value) ? 1 : 0);
			break;
		case Variant::INT: {
			int64_t v = p_value;
			// Values outside the 32-bit range get FLAG_64 and an 8-byte payload. For example,
			// 3000000000 is written wide, while -5 is written as 4 bytes holding its
			// two's-complement pattern.
			if (v < INT32_MIN || v > INT32_MAX) {
				put_u32(r_out, Variant::INT | FLAG_64);
				put_u64(r_out, uint64_t(v));
			} else {
				put_u32(r_out, Variant::INT);
				put_u32(r_out, uint32_t(int32_t(v)));
			}
		} break;
		case Variant::FLOAT: {
			double d = p_value;
			// Uses 4 bytes only when converting to float and back returns the same double: 0.5 is
			// stored narrow and 0.1 is stored wide.
			if (double(float(d)) != d) {
				put_u32(r_out, Variant::FLOAT | FLAG_64);
				put_double(r_out, d);
			} else {
				put_u32(r_out, Variant::FLOAT);
				put_float(r_out, float(d));
			}
		} break;
		case Variant::STRING:
		case Variant::STRING_NAME:
			// A StringName keeps its own type in the header so decode can rebuild a StringName,
			// but it uses the same payload layout as a String.
			put_u32(r_out, type);
			put_string(r_out, p_value.operator String());
			break;
		case Variant::VECTOR2: {
			Vector2 v = p_value;
			put_u32(r_out, type);
			// Components are narrowed to 32-bit floats whatever real_t is, and decode reads them
			// back as floats.
			put_float(r_out, float(v.x));
			put_float(r_out, float(v.y));
		} break;
		case Variant::VECTOR2I: {
			Vector2i v = p_value;
			put_u32(r_out, type);
			put_u32(r_out, uint32_t(v.x));
			put_u32(r_out, uint32_t(v.y));
		} break;
		case Variant::VECTOR3: {
			Vector3 v = p_value;
			put_u32(r_out, type);
			put_float(r_out, float(v.x));
			put_float(r_out, float(v.y));
			put_float(r_out, float(v.z));
		} break;
		case Variant::VECTOR3I: {
			Vector3i v = p_value;
			put_u32(r_out, type);
			put_u32(r_out, uint32_t(v.x));
			put_u32(r_out, uint32_t(v.y));
			put_u32(r_out, uint32_t(v.z));
		} break;
		case Variant::COLOR: {
			Color c = p_value;
			put_u32(r_out, type);
			put_float(r_out, float(c.r));
			put_float(r_out, float(c.g));
			put_float(r_out, float(c.b));
			put_float(r_out, float(c.a));
		} break;
		// Only the instance id is written, with 0 for a null object; the object's contents are not
		// serialized.
		case Variant::OBJECT: {
			Object *obj = p_value;
			put_u32(r_out, Variant::OBJECT | FLAG_OBJECT_AS_ID);
			put_u64(r_out, obj ? obj->get_instance_id() : 0);
		} break;
		case Variant::DICTIONARY: {
			Dictionary d = p_value;
			put_u32(r_out, type);
			put_u32(r_out, uint32_t(d.size()));
			// Each entry is a key encoding followed immediately by its value encoding, in the
			// dictionary's index order.
			for (int64_t i = 0; i < d.size(); i++) {
				encode_variant(d._key_at(i), r_out);
				encode_variant(d._value_at(i), r_out);
			}
		} break;
		case Variant::ARRAY: {
			Array a = p_value;
			put_u32(r_out, type);
			put_u32(r_out, uint32_t(a.size()));
			for (int64_t i = 0; i < a.size(); i++) {
				encode_variant(a[i], r_out);
			}
		} break;
		case Variant::PACKED_BYTE_ARRAY: {
			PackedByteArray a = p_value;
			put_u32(r_out, type);
			put_u32(r_out, uint32_t(a.size()));
			for (int64_t i = 0; i < a.size(); i++) {
				r_out.push_back(a[int(i)]);
			}
			// Raw bytes are padded afterwards so the next header starts on a 4-byte boundary.
			pad4(r_out, size_t(a.size()));
		} break;
		case Variant::PACKED_INT32_ARRAY: {
			PackedInt32Array a = p_value;
			put_u32(r_out, type);
			put_u32(r_out, uint32_t(a.size()));
			for (int64_t i = 0; i < a.size(); i++) {
				put_u32(r_out, uint32_t(a[int(i)]));
			}
		} break;
		case Variant::PACKED_INT64_ARRAY: {
			PackedInt64Array a = p_value;
			put_u32(r_out, type);
			put_u32(r_out, uint32_t(a.size()));
			for (int64_t i = 0; i < a.size(); i++) {
				put_u64(r_out, uint64_t(a[int(i)]));
			}
		} break;
		case Variant::PACKED_FLOAT32_ARRAY: {
			PackedFloat32Array a = p_value;
			put_u32(r_out, type);
			put_u32(r_out, uint32_t(a.size()));
			for (int64_t i = 0; i < a.size(); i++) {
				put_float(r_out, a[int(i)]);
			}
		} break;
		case Variant::PACKED_FLOAT64_ARRAY: {
			PackedFloat64Array a = p_value;
			put_u32(r_out, type);
			put_u32(r_out, uint32_t(a.size()));
			for (int64_t i = 0; i < a.size(); i++) {
				put_double(r_out, a[int(i)]);
			}
		} break;
		case Variant::PACKED_STRING_ARRAY: {
			PackedStringArray a = p_value;
			put_u32(r_out, type);
			put_u32(r_out, uint32_t(a.size()));
			for (int64_t i = 0; i < a.size(); i++) {
				CharString utf8 = a[int(i)].utf8();
				// Unlike put_string, each element's length counts a trailing zero byte, which is
				// written too. For example, "abc" records 4, writes abc plus a zero byte, and
				// needs no padding.
				size_t len = size_t(utf8.length()) + 1;
				put_u32(r_out, uint32_t(len));
				r_out.insert(r_out.end(), utf8.get_data(), utf8.get_data() + len - 1);
				r_out.push_back(0);
				pad4(r_out, len);
			}
		} break;
		default:
			// Other types are written as their text.
			put_u32(r_out, Variant::STRING);
			put_string(r_out, p_value.stringify());
			break;
	}
}

namespace {

// Reads one value at r.pos into r_value and advances the cursor past it. On failure, r_value may
// be left partly set and the cursor sits wherever reading stopped.
Error decode(Reader &r, Variant &r_value, int p_depth) {
	// Nesting deeper than 512 levels is rejected, which bounds recursion through the container
	// cases.
	if (p_depth > 512 || !r.has(4)) {
		return ERR_INVALID_DATA;
	}
	uint32_t header = r.u32();
	// The type comes from the low byte and the flags from the bits above it, so a header with
	// other flag bits set still decodes by its type.
	uint32_t type = header & 0xFF;
	bool wide = (header & FLAG_64) != 0;
	switch (type) {
		case Variant::NIL:
			r_value = Variant();
			return OK;
		case Variant::BOOL:
			if (!r.has(4)) {
				return ERR_INVALID_DATA;
			}
			r_value = r.u32() != 0;
			return OK;
		case Variant::INT:
			if (wide) {
				if (!r.has(8)) {
					return ERR_INVALID_DATA;
				}
				r_value = int64_t(r.u64());
			} else {
				if (!r.has(4)) {
					return ERR_INVALID_DATA;
				}
				// The narrow form is sign-extended through int32_t, so the stored pattern of -5
				// comes back as -5 rather than as a large positive value.
				r_value = int64_t(int32_t(r.u32()));
			}
			return OK;
		case Variant::FLOAT:
			if (wide) {
				if (!r.has(8)) {
					return ERR_INVALID_DATA;
				}
				r_value = r.f64();
			} else {
				if (!r.has(4)) {
					return ERR_INVALID_DATA;
				}
				// A narrow float widens to double exactly, matching the encoder's choice of 4
				// bytes only for values that fit.
				r_value = double(r.f32());
			}
			return OK;
		case Variant::STRING:
		case Variant::STRING_NAME: {
			String text;
			if (!r.string(text)) {
				return ERR_INVALID_DATA;
			}
			// Both string types share the payload; only the header type decides which Variant is
			// rebuilt.
			r_value = type == Variant::STRING ? Variant(text) : Variant(StringName(text));
			return OK;
		}
		case Variant::VECTOR2:
			if (!r.has(8)) {
				return ERR_INVALID_DATA;
			} else {
				float x = r.f32();
				float y = r.f32();
				r_value = Vector2(x, y);
			}
			return OK;
		case Variant::VECTOR2I:
			if (!r.has(8)) {
				return ERR_INVALID_DATA;
			} else {
				int32_t x = int32_t(r.u32());
				int32_t y = int32_t(r.u32());
				r_value = Vector2i(x, y);
			}
			return OK;
		case Variant::VECTOR3:
			if (!r.has(12)) {
				return ERR_INVALID_DATA;
			} else {
				float x = r.f32();
				float y = r.f32();
				float z = r.f32();
				r_value = Vector3(x, y, z);
			}
			return OK;
		case Variant::VECTOR3I:
			if (!r.has(12)) {
				return ERR_INVALID_DATA;
			} else {
				int32_t x = int32_t(r.u32());
				int32_t y = int32_t(r.u32());
				int32_t z = int32_t(r.u32());
				r_value = Vector3i(x, y, z);
			}
			return OK;
		case Variant::COLOR:
			if (!r.has(16)) {
				return ERR_INVALID_DATA;
			} else {
				float cr = r.f32();
				float cg = r.f32();
				float cb = r.f32();
				float ca = r.f32();
				r_value = Color(cr, cg, cb, ca);
			}
			return OK;
		case Variant::OBJECT:
			// Only the id form is accepted; an OBJECT header without the flag is rejected.
			if (!wide || !r.has(8)) {
				return ERR_INVALID_DATA;
			}
			// The id is read and discarded, so any object decodes to nil.
			r.u64();
			r_value = Variant();
			return OK;
		case Variant::DICTIONARY: {
			if (!r.has(4)) {
				return ERR_INVALID_DATA;
			}
			// The top bit of the count is masked off. The count is not checked against the
			// remaining bytes up front, but the decode of an entry fails once the data runs out.
			uint32_t count = r.u32() & 0x7FFFFFFF;
			Dictionary d;
			for (uint32_t i = 0; i < count; i++) {
				Variant key;
				Variant value;
				if (decode(r, key, p_depth + 1) != OK || decode(r, value, p_depth + 1) != OK) {
					return ERR_INVALID_DATA;
				}
				// A repeated key keeps the value from its last occurrence.
				d[key] = value;
			}
			r_value = d;
			return OK;
		}
		case Variant::ARRAY: {
			if (!r.has(4)) {
				return ERR_INVALID_DATA;
			}
			uint32_t count = r.u32() & 0x7FFFFFFF;
			Array a;
			for (uint32_t i = 0; i < count; i++) {
				Variant value;
				if (decode(r, value, p_depth + 1) != OK) {
					return ERR_INVALID_DATA;
				}
				a.push_back(value);
			}
			r_value = a;
			return OK;
		}
		case Variant::PACKED_BYTE_ARRAY: {
			if (!r.has(4)) {
				return ERR_INVALID_DATA;
			}
			uint32_t count = r.u32();
			// The full byte count must be present before the array is sized.
			if (!r.has(count)) {
				return ERR_INVALID_DATA;
			}
			PackedByteArray a;
			a.resize(count);
			for (uint32_t i = 0; i < count; i++) {
				a.set(i, r.data[r.pos + i]);
			}
			r.pos += count;
			// Same padding skip as in Reader::string.
			while (r.pos % 4 && r.pos < r.size) {
				r.pos++;
			}
			r_value = a;
			return OK;
		}
		case Variant::PACKED_INT32_ARRAY:
		case Variant::PACKED_FLOAT32_ARRAY: {
			if (!r.has(4)) {
				return ERR_INVALID_DATA;
			}
			uint32_t count = r.u32();
			// The whole element block is checked at once, so the loops below read without further
			// checks.
			if (!r.has(size_t(count) * 4)) {
				return ERR_INVALID_DATA;
			}
			if (type == Variant::PACKED_INT32_ARRAY) {
				PackedInt32Array a;
				for (uint32_t i = 0; i < count; i++) {
					a.push_back(int32_t(r.u32()));
				}
				r_value = a;
			} else {
				PackedFloat32Array a;
				for (uint32_t i = 0; i < count; i++) {
					a.push_back(r.f32());
				}
				r_value = a;
			}
			return OK;
		}
		case Variant::PACKED_INT64_ARRAY:
		case Variant::PACKED_FLOAT64_ARRAY: {
			if (!r.has(4)) {
				return ERR_INVALID_DATA;
			}
			uint32_t count = r.u32();
			if (!r.has(size_t(count) * 8)) {
				return ERR_INVALID_DATA;
			}
			if (type == Variant::PACKED_INT64_ARRAY) {
				PackedInt64Array a;
				for (uint32_t i = 0; i < count; i++) {
					a.push_back(int64_t(r.u64()));
				}
				r_value = a;
			} else {
				PackedFloat64Array a;
				for (uint32_t i = 0; i < count; i++) {
					a.push_back(r.f64());
				}
				r_value = a;
			}
			return OK;
		}
		case Variant::PACKED_STRING_ARRAY: {
			if (!r.has(4)) {
				return ERR_INVALID_DATA;
			}
			// The count is not bounded up front; each element rechecks that its length field and
			// its bytes are present.
			uint32_t count = r.u32();
			PackedStringArray a;
			for (uint32_t i = 0; i < count; i++) {
				if (!r.has(4)) {
					return ERR_INVALID_DATA;
				}
				uint32_t len = r.u32();
				if (!r.has(len)) {
					return ERR_INVALID_DATA;
				}
				// The stored length includes the trailing zero, so one byte less is taken as text.
				// A length of 0 yields an empty string, and the cursor always advances by the full
				// stored length.
				a.push_back(String::utf8(reinterpret_cast<const char *>(r.data + r.pos), len > 0 ? int(len - 1) : 0));
				r.pos += len;
				while (r.pos % 4 && r.pos < r.size) {
					r.pos++;
				}
			}
			r_value = a;
			return OK;
		}
		// Any type without a case makes the buffer invalid, including types the encoder never
		// emits.
		default:
			return ERR_INVALID_DATA;
	}
}

// Maps each 6-bit value from 0 to 63 to its character in the standard Base64 alphabet.
const char *BASE64_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

// Reading starts at offset 0 of p_data, and a failed decode replaces any partial result with nil.
Error decode_variant(const uint8_t *p_data, size_t p_size, Variant &r_value, size_t *r_used) {
	Reader r{ p_data, p_size };
	Error err = decode(r, r_value, 0);
	if (err != OK) {
		r_value = Variant();
	}
	// r_used is filled on failure too, giving the offset where reading stopped.
	if (r_used) {
		*r_used = r.pos;
	}
	return err;
}

// Packs each 3-byte group into a 24-bit chunk and emits four characters. A final group of 1 or 2
// bytes gets an '=' for each missing byte, so a single byte gives two characters followed by "==".
String base64_encode(const uint8_t *p_data, size_t p_size) {
	std::string out;
	// Output is exactly 4 characters per started group of 3 bytes, so 5 bytes reserve 8.
	out.reserve((p_size + 2) / 3 * 4);
	for (size_t i = 0; i < p_size; i += 3) {
		uint32_t chunk = uint32_t(p_data[i]) << 16;
		if (i + 1 < p_size) {
			chunk |= uint32_t(p_data[i + 1]) << 8;
		}
		if (i + 2 < p_size) {
			chunk |= uint32_t(p_data[i + 2]);
		}
		out.push_back(BASE64_CHARS[(chunk >> 18) & 63]);
		out.push_back(BASE64_CHARS[(chunk >> 12) & 63]);
		out.push_back(i + 1 < p_size ? BASE64_CHARS[(chunk >> 6) & 63] : '=');
		out.push_back(i + 2 < p_size ? BASE64_CHARS[chunk & 63] : '=');
	}
	return String(out.c_str());
}

// Decodes padded standard Base64. r_ok is set true only on success, and every failure returns an
// empty vector, which is also the result for a valid empty input, so callers must check r_ok.
std::vector<uint8_t> base64_decode(const String &p_text, bool &r_ok) {
	std::vector<uint8_t> out;
	r_ok = false;
	uint32_t buffer = 0;
	int bits = 0;
	int padding = 0;
	int64_t symbols = 0;
	for (int64_t i = 0; i < p_text.length(); i++) {
		char32_t c = p_text[int(i)];
		// Carriage returns, newlines and spaces are skipped and do not count as symbols.
		if (c == '\r' || c == '\n' || c == ' ') {
			continue;
		}
		// Padding characters count as symbols for the length check but add no bits.
		if (c == '=') {
			padding++;
			symbols++;
			continue;
		}
		// Any data character after a padding character rejects the input.
		if (padding > 0) {
			return std::vector<uint8_t>();
		}
		int value;
		if (c >= 'A' && c <= 'Z') {
			value = int(c - 'A');
		} else if (c >= 'a' && c <= 'z') {
			value = int(c - 'a') + 26;
		} else if (c >= '0' && c <= '9') {
			value = int(c - '0') + 52;
		} else if (c == '+') {
			value = 62;
		} else if (c == '/') {
			value = 63;
		} else {
			return std::vector<uint8_t>();
		}
		symbols++;
		// Bits accumulate in buffer. Only the low bits still pending are used, so older bits
		// shifted past the top of the 32-bit value do not matter.
		buffer = (buffer << 6) | uint32_t(value);
		bits += 6;
		// Once 8 bits are pending, the oldest 8 form a byte. Four symbols give 24 bits and three
		// bytes, while "QQ==" gives 12 bits, producing one byte with 4 leftover bits dropped.
		if (bits >= 8) {
			bits -= 8;
			out.push_back(uint8_t(buffer >> bits));
		}
	}
	// The symbol total, counting each '=', must be a multiple of 4, and at most two '=' may
	// appear; "QQ=" fails and "QQ==" passes.
	if (symbols % 4 != 0 || padding > 2) {
		return std::vector<uint8_t>();
	}
	r_ok = true;
	return out;
}

} // namespace godot::internal

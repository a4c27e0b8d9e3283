/*
 * Validates UTF-8 bytes and encodes single code points into UTF-8. The validator reads each
 * leading byte's announced length and gathers the continuation bits. It then rejects overlong
 * forms, surrogates and values above U+10FFFF.
 */
#include "text/quorl_utf8_text.h"

#include <cstdint>
#include <cstring>

namespace godot {

namespace {

// The number of continuation bytes that a leading byte announces, or -1 when it leads no sequence.
int continuation_count(uint8_t p_lead) {
	if (p_lead < 0x80) {
		return 0;
	}
	// 0xC0 and 0xC1 are excluded because they could only start overlong two-byte forms, and 0xF5
	// and above because they pass U+10FFFF; continuation bytes 0x80 to 0xBF fall through to -1.
	if (p_lead >= 0xC2 && p_lead <= 0xDF) {
		return 1;
	}
	if (p_lead >= 0xE0 && p_lead <= 0xEF) {
		return 2;
	}
	if (p_lead >= 0xF0 && p_lead <= 0xF4) {
		return 3;
	}
	return -1;
}

// The smallest code point that a sequence of that many continuation bytes may encode (smaller ones are overlong).
uint32_t smallest_code_point(int p_continuations) {
	return p_continuations == 2 ? 0x800 : 0x10000;
}

} // namespace

bool is_utf8_text(const PackedByteArray &p_bytes) {
	const int64_t size = p_bytes.size();
	const uint8_t *bytes = p_bytes.ptr();
	for (int64_t i = 0; i < size;) {
		const uint8_t lead = bytes[i];
		const int continuations = continuation_count(lead);
		// The length test rejects a sequence that the array ends inside, e.g. a lone 0xC3 as the
		// last byte.
		if (lead == 0 || continuations < 0 || i + continuations >= size) {
			return false;
		}
		uint32_t code = continuations == 0 ? lead : uint32_t(lead & (0x3F >> continuations));
		for (int k = 1; k <= continuations; k++) {
			const uint8_t next = bytes[i + k];
			if ((next & 0xC0) != 0x80) {
				return false;
			}
			code = (code << 6) | uint32_t(next & 0x3F);
		}
		// E0 80 80 decodes to 0, below 0x800, and ED A0 80 decodes to U+D800, a surrogate; both
		// are refused.
		if (continuations >= 2 && (code < smallest_code_point(continuations) || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)) {
			return false;
		}
		i += 1 + continuations;
	}
	return true;
}

bool append_utf8_sequence(std::string &r_bytes, char32_t p_character) {
	const uint32_t code = p_character;
	if (code < 0x80) {
		r_bytes += char(code);
	} else if (code < 0x800) {
		// U+00E9 gives 0xC0|3 = C3 and 0x80|0x29 = A9.
		r_bytes += char(0xC0 | (code >> 6));
		r_bytes += char(0x80 | (code & 0x3F));
	} else if (code >= 0xD800 && code <= 0xDFFF) {
		return false;
	} else if (code < 0x10000) {
		r_bytes += char(0xE0 | (code >> 12));
		r_bytes += char(0x80 | ((code >> 6) & 0x3F));
		r_bytes += char(0x80 | (code & 0x3F));
	} else if (code <= 0x10FFFF) {
		r_bytes += char(0xF0 | (code >> 18));
		r_bytes += char(0x80 | ((code >> 12) & 0x3F));
		r_bytes += char(0x80 | ((code >> 6) & 0x3F));
		r_bytes += char(0x80 | (code & 0x3F));
	} else {
		return false;
	}
	return true;
}

PackedByteArray to_byte_array(const std::string &p_bytes) {
	PackedByteArray bytes;
	bytes.resize(int64_t(p_bytes.size()));
	// The copy is skipped for an empty string, when there are no bytes to write.
	if (!p_bytes.empty()) {
		std::memcpy(bytes.ptrw(), p_bytes.data(), p_bytes.size());
	}
	return bytes;
}

} // namespace godot

#ifndef QUORL_UTF8_TEXT_H
#define QUORL_UTF8_TEXT_H

#include <godot_cpp/variant/packed_byte_array.hpp>

#include <string>

namespace godot {

// Whether the bytes are text as scripts are stored: valid UTF-8 (no overlong form, surrogate or code point above
// U+10FFFF, no sequence cut short) without a NUL byte. A leading byte order mark is valid UTF-8.
bool is_utf8_text(const PackedByteArray &p_bytes);

// Appends the UTF-8 bytes of a character from U+0080 on. A surrogate or a code point above U+10FFFF appends nothing and
// gives false: the engine's own conversion decides what such a character becomes.
bool append_utf8_sequence(std::string &r_bytes, char32_t p_character);

// Appends a character's UTF-8 bytes, as append_utf8_sequence does; inline, as long texts are mostly ASCII.
inline bool append_utf8(std::string &r_bytes, char32_t p_character) {
	if (p_character < 0x80) {
		r_bytes += char(p_character);
		return true;
	}
	return append_utf8_sequence(r_bytes, p_character);
}

// The bytes as a PackedByteArray.
PackedByteArray to_byte_array(const std::string &p_bytes);

} // namespace godot

#endif // QUORL_UTF8_TEXT_H

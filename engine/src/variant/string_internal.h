#ifndef GODOT_STANDIN_STRING_INTERNAL_H
#define GODOT_STANDIN_STRING_INTERNAL_H

#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/string.hpp>

#include <string>

namespace godot {
class Variant;
}

namespace godot::internal {

inline bool is_digit(char32_t c) {
	return c >= U'0' && c <= U'9';
}
int hex_value(char32_t c);

// UTF-8 with the engine's handling of bad input: invalid sequences become U+FFFD.
// r_faulty (when given) tells whether any fault was reported.
std::u32string decode_utf8(const uint8_t *p_bytes, size_t p_len, bool p_stop_at_nul, bool *r_faulty = nullptr);
std::string encode_utf8(const std::u32string &p_text);

// String::num: up to 14 significant digits (or p_decimals after the point), no exponent, trailing zeros dropped.
std::string format_num(double p_number, int p_decimals);
std::string format_scientific(double p_number);
bool is_valid_float(const std::u32string &p_text);
double to_float(const std::u32string &p_text);

int64_t compare(const std::u32string &p_a, const std::u32string &p_b, bool p_nocase);
int64_t natural_compare(const std::u32string &p_a, const std::u32string &p_b, bool p_nocase);
int64_t count(const String &p_self, const String &p_what, int64_t p_from, int64_t p_to, bool p_nocase);
bool wildcard_match(const std::u32string &p_pattern, const std::u32string &p_text, bool p_case_sensitive);

char32_t to_upper_char(char32_t c);
char32_t to_lower_char(char32_t c);
String capitalize(const String &p_text);
String to_snake_case(const String &p_text);
String dedent(const String &p_text);
String simplify_path(const String &p_path);

String uri_encode(const String &p_text);
String uri_decode(const String &p_text);
String c_escape(const String &p_text);
// Escapes only backslashes and double quotes (strings inside value texts keep their line breaks).
String c_escape_multiline(const String &p_text);
String c_unescape(const String &p_text);
String json_escape(const String &p_text);

String format_placeholders(const String &p_text, const Variant &p_values, const String &p_placeholder);
// GDScript's "%" operator; on a bad format the result is the error's text and r_error (when given) is set.
String format_percent(const String &p_format, const Variant &p_values, bool *r_error = nullptr);

String md5_text(const PackedByteArray &p_data);
String sha1_text(const PackedByteArray &p_data);
String sha256_text(const PackedByteArray &p_data);
PackedByteArray md5_buffer(const PackedByteArray &p_data);
PackedByteArray sha1_buffer(const PackedByteArray &p_data);
PackedByteArray sha256_buffer(const PackedByteArray &p_data);

} // namespace godot::internal

#endif // GODOT_STANDIN_STRING_INTERNAL_H

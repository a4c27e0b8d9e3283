/*
 * Declares the engine's String value type and the free functions around it. The class keeps its
 * code points behind a pointer to an internal::StringBuffer, read through _text and written
 * through _text_w. It offers constructors from each character-literal type, StringName and
 * NodePath, the text-processing API, and operators for comparison, joining and % formatting with
 * every Variant type. Free operators put a literal on the left, and itos, uitos, rtos and rtoss
 * turn numbers into text.
 */
#ifndef GODOT_STRING_HPP
#define GODOT_STRING_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/core/defs.hpp>
#include <godot_cpp/variant/char_string.hpp>

#include <string>

namespace godot {

// Declared ahead so the conversion, operator% and buffer signatures below can name these types.
class StringName;
class NodePath;
class Variant;
class PackedByteArray;
class PackedStringArray;
class PackedFloat64Array;
struct Vector2;
struct Vector2i;
struct Rect2;
struct Rect2i;
struct Vector3;
struct Vector3i;
struct Transform2D;
struct Vector4;
struct Vector4i;
struct Plane;
struct Quaternion;
struct AABB;
struct Basis;
struct Transform3D;
struct Projection;
struct Color;
class Callable;
class Signal;
class Dictionary;
class Array;
class Object;
class PackedInt32Array;
class PackedInt64Array;
class PackedFloat32Array;
class PackedVector2Array;
class PackedVector3Array;
class PackedColorArray;

namespace internal {
struct StringBuffer;
} // namespace internal

// Text as a sequence of Unicode code points (UTF-32), with the engine's String API. As in the engine,
// copies share one buffer and a String copies it on its first write while it is shared.
class String {
	// nullptr for the empty text.
	internal::StringBuffer *_buffer = nullptr;

	const std::u32string &_text() const;
	// The code points for writing, no longer shared with any other String.
	std::u32string &_text_w();
	void _release();

public:
	String();
	String(const String &p_from);
	String(String &&p_from);
	String(const char *p_from);
	String(const wchar_t *p_from);
	String(const char16_t *p_from);
	String(const char32_t *p_from);
	String(const StringName &p_from);
	String(const NodePath &p_from);
	~String();

	// The static utf8 and utf16 return a new String, while parse_utf8 and parse_utf16 are void
	// members acting on this one. All four take p_len, which is -1 by default.
	static String utf8(const char *p_from, int p_len = -1);
	void parse_utf8(const char *p_from, int p_len = -1);
	static String utf16(const char16_t *p_from, int p_len = -1);
	void parse_utf16(const char16_t *p_from, int p_len = -1);
	static String num_real(double p_num, bool p_trailing = true);
	static String num(double p_number, int64_t p_decimals = -1);
	static String num_int64(int64_t p_number, int64_t p_base = 10, bool p_capitalize_hex = false);
	static String num_uint64(int64_t p_number, int64_t p_base = 10, bool p_capitalize_hex = false);
	static String num_scientific(double p_number);
	static String chr(int64_t p_char);
	// Sets the size in characters plus the terminator.
	Error resize(int p_size);
	static String humanize_size(int64_t p_size);

	// These const overloads share names with the static builders above: String::utf8(bytes) builds
	// a String, while s.utf8() returns the text as a CharString.
	CharString utf8() const;
	CharString ascii() const;
	Char16String utf16() const;
	Char32String utf32() const;
	CharWideString wide_string() const;

	int64_t casecmp_to(const String &p_to) const;
	int64_t nocasecmp_to(const String &p_to) const;
	int64_t naturalnocasecmp_to(const String &p_to) const;
	int64_t naturalcasecmp_to(const String &p_to) const;
	int64_t length() const;
	String substr(int64_t p_from, int64_t p_len = -1) const;
	String get_slice(const String &p_delimiter, int64_t p_slice) const;
	String get_slicec(int64_t p_delimiter, int64_t p_slice) const;
	int64_t get_slice_count(const String &p_delimiter) const;
	int64_t find(const String &p_what, int64_t p_from = 0) const;
	int64_t count(const String &p_what, int64_t p_from = 0, int64_t p_to = 0) const;
	int64_t countn(const String &p_what, int64_t p_from = 0, int64_t p_to = 0) const;
	int64_t findn(const String &p_what, int64_t p_from = 0) const;
	int64_t rfind(const String &p_what, int64_t p_from = -1) const;
	int64_t rfindn(const String &p_what, int64_t p_from = -1) const;
	bool match(const String &p_expr) const;
	bool matchn(const String &p_expr) const;
	bool begins_with(const String &p_text) const;
	bool ends_with(const String &p_text) const;
	bool is_subsequence_of(const String &p_text) const;
	bool is_subsequence_ofn(const String &p_text) const;
	PackedStringArray bigrams() const;
	double similarity(const String &p_text) const;
	String format(const Variant &p_values, const String &p_placeholder = "{_}") const;
	String replace(const String &p_what, const String &p_forwhat) const;
	String replacen(const String &p_what, const String &p_forwhat) const;
	String repeat(int64_t p_count) const;
	String reverse() const;
	String insert(int64_t p_position, const String &p_what) const;
	String erase(int64_t p_position, int64_t p_chars = 1) const;
	String capitalize() const;
	String to_camel_case() const;
	String to_pascal_case() const;
	String to_snake_case() const;
	PackedStringArray split(const String &p_delimiter = String(), bool p_allow_empty = true, int64_t p_maxsplit = 0) const;
	PackedStringArray rsplit(const String &p_delimiter = String(), bool p_allow_empty = true, int64_t p_maxsplit = 0) const;
	PackedFloat64Array split_floats(const String &p_delimiter, bool p_allow_empty = true) const;
	String join(const PackedStringArray &p_parts) const;
	String to_upper() const;
	String to_lower() const;
	String left(int64_t p_length) const;
	String right(int64_t p_length) const;
	String strip_edges(bool p_left = true, bool p_right = true) const;
	String strip_escapes() const;
	String lstrip(const String &p_chars) const;
	String rstrip(const String &p_chars) const;
	String get_extension() const;
	String get_basename() const;
	String path_join(const String &p_file) const;
	int64_t unicode_at(int64_t p_at) const;
	String indent(const String &p_prefix) const;
	String dedent() const;
	int64_t hash() const;
	String md5_text() const;
	String sha1_text() const;
	String sha256_text() const;
	PackedByteArray md5_buffer() const;
	PackedByteArray sha1_buffer() const;
	PackedByteArray sha256_buffer() const;
	bool is_empty() const;
	bool contains(const String &p_what) const;
	bool is_absolute_path() const;
	bool is_relative_path() const;
	String simplify_path() const;
	String get_base_dir() const;
	String get_file() const;
	String xml_escape(bool p_escape_quotes = false) const;
	String xml_unescape() const;
	String uri_encode() const;
	String uri_decode() const;
	String c_escape() const;
	String c_unescape() const;
	String json_escape() const;
	String validate_node_name() const;
	String validate_filename() const;
	bool is_valid_identifier() const;
	bool is_valid_int() const;
	bool is_valid_float() const;
	bool is_valid_hex_number(bool p_with_prefix = false) const;
	bool is_valid_html_color() const;
	bool is_valid_ip_address() const;
	bool is_valid_filename() const;
	int64_t to_int() const;
	double to_float() const;
	int64_t hex_to_int() const;
	int64_t bin_to_int() const;
	String lpad(int64_t p_min_length, const String &p_character = " ") const;
	String rpad(int64_t p_min_length, const String &p_character = " ") const;
	String pad_decimals(int64_t p_digits) const;
	String pad_zeros(int64_t p_digits) const;
	String trim_prefix(const String &p_prefix) const;
	String trim_suffix(const String &p_suffix) const;
	PackedByteArray to_ascii_buffer() const;
	PackedByteArray to_utf8_buffer() const;
	PackedByteArray to_utf16_buffer() const;
	PackedByteArray to_utf32_buffer() const;
	PackedByteArray to_wchar_buffer() const;
	PackedByteArray hex_decode() const;

	const char32_t *ptr() const;
	char32_t *ptrw();
	const char32_t &operator[](int p_index) const;
	char32_t &operator[](int p_index);

	String &operator=(const String &p_other);
	String &operator=(String &&p_other);
	String &operator=(const char *p_str);
	String &operator=(const wchar_t *p_str);
	String &operator=(const char16_t *p_str);
	String &operator=(const char32_t *p_str);

	bool operator==(const char *p_str) const;
	bool operator==(const wchar_t *p_str) const;
	bool operator==(const char16_t *p_str) const;
	bool operator==(const char32_t *p_str) const;
	bool operator!=(const char *p_str) const;
	bool operator!=(const wchar_t *p_str) const;
	bool operator!=(const char16_t *p_str) const;
	bool operator!=(const char32_t *p_str) const;

	// The literal overloads are not const (as in the bindings); a const String
	// joined with a literal must spell String("...") on the right.
	String operator+(const char *p_str);
	String operator+(const wchar_t *p_str);
	String operator+(const char16_t *p_str);
	String operator+(const char32_t *p_str);
	String operator+(char32_t p_char);

	String &operator+=(const String &p_str);
	String &operator+=(char32_t p_char);
	String &operator+=(const char *p_str);
	String &operator+=(const wchar_t *p_str);
	String &operator+=(const char32_t *p_str);

	bool operator==(const Variant &p_other) const;
	bool operator!=(const Variant &p_other) const;
	bool operator==(const String &p_other) const;
	bool operator!=(const String &p_other) const;
	bool operator<(const String &p_other) const;
	bool operator<=(const String &p_other) const;
	bool operator>(const String &p_other) const;
	bool operator>=(const String &p_other) const;
	// Unlike the literal overloads above, joining two Strings works on a const left side.
	String operator+(const String &p_other) const;
	bool operator==(const StringName &p_other) const;
	bool operator!=(const StringName &p_other) const;
	String operator+(const StringName &p_other) const;
	String operator%(const Variant &p_other) const;
	// Typed forms of % as the bindings declare them (so that an int literal on the right is ambiguous, as there).
	String operator%(bool p_other) const;
	String operator%(int64_t p_other) const;
	String operator%(double p_other) const;
	String operator%(Object *p_other) const;
	String operator%(const String &p_other) const;
	String operator%(const Vector2 &p_other) const;
	String operator%(const Vector2i &p_other) const;
	String operator%(const Rect2 &p_other) const;
	String operator%(const Rect2i &p_other) const;
	String operator%(const Vector3 &p_other) const;
	String operator%(const Vector3i &p_other) const;
	String operator%(const Transform2D &p_other) const;
	String operator%(const Vector4 &p_other) const;
	String operator%(const Vector4i &p_other) const;
	String operator%(const Plane &p_other) const;
	String operator%(const Quaternion &p_other) const;
	String operator%(const AABB &p_other) const;
	String operator%(const Basis &p_other) const;
	String operator%(const Transform3D &p_other) const;
	String operator%(const Projection &p_other) const;
	String operator%(const Color &p_other) const;
	String operator%(const StringName &p_other) const;
	String operator%(const NodePath &p_other) const;
	String operator%(const Callable &p_other) const;
	String operator%(const Signal &p_other) const;
	String operator%(const Dictionary &p_other) const;
	String operator%(const Array &p_other) const;
	String operator%(const PackedByteArray &p_other) const;
	String operator%(const PackedInt32Array &p_other) const;
	String operator%(const PackedInt64Array &p_other) const;
	String operator%(const PackedFloat32Array &p_other) const;
	String operator%(const PackedFloat64Array &p_other) const;
	String operator%(const PackedStringArray &p_other) const;
	String operator%(const PackedVector2Array &p_other) const;
	String operator%(const PackedVector3Array &p_other) const;
	String operator%(const PackedColorArray &p_other) const;

	// Stand-in internals: direct access to the code points.
	const std::u32string &_get_std() const { return _text(); }
	// Explicit, so a std::u32string becomes a String only when written out. _get_std above returns
	// the same code points through _text, and std::hash<String> hashes that view.
	explicit String(std::u32string p_data);
};

// Puts the literal or character on the left, so "a" + s and U'x' + s both build a String.
String operator+(const char *p_chr, const String &p_str);
String operator+(const wchar_t *p_chr, const String &p_str);
String operator+(const char16_t *p_chr, const String &p_str);
String operator+(const char32_t *p_chr, const String &p_str);
String operator+(char32_t p_char, const String &p_str);

// Lets a literal on the left compare with a String.
bool operator==(const char *p_chr, const String &p_str);
bool operator==(const wchar_t *p_chr, const String &p_str);
bool operator==(const char16_t *p_chr, const String &p_str);
bool operator==(const char32_t *p_chr, const String &p_str);
bool operator!=(const char *p_chr, const String &p_str);
bool operator!=(const wchar_t *p_chr, const String &p_str);
bool operator!=(const char16_t *p_chr, const String &p_str);
bool operator!=(const char32_t *p_chr, const String &p_str);

// itos and uitos take signed and unsigned 64-bit integers; rtos and rtoss take a double.
String itos(int64_t p_val);
String uitos(uint64_t p_val);
String rtos(double p_val);
String rtoss(double p_val);

} // namespace godot

#endif // GODOT_STRING_HPP

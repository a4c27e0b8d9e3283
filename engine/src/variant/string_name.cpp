/*
 * StringName holds a pointer into a process-wide set of interned UTF-32 texts, so equal texts
 * share one stored copy and copying a name copies only that pointer. The constructors turn each
 * input into a String, take its text and intern it. The empty text is kept as a null pointer.
 * Comparison, hashing and nearly every text method go through _to_string, which builds a String
 * from the interned text and hands the call to String's method of the same name.
 */
#include <godot_cpp/variant/string_name.hpp>

#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/packed_float64_array.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/variant.hpp>

#include "variant/variant_ops.h"

#include <mutex>
#include <unordered_set>

namespace godot {

namespace {

// Interned names live for the whole process, so pointers to them stay valid.
const std::u32string *intern(const std::u32string &p_text) {
	// Empty text gives nullptr instead of a table entry, so a name built from "" holds a null
	// pointer, and every method here must treat null as the empty name.
	if (p_text.empty()) {
		return nullptr;
	}
	// A function-local static is created on first use, so the first caller from any translation
	// unit gets a ready mutex.
	static std::mutex mutex;
	// The table is allocated with new and never deleted, so the interned texts outlive the end of
	// main and every pointer handed out stays readable even while other static objects are being
	// destroyed at exit.
	static std::unordered_set<std::u32string> *table = new std::unordered_set<std::u32string>();
	// The lock makes the lookup and insertion one step when several threads intern at once.
	// std::unordered_set keeps element addresses stable across rehashing, so earlier pointers
	// survive later inserts.
	std::lock_guard<std::mutex> lock(mutex);
	// insert returns the existing element when the text is already present. Two StringName("abc")
	// therefore receive the same address and never store the text twice.
	return &*table->insert(p_text).first;
}

} // namespace

StringName::StringName() {}
// Copying shares the interned pointer without any count, which is why the destructor below has
// nothing to release.
StringName::StringName(const StringName &p_from) :
		_name(p_from._name) {}
StringName::StringName(const String &p_from) :
		_name(intern(p_from._get_std())) {}
// The text is interned the same way whatever p_static holds.
StringName::StringName(const char *p_from, bool p_static) :
		_name(intern(String(p_from)._get_std())) {}
StringName::StringName(const wchar_t *p_from) :
		_name(intern(String(p_from)._get_std())) {}
StringName::StringName(const char16_t *p_from) :
		_name(intern(String(p_from)._get_std())) {}
StringName::StringName(const char32_t *p_from) :
		_name(intern(String(p_from)._get_std())) {}
// _name points into the interned table and is not owned, so nothing is freed here.
StringName::~StringName() {}

// Assignment only redirects the pointer; the old and new names both stay interned.
StringName &StringName::operator=(const StringName &p_other) {
	_name = p_other._name;
	return *this;
}

// A null name yields an empty String. Otherwise a fresh String copy of the interned text is built,
// and each delegating method below pays for this copy on every call.
String StringName::_to_string() const {
	return _name ? String(*_name) : String();
}

// Equality with a String compares the text itself. "abc" matches String("abc") even though only
// the name side is interned.
bool StringName::operator==(const String &p_other) const {
	return _to_string() == p_other;
}
bool StringName::operator!=(const String &p_other) const {
	return !(*this == p_other);
}
// Wrapping this name in a Variant lets variant_equal decide how it compares with p_other's type,
// so StringName against String or other types follows the same rules as Variant comparisons.
bool StringName::operator==(const Variant &p_other) const {
	return internal::variant_equal(Variant(*this), p_other);
}
bool StringName::operator!=(const Variant &p_other) const {
	return !(*this == p_other);
}
// Ordering compares texts, not pointer addresses. Sorted names therefore come out in String's text
// order, whatever order they were interned in.
bool StringName::operator<(const StringName &p_other) const {
	return _to_string() < p_other._to_string();
}
bool StringName::operator<=(const StringName &p_other) const {
	return _to_string() <= p_other._to_string();
}
bool StringName::operator>(const StringName &p_other) const {
	return _to_string() > p_other._to_string();
}
bool StringName::operator>=(const StringName &p_other) const {
	return _to_string() >= p_other._to_string();
}
// Concatenation always produces a plain String. The result is not interned until it is turned back
// into a StringName.
String StringName::operator+(const String &p_other) const {
	return _to_string() + p_other;
}
String StringName::operator+(const StringName &p_other) const {
	return _to_string() + p_other._to_string();
}
// Every typed % overload below wraps its argument in a Variant and comes back here, so all of them
// format through String's % on this name's text.
String StringName::operator%(const Variant &p_other) const {
	return _to_string() % p_other;
}

String StringName::operator%(bool p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(int64_t p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(double p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(Object *p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const String &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Vector2 &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Vector2i &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Rect2 &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Rect2i &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Vector3 &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Vector3i &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Transform2D &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Vector4 &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Vector4i &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Plane &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Quaternion &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const AABB &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Basis &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Transform3D &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Projection &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Color &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const StringName &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const NodePath &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Callable &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Signal &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Dictionary &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const Array &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const PackedByteArray &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const PackedInt32Array &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const PackedInt64Array &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const PackedFloat32Array &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const PackedFloat64Array &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const PackedStringArray &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const PackedVector2Array &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const PackedVector3Array &p_other) const {
	return *this % Variant(p_other);
}

String StringName::operator%(const PackedColorArray &p_other) const {
	return *this % Variant(p_other);
}

// The length counts UTF-32 code points without building a String. "abc" gives 3, and a null name
// gives 0.
int64_t StringName::length() const {
	return _name ? int64_t(_name->size()) : 0;
}

// The hash comes from the text, not the pointer, so it equals the hash String gives for the same
// text.
int64_t StringName::hash() const {
	return _to_string().hash();
}

// begins_with reads the interned text directly instead of going through _to_string, so no copy is
// made.
bool StringName::begins_with(const String &p_text) const {
	const std::u32string &prefix = p_text._get_std();
	// A null name is the empty text, which starts only with the empty prefix.
	if (_name == nullptr) {
		return prefix.empty();
	}
	// The size check keeps compare inside the name. For name "node_a" and prefix "node", 6 >= 4
	// holds, and the first 4 characters compare equal, so the result is true.
	return _name->size() >= prefix.size() && _name->compare(0, prefix.size(), prefix) == 0;
}

bool StringName::ends_with(const String &p_text) const {
	return _to_string().ends_with(p_text);
}

// The UTF-8 bytes are produced from the temporary String, and the CharString result owns its own
// buffer.
CharString StringName::utf8() const {
	return _to_string().utf8();
}

int64_t StringName::casecmp_to(const String &p_to) const {
	return _to_string().casecmp_to(p_to);
}

int64_t StringName::nocasecmp_to(const String &p_to) const {
	return _to_string().nocasecmp_to(p_to);
}

int64_t StringName::naturalnocasecmp_to(const String &p_to) const {
	return _to_string().naturalnocasecmp_to(p_to);
}

int64_t StringName::naturalcasecmp_to(const String &p_to) const {
	return _to_string().naturalcasecmp_to(p_to);
}

// Methods that seem to change the text return a new String; the interned name itself is never
// altered.
String StringName::substr(int64_t p_from, int64_t p_len) const {
	return _to_string().substr(p_from, p_len);
}

String StringName::get_slice(const String &p_delimiter, int64_t p_slice) const {
	return _to_string().get_slice(p_delimiter, p_slice);
}

String StringName::get_slicec(int64_t p_delimiter, int64_t p_slice) const {
	return _to_string().get_slicec(p_delimiter, p_slice);
}

int64_t StringName::get_slice_count(const String &p_delimiter) const {
	return _to_string().get_slice_count(p_delimiter);
}

int64_t StringName::find(const String &p_what, int64_t p_from) const {
	return _to_string().find(p_what, p_from);
}

int64_t StringName::count(const String &p_what, int64_t p_from, int64_t p_to) const {
	return _to_string().count(p_what, p_from, p_to);
}

int64_t StringName::countn(const String &p_what, int64_t p_from, int64_t p_to) const {
	return _to_string().countn(p_what, p_from, p_to);
}

int64_t StringName::findn(const String &p_what, int64_t p_from) const {
	return _to_string().findn(p_what, p_from);
}

int64_t StringName::rfind(const String &p_what, int64_t p_from) const {
	return _to_string().rfind(p_what, p_from);
}

int64_t StringName::rfindn(const String &p_what, int64_t p_from) const {
	return _to_string().rfindn(p_what, p_from);
}

bool StringName::match(const String &p_expr) const {
	return _to_string().match(p_expr);
}

bool StringName::matchn(const String &p_expr) const {
	return _to_string().matchn(p_expr);
}

bool StringName::is_subsequence_of(const String &p_text) const {
	return _to_string().is_subsequence_of(p_text);
}

bool StringName::is_subsequence_ofn(const String &p_text) const {
	return _to_string().is_subsequence_ofn(p_text);
}

PackedStringArray StringName::bigrams() const {
	return _to_string().bigrams();
}

double StringName::similarity(const String &p_text) const {
	return _to_string().similarity(p_text);
}

// Placeholder formatting runs on the name's text, with the same value and placeholder rules as
// String::format.
String StringName::format(const Variant &p_values, const String &p_placeholder) const {
	return _to_string().format(p_values, p_placeholder);
}

String StringName::replace(const String &p_what, const String &p_forwhat) const {
	return _to_string().replace(p_what, p_forwhat);
}

String StringName::replacen(const String &p_what, const String &p_forwhat) const {
	return _to_string().replacen(p_what, p_forwhat);
}

String StringName::repeat(int64_t p_count) const {
	return _to_string().repeat(p_count);
}

String StringName::reverse() const {
	return _to_string().reverse();
}

String StringName::insert(int64_t p_position, const String &p_what) const {
	return _to_string().insert(p_position, p_what);
}

String StringName::erase(int64_t p_position, int64_t p_chars) const {
	return _to_string().erase(p_position, p_chars);
}

String StringName::capitalize() const {
	return _to_string().capitalize();
}

String StringName::to_camel_case() const {
	return _to_string().to_camel_case();
}

String StringName::to_pascal_case() const {
	return _to_string().to_pascal_case();
}

String StringName::to_snake_case() const {
	return _to_string().to_snake_case();
}

PackedStringArray StringName::split(const String &p_delimiter, bool p_allow_empty, int64_t p_maxsplit) const {
	return _to_string().split(p_delimiter, p_allow_empty, p_maxsplit);
}

PackedStringArray StringName::rsplit(const String &p_delimiter, bool p_allow_empty, int64_t p_maxsplit) const {
	return _to_string().rsplit(p_delimiter, p_allow_empty, p_maxsplit);
}

PackedFloat64Array StringName::split_floats(const String &p_delimiter, bool p_allow_empty) const {
	return _to_string().split_floats(p_delimiter, p_allow_empty);
}

String StringName::join(const PackedStringArray &p_parts) const {
	return _to_string().join(p_parts);
}

String StringName::to_upper() const {
	return _to_string().to_upper();
}

String StringName::to_lower() const {
	return _to_string().to_lower();
}

String StringName::left(int64_t p_length) const {
	return _to_string().left(p_length);
}

String StringName::right(int64_t p_length) const {
	return _to_string().right(p_length);
}

String StringName::strip_edges(bool p_left, bool p_right) const {
	return _to_string().strip_edges(p_left, p_right);
}

String StringName::strip_escapes() const {
	return _to_string().strip_escapes();
}

String StringName::lstrip(const String &p_chars) const {
	return _to_string().lstrip(p_chars);
}

String StringName::rstrip(const String &p_chars) const {
	return _to_string().rstrip(p_chars);
}

String StringName::get_extension() const {
	return _to_string().get_extension();
}

String StringName::get_basename() const {
	return _to_string().get_basename();
}

String StringName::path_join(const String &p_file) const {
	return _to_string().path_join(p_file);
}

int64_t StringName::unicode_at(int64_t p_at) const {
	return _to_string().unicode_at(p_at);
}

String StringName::indent(const String &p_prefix) const {
	return _to_string().indent(p_prefix);
}

String StringName::dedent() const {
	return _to_string().dedent();
}

// The digests hash the text as String encodes it, so a name and a String with equal text give
// equal digests.
String StringName::md5_text() const {
	return _to_string().md5_text();
}

String StringName::sha1_text() const {
	return _to_string().sha1_text();
}

String StringName::sha256_text() const {
	return _to_string().sha256_text();
}

PackedByteArray StringName::md5_buffer() const {
	return _to_string().md5_buffer();
}

PackedByteArray StringName::sha1_buffer() const {
	return _to_string().sha1_buffer();
}

PackedByteArray StringName::sha256_buffer() const {
	return _to_string().sha256_buffer();
}

bool StringName::contains(const String &p_what) const {
	return _to_string().contains(p_what);
}

bool StringName::is_absolute_path() const {
	return _to_string().is_absolute_path();
}

bool StringName::is_relative_path() const {
	return _to_string().is_relative_path();
}

String StringName::simplify_path() const {
	return _to_string().simplify_path();
}

String StringName::get_base_dir() const {
	return _to_string().get_base_dir();
}

String StringName::get_file() const {
	return _to_string().get_file();
}

String StringName::xml_escape(bool p_escape_quotes) const {
	return _to_string().xml_escape(p_escape_quotes);
}

String StringName::xml_unescape() const {
	return _to_string().xml_unescape();
}

String StringName::uri_encode() const {
	return _to_string().uri_encode();
}

String StringName::uri_decode() const {
	return _to_string().uri_decode();
}

String StringName::c_escape() const {
	return _to_string().c_escape();
}

String StringName::c_unescape() const {
	return _to_string().c_unescape();
}

String StringName::json_escape() const {
	return _to_string().json_escape();
}

String StringName::validate_node_name() const {
	return _to_string().validate_node_name();
}

String StringName::validate_filename() const {
	return _to_string().validate_filename();
}

bool StringName::is_valid_identifier() const {
	return _to_string().is_valid_identifier();
}

bool StringName::is_valid_int() const {
	return _to_string().is_valid_int();
}

bool StringName::is_valid_float() const {
	return _to_string().is_valid_float();
}

bool StringName::is_valid_hex_number(bool p_with_prefix) const {
	return _to_string().is_valid_hex_number(p_with_prefix);
}

bool StringName::is_valid_html_color() const {
	return _to_string().is_valid_html_color();
}

bool StringName::is_valid_ip_address() const {
	return _to_string().is_valid_ip_address();
}

bool StringName::is_valid_filename() const {
	return _to_string().is_valid_filename();
}

// Number parsing uses String's rules, and a null name parses like the empty String.
int64_t StringName::to_int() const {
	return _to_string().to_int();
}

double StringName::to_float() const {
	return _to_string().to_float();
}

int64_t StringName::hex_to_int() const {
	return _to_string().hex_to_int();
}

int64_t StringName::bin_to_int() const {
	return _to_string().bin_to_int();
}

String StringName::lpad(int64_t p_min_length, const String &p_character) const {
	return _to_string().lpad(p_min_length, p_character);
}

String StringName::rpad(int64_t p_min_length, const String &p_character) const {
	return _to_string().rpad(p_min_length, p_character);
}

String StringName::pad_decimals(int64_t p_digits) const {
	return _to_string().pad_decimals(p_digits);
}

String StringName::pad_zeros(int64_t p_digits) const {
	return _to_string().pad_zeros(p_digits);
}

String StringName::trim_prefix(const String &p_prefix) const {
	return _to_string().trim_prefix(p_prefix);
}

String StringName::trim_suffix(const String &p_suffix) const {
	return _to_string().trim_suffix(p_suffix);
}

PackedByteArray StringName::to_ascii_buffer() const {
	return _to_string().to_ascii_buffer();
}

PackedByteArray StringName::to_utf8_buffer() const {
	return _to_string().to_utf8_buffer();
}

PackedByteArray StringName::to_utf16_buffer() const {
	return _to_string().to_utf16_buffer();
}

PackedByteArray StringName::to_utf32_buffer() const {
	return _to_string().to_utf32_buffer();
}

PackedByteArray StringName::to_wchar_buffer() const {
	return _to_string().to_wchar_buffer();
}

// Hex decoding reads the name's characters as hexadecimal digit pairs, as String::hex_decode does.
PackedByteArray StringName::hex_decode() const {
	return _to_string().hex_decode();
}

} // namespace godot

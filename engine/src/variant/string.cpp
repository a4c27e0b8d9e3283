/*
 * String keeps its code points in a reference-counted StringBuffer shared between copies. Reads go
 * through _text(), which returns a static empty string when there is no buffer. Every change in
 * place goes through _text_w(), which first gives this String a buffer of its own (copy on write).
 * Around that core are the Latin-1, UTF-8, UTF-16 and UTF-32 converters, number formatting and
 * parsing, comparison, search, splitting, case and path helpers, and escapes. Heavier work such as
 * float parsing, natural comparison, wildcard matching and digests is passed to internal helpers
 * that take the raw text.
 */
#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/variant/node_path.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/packed_float64_array.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/string_name.hpp>
#include <godot_cpp/variant/variant.hpp>

#include "variant/string_internal.h"
#include "variant/variant_ops.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace godot {

using internal::is_digit;

// ---------------------------------------------------------------- shared buffer

namespace internal {
// The code points of every String that shares them; the last one to let go frees it.
struct StringBuffer {
	// Starts at 1 for the String that creates the buffer; each copy adds one, and _release
	// subtracts one.
	std::atomic<uint32_t> holders{ 1 };
	std::u32string text;

	explicit StringBuffer(std::u32string p_text) :
			text(std::move(p_text)) {}
};
} // namespace internal

const std::u32string &String::_text() const {
	static const std::u32string empty;
	return _buffer != nullptr ? _buffer->text : empty;
}

std::u32string &String::_text_w() {
	// With no buffer yet, a fresh one is allocated. With a shared buffer, the text is copied into
	// a private buffer and the shared one is released, so writes never show through other copies.
	// A buffer held only by this String is written in place.
	if (_buffer == nullptr) {
		_buffer = new internal::StringBuffer(std::u32string());
	} else if (_buffer->holders.load(std::memory_order_acquire) != 1) {
		internal::StringBuffer *own = new internal::StringBuffer(_buffer->text);
		_release();
		_buffer = own;
	}
	return _buffer->text;
}

void String::_release() {
	// fetch_sub returns the count before the decrement, so 1 means this String was the last
	// holder. acq_rel orders the other holders' earlier accesses before the delete.
	if (_buffer != nullptr && _buffer->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
		delete _buffer;
	}
	// Cleared in every case, so a released String reads as empty.
	_buffer = nullptr;
}

// ---------------------------------------------------------------- construction

String::String() {}
String::String(const String &p_from) :
		_buffer(p_from._buffer) {
	if (_buffer != nullptr) {
		// A relaxed increment is enough: the source already holds a reference, so the buffer
		// cannot be freed in the meantime.
		_buffer->holders.fetch_add(1, std::memory_order_relaxed);
	}
}
String::String(String &&p_from) :
		_buffer(p_from._buffer) {
	// The source gives up its buffer and reads as empty afterwards; no count changes.
	p_from._buffer = nullptr;
}
String::String(std::u32string p_data) :
		_buffer(p_data.empty() ? nullptr : new internal::StringBuffer(std::move(p_data))) {}

String::String(const char *p_from) {
	// Narrow literals are taken as Latin-1, as the engine does for char strings.
	if (p_from == nullptr || *p_from == '\0') {
		return;
	}
	// Each byte becomes the code point of the same value, so "\xE9" gives U+00E9 rather than a
	// UTF-8 decoding result.
	const unsigned char *begin = reinterpret_cast<const unsigned char *>(p_from);
	_text_w().assign(begin, begin + std::strlen(p_from));
}

// Each wchar_t is widened as it is, with no surrogate pairing.
String::String(const wchar_t *p_from) {
	if (p_from == nullptr || *p_from == L'\0') {
		return;
	}
	std::u32string &text = _text_w();
	for (const wchar_t *c = p_from; *c; c++) {
		text.push_back(char32_t(*c));
	}
}

String::String(const char16_t *p_from) {
	if (p_from == nullptr) {
		return;
	}
	// Goes through the UTF-16 decoder so that surrogate pairs are joined.
	parse_utf16(p_from);
}

String::String(const char32_t *p_from) :
		String(p_from == nullptr ? std::u32string() : std::u32string(p_from)) {}

String::String(const StringName &p_from) :
		String(p_from._to_string()) {}

String::String(const NodePath &p_from) :
		String(p_from._to_string()) {}

String::~String() {
	_release();
}

String &String::operator=(const String &p_other) {
	// Assigning from a String that shares the same buffer, including self-assignment, does
	// nothing. Otherwise a temporary copy takes the new buffer and is swapped in, and the
	// temporary's destructor releases the old one.
	if (_buffer != p_other._buffer) {
		String held(p_other);
		std::swap(_buffer, held._buffer);
	}
	return *this;
}
String &String::operator=(String &&p_other) {
	// Releases this buffer first, then takes the other's; p_other ends with no buffer.
	if (this != &p_other) {
		_release();
		std::swap(_buffer, p_other._buffer);
	}
	return *this;
}
String &String::operator=(const char *p_str) {
	*this = String(p_str);
	return *this;
}
String &String::operator=(const wchar_t *p_str) {
	*this = String(p_str);
	return *this;
}
String &String::operator=(const char16_t *p_str) {
	*this = String(p_str);
	return *this;
}
String &String::operator=(const char32_t *p_str) {
	*this = String(p_str);
	return *this;
}

// ---------------------------------------------------------------- encodings

String String::utf8(const char *p_from, int p_len) {
	String s;
	s.parse_utf8(p_from, p_len);
	return s;
}

void String::parse_utf8(const char *p_from, int p_len) {
	// A null pointer empties the string.
	if (p_from == nullptr) {
		_release();
		return;
	}
	// A negative p_len means the text runs up to its first 0 byte.
	size_t len = p_len < 0 ? strlen(p_from) : size_t(p_len);
	*this = String(internal::decode_utf8(reinterpret_cast<const uint8_t *>(p_from), len, true));
}

String String::utf16(const char16_t *p_from, int p_len) {
	String s;
	s.parse_utf16(p_from, p_len);
	return s;
}

void String::parse_utf16(const char16_t *p_from, int p_len) {
	if (p_from == nullptr) {
		_release();
		return;
	}
	size_t len = 0;
	if (p_len < 0) {
		while (p_from[len]) {
			len++;
		}
	} else {
		len = size_t(p_len);
	}
	std::u32string text;
	for (size_t i = 0; i < len; i++) {
		char32_t c = p_from[i];
		// A lead unit followed by a trail unit joins into one code point; a lone surrogate of
		// either kind is kept as its own value. D83D DE00 gives 0x1F600.
		if (c >= 0xD800 && c <= 0xDBFF && i + 1 < len && p_from[i + 1] >= 0xDC00 && p_from[i + 1] <= 0xDFFF) {
			c = 0x10000 + ((c - 0xD800) << 10) + (p_from[i + 1] - 0xDC00);
			i++;
		}
		text.push_back(c);
	}
	*this = String(std::move(text));
}

CharString String::utf8() const {
	return CharString(internal::encode_utf8(_text()));
}

CharString String::ascii() const {
	std::string out;
	out.reserve(_text().size());
	for (char32_t c : _text()) {
		// Code points above 0xFF become '?', so the output stays one byte per character.
		out.push_back(c <= 0xFF ? char(c) : '?');
	}
	return CharString(out);
}

Char16String String::utf16() const {
	std::u16string out;
	for (char32_t c : _text()) {
		// Code points from 0x10000 upward split into a surrogate pair: 0x1F600 gives 0xD83D,
		// 0xDE00. Smaller code points are written as one unit.
		if (c >= 0x10000) {
			c -= 0x10000;
			out.push_back(char16_t(0xD800 + (c >> 10)));
			out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
		} else {
			out.push_back(char16_t(c));
		}
	}
	return Char16String(out);
}

Char32String String::utf32() const {
	return Char32String(_text());
}

CharWideString String::wide_string() const {
	// Each code point becomes one wchar_t; no surrogate pairs are built.
	std::wstring out(_text().begin(), _text().end());
	return CharWideString(out);
}

PackedByteArray String::to_ascii_buffer() const {
	CharString a = ascii();
	return PackedByteArray(std::vector<uint8_t>(a.get_data(), a.get_data() + a.length()));
}

PackedByteArray String::to_utf8_buffer() const {
	std::string u = internal::encode_utf8(_text());
	return PackedByteArray(std::vector<uint8_t>(u.begin(), u.end()));
}

PackedByteArray String::to_utf16_buffer() const {
	Char16String u = utf16();
	const uint8_t *b = reinterpret_cast<const uint8_t *>(u.get_data());
	// Two bytes per UTF-16 unit, in host byte order.
	return PackedByteArray(std::vector<uint8_t>(b, b + u.length() * 2));
}

PackedByteArray String::to_utf32_buffer() const {
	const uint8_t *b = reinterpret_cast<const uint8_t *>(_text().data());
	// Four bytes per code point, taken straight from the stored text.
	return PackedByteArray(std::vector<uint8_t>(b, b + _text().size() * 4));
}

PackedByteArray String::to_wchar_buffer() const {
	return to_utf32_buffer();
}

PackedByteArray String::hex_decode() const {
	std::vector<uint8_t> out;
	// An odd length or any non-hex character gives an empty array, never a partial one. "0aff"
	// gives 10, 255, while "0aFg" gives nothing.
	if (_text().size() % 2 != 0) {
		return PackedByteArray();
	}
	for (size_t i = 0; i + 1 < _text().size(); i += 2) {
		int hi = internal::hex_value(_text()[i]);
		int lo = internal::hex_value(_text()[i + 1]);
		if (hi < 0 || lo < 0) {
			return PackedByteArray();
		}
		out.push_back(uint8_t(hi * 16 + lo));
	}
	return PackedByteArray(out);
}

// ---------------------------------------------------------------- numbers

String String::num_real(double p_num, bool p_trailing) {
	// Integral values print without decimals; others with 6 significant digits (real_t is float).
	if (std::fabs(p_num) < 9223372036854775808.0 && p_num == double(int64_t(p_num))) {
		String s = num_int64(int64_t(p_num));
		// p_trailing adds ".0" to integral values, so 3.0 prints as "3.0" instead of "3".
		return p_trailing ? s + String(".0") : s;
	}
	// Decimals drop by one per power of ten above 10, so 123.456 uses 6 - 2 = 4 decimals.
	int64_t decimals = 6;
	double abs_num = std::fabs(p_num);
	if (abs_num > 10 && !std::isinf(abs_num)) {
		decimals -= int64_t(std::floor(std::log10(abs_num)));
	}
	return num(p_num, decimals);
}

String String::num(double p_number, int64_t p_decimals) {
	return String::utf8(internal::format_num(p_number, int(p_decimals)).c_str());
}

String String::num_int64(int64_t p_number, int64_t p_base, bool p_capitalize_hex) {
	bool negative = p_number < 0;
	// Negates in unsigned arithmetic, so INT64_MIN becomes 2^63 without signed overflow.
	uint64_t n = negative ? (~uint64_t(p_number) + 1) : uint64_t(p_number);
	String s = num_uint64(n, p_base, p_capitalize_hex);
	if (negative) {
		s = String("-") + s;
	}
	return s;
}

String String::num_uint64(int64_t p_number_signed, int64_t p_base, bool p_capitalize_hex) {
	uint64_t p_number = uint64_t(p_number_signed);
	// Bases outside 2 to 36 fall back to 10.
	if (p_base < 2 || p_base > 36) {
		p_base = 10;
	}
	std::u32string out;
	// Digits come out least significant first and are reversed at the end; the do-while gives "0"
	// for zero. 255 in base 16 gives "ff", or "FF" with p_capitalize_hex.
	do {
		int d = int(p_number % uint64_t(p_base));
		out.push_back(d < 10 ? char32_t('0' + d) : char32_t((p_capitalize_hex ? 'A' : 'a') + d - 10));
		p_number /= uint64_t(p_base);
	} while (p_number != 0);
	std::reverse(out.begin(), out.end());
	return String(out);
}

String String::num_scientific(double p_number) {
	return String::utf8(internal::format_scientific(p_number).c_str());
}

Error String::resize(int p_size) {
	ERR_FAIL_COND_V(p_size < 0, ERR_INVALID_PARAMETER);
	// p_size counts a terminating character, so the text keeps p_size - 1 code points: resize(4)
	// leaves 3, and both 0 and 1 give empty text.
	_text_w().resize(p_size > 0 ? size_t(p_size - 1) : 0);
	return OK;
}

String String::chr(int64_t p_char) {
	return String(std::u32string(1, char32_t(p_char)));
}

String String::humanize_size(int64_t p_size) {
	// Binary units; a size is shown in a unit once it exceeds 1024 of the one below.
	static const char *units[] = { "B", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB" };
	uint64_t size = uint64_t(p_size);
	int magnitude = 0;
	uint64_t div = 1;
	// Stops when the size no longer exceeds 1024 of the current unit, or at EiB. For 1536 bytes,
	// 1536 > 1024 selects KiB with div = 1024, and 1536 > 1048576 is false, so the loop ends
	// there.
	while (size > div * 1024 && magnitude < 6) {
		div *= 1024;
		magnitude++;
	}
	if (magnitude == 0) {
		return num_uint64(int64_t(size)) + String(" B");
	}
	uint64_t whole = size / div;
	// Larger whole parts get fewer decimals: under 100 shows 2, under 1024 shows 1. For 1536 bytes
	// the whole part is 1, so 1.5 becomes "1.50 KiB".
	int digits = whole < 100 ? 2 : (whole < 1024 ? 1 : 0);
	return num(double(size) / double(div)).pad_decimals(digits) + String(" ") + String(units[magnitude]);
}

bool String::is_valid_int() const {
	int64_t len = length();
	if (len == 0) {
		return false;
	}
	int64_t from = 0;
	// A lone '+' or '-' is not skipped, so it fails as a non-digit. A sign followed by digits is
	// accepted.
	if (len != 1 && (_text()[0] == U'+' || _text()[0] == U'-')) {
		from++;
	}
	for (int64_t i = from; i < len; i++) {
		if (!is_digit(_text()[i])) {
			return false;
		}
	}
	return true;
}

bool String::is_valid_float() const {
	return internal::is_valid_float(_text());
}

bool String::is_valid_hex_number(bool p_with_prefix) const {
	int64_t len = length();
	if (len == 0) {
		return false;
	}
	int64_t from = 0;
	if (len != 1 && (_text()[0] == U'+' || _text()[0] == U'-')) {
		from++;
	}
	if (p_with_prefix) {
		// With a prefix, the text must read "0x" after any sign, with a lowercase x only; "-0x1F"
		// passes.
		if (len < 3 || _text()[from] != U'0' || _text()[from + 1] != U'x') {
			return false;
		}
		from += 2;
	}
	// A sign or prefix with no digits after it fails.
	if (from >= len) {
		return false;
	}
	for (int64_t i = from; i < len; i++) {
		if (internal::hex_value(_text()[i]) < 0) {
			return false;
		}
	}
	return true;
}

bool String::is_valid_identifier() const {
	if (_text().empty()) {
		return false;
	}
	for (size_t i = 0; i < _text().size(); i++) {
		char32_t c = _text()[i];
		// ASCII letters and '_' are allowed anywhere, digits only from the second character on:
		// "_a1" passes and "1a" fails.
		bool ok = c == U'_' || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (i > 0 && is_digit(c));
		if (!ok) {
			return false;
		}
	}
	return true;
}

bool String::is_valid_html_color() const {
	return Color::html_is_valid(*this);
}

bool String::is_valid_ip_address() const {
	// Four dot-separated integers between 0 and 255 pass. Otherwise any text containing a ':' and
	// no space is accepted.
	PackedStringArray parts = split(".");
	if (parts.size() == 4) {
		for (int64_t i = 0; i < 4; i++) {
			if (!parts[i].is_valid_int() || parts[i].to_int() < 0 || parts[i].to_int() > 255) {
				return false;
			}
		}
		return true;
	}
	return find(":") >= 0 && !contains(" ");
}

bool String::is_valid_filename() const {
	String stripped = strip_edges();
	// Leading or trailing characters at or below space fail, as does an empty or blank name.
	if (*this != stripped || stripped.is_empty()) {
		return false;
	}
	static const char32_t invalid[] = U":/\\?*\"|%<>";
	for (char32_t c : _text()) {
		if (std::u32string(invalid).find(c) != std::u32string::npos) {
			return false;
		}
	}
	return true;
}

int64_t String::to_int() const {
	if (_text().empty()) {
		return 0;
	}
	// Only the part before the first '.' is read, so "12.9" gives 12.
	int64_t to = find(".") >= 0 ? find(".") : length();
	// Every digit before the first '.' counts; a '-' before the first digit flips the sign.
	uint64_t integer = 0;
	int64_t sign = 1;
	for (int64_t i = 0; i < to; i++) {
		char32_t c = _text()[i];
		if (is_digit(c)) {
			// Overflow is checked before the digit is added. At INT64_MAX / 10 the next digit may
			// be at most 7 for positives and 8 for negatives, the last digits of INT64_MAX and of
			// INT64_MIN's magnitude. On overflow the error returns the matching limit.
			bool overflow = (integer > uint64_t(INT64_MAX / 10)) || (integer == uint64_t(INT64_MAX / 10) && ((sign == 1 && c > U'7') || (sign == -1 && c > U'8')));
			ERR_FAIL_COND_V_MSG(overflow, sign == 1 ? INT64_MAX : INT64_MIN, String("Cannot represent ") + *this + String(" as a 64-bit signed integer, since the value is ") + String(sign == 1 ? "too large." : "too small."));
			integer = integer * 10 + uint64_t(c - U'0');
		} else if (integer == 0 && c == U'-') {
			sign = -sign;
		}
	}
	// The magnitude is negated in unsigned form, which keeps INT64_MIN representable.
	return sign == 1 ? int64_t(integer) : int64_t(~integer + 1);
}

double String::to_float() const {
	return internal::to_float(_text());
}

int64_t String::hex_to_int() const {
	int64_t len = length();
	if (len == 0) {
		return 0;
	}
	int64_t from = 0;
	int64_t sign = 1;
	if (_text()[0] == U'-') {
		sign = -1;
		from++;
	} else if (_text()[0] == U'+') {
		from++;
	}
	// A "0x" prefix is skipped only when at least one character follows it. Any non-hex character
	// makes the whole result 0: "-0x1f" gives -31, while "1g" gives 0.
	if (len - from > 2 && _text()[from] == U'0' && _text()[from + 1] == U'x') {
		from += 2;
	}
	int64_t value = 0;
	for (int64_t i = from; i < len; i++) {
		int d = internal::hex_value(_text()[i]);
		if (d < 0) {
			return 0;
		}
		value = value * 16 + d;
	}
	return value * sign;
}

int64_t String::bin_to_int() const {
	int64_t len = length();
	int64_t from = 0;
	int64_t sign = 1;
	if (len > 0 && _text()[0] == U'-') {
		sign = -1;
		from++;
	} else if (len > 0 && _text()[0] == U'+') {
		from++;
	}
	// Works the same way with "0b": "-0b101" gives -5, and any character other than 0 or 1 gives
	// 0.
	if (len - from > 2 && _text()[from] == U'0' && _text()[from + 1] == U'b') {
		from += 2;
	}
	int64_t value = 0;
	for (int64_t i = from; i < len; i++) {
		if (_text()[i] != U'0' && _text()[i] != U'1') {
			return 0;
		}
		value = value * 2 + (_text()[i] - U'0');
	}
	return value * sign;
}

// ---------------------------------------------------------------- comparisons

int64_t String::casecmp_to(const String &p_to) const {
	return internal::compare(_text(), p_to._text(), false);
}

int64_t String::nocasecmp_to(const String &p_to) const {
	return internal::compare(_text(), p_to._text(), true);
}

int64_t String::naturalnocasecmp_to(const String &p_to) const {
	return internal::natural_compare(_text(), p_to._text(), true);
}

int64_t String::naturalcasecmp_to(const String &p_to) const {
	return internal::natural_compare(_text(), p_to._text(), false);
}

bool String::operator==(const char *p_str) const {
	// Latin-1, as the constructor takes a narrow string, compared in place.
	if (p_str == nullptr) {
		// A null literal equals only the empty string.
		return _text().empty();
	}
	const unsigned char *c = reinterpret_cast<const unsigned char *>(p_str);
	for (char32_t own : _text()) {
		// A literal shorter than the text reaches its 0 early and fails; a longer one fails the
		// final check.
		if (*c == 0 || char32_t(*c) != own) {
			return false;
		}
		c++;
	}
	return *c == 0;
}
bool String::operator==(const wchar_t *p_str) const {
	return *this == String(p_str);
}
bool String::operator==(const char16_t *p_str) const {
	return *this == String(p_str);
}
bool String::operator==(const char32_t *p_str) const {
	return *this == String(p_str);
}
bool String::operator!=(const char *p_str) const {
	return !(*this == p_str);
}
bool String::operator!=(const wchar_t *p_str) const {
	return !(*this == p_str);
}
bool String::operator!=(const char16_t *p_str) const {
	return !(*this == p_str);
}
bool String::operator!=(const char32_t *p_str) const {
	return !(*this == p_str);
}
bool String::operator==(const String &p_other) const {
	return _text() == p_other._text();
}
bool String::operator!=(const String &p_other) const {
	return _text() != p_other._text();
}
bool String::operator<(const String &p_other) const {
	// Orders by raw code point values, with no locale or case folding.
	return _text() < p_other._text();
}
bool String::operator<=(const String &p_other) const {
	return _text() <= p_other._text();
}
bool String::operator>(const String &p_other) const {
	return _text() > p_other._text();
}
bool String::operator>=(const String &p_other) const {
	return _text() >= p_other._text();
}
bool String::operator==(const StringName &p_other) const {
	return *this == String(p_other);
}
bool String::operator!=(const StringName &p_other) const {
	return !(*this == p_other);
}
bool String::operator==(const Variant &p_other) const {
	return internal::variant_equal(Variant(*this), p_other);
}
bool String::operator!=(const Variant &p_other) const {
	return !(*this == p_other);
}

// ---------------------------------------------------------------- concatenation

String String::operator+(const char *p_str) {
	// The right side converts through the matching constructor, so a char literal is read as
	// Latin-1 here too.
	return String(_text() + String(p_str)._text());
}
String String::operator+(const wchar_t *p_str) {
	return String(_text() + String(p_str)._text());
}
String String::operator+(const char16_t *p_str) {
	return String(_text() + String(p_str)._text());
}
String String::operator+(const char32_t *p_str) {
	return String(_text() + String(p_str)._text());
}
String String::operator+(char32_t p_char) {
	return String(_text() + p_char);
}
String String::operator+(const String &p_other) const {
	return String(_text() + p_other._text());
}
String String::operator+(const StringName &p_other) const {
	return String(_text() + String(p_other)._text());
}
String String::operator%(const Variant &p_other) const {
	// Every typed % overload below wraps its argument in a Variant and ends up here.
	return internal::format_percent(*this, p_other);
}

String String::operator%(bool p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(int64_t p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(double p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(Object *p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const String &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Vector2 &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Vector2i &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Rect2 &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Rect2i &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Vector3 &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Vector3i &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Transform2D &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Vector4 &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Vector4i &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Plane &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Quaternion &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const AABB &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Basis &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Transform3D &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Projection &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Color &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const StringName &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const NodePath &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Callable &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Signal &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Dictionary &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const Array &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const PackedByteArray &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const PackedInt32Array &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const PackedInt64Array &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const PackedFloat32Array &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const PackedFloat64Array &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const PackedStringArray &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const PackedVector2Array &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const PackedVector3Array &p_other) const {
	return *this % Variant(p_other);
}

String String::operator%(const PackedColorArray &p_other) const {
	return *this % Variant(p_other);
}

String &String::operator+=(const String &p_str) {
	// Goes through _text_w, so a buffer shared with other copies is copied before appending.
	_text_w() += p_str._text();
	return *this;
}
String &String::operator+=(char32_t p_char) {
	_text_w() += p_char;
	return *this;
}
String &String::operator+=(const char *p_str) {
	_text_w() += String(p_str)._text();
	return *this;
}
String &String::operator+=(const wchar_t *p_str) {
	_text_w() += String(p_str)._text();
	return *this;
}
String &String::operator+=(const char32_t *p_str) {
	_text_w() += String(p_str)._text();
	return *this;
}

String operator+(const char *p_chr, const String &p_str) {
	return String(p_chr) + p_str;
}
String operator+(const wchar_t *p_chr, const String &p_str) {
	return String(p_chr) + p_str;
}
String operator+(const char16_t *p_chr, const String &p_str) {
	return String(p_chr) + p_str;
}
String operator+(const char32_t *p_chr, const String &p_str) {
	return String(p_chr) + p_str;
}
String operator+(char32_t p_char, const String &p_str) {
	// chr builds a one-code-point String for the left side.
	return String::chr(p_char) + p_str;
}

bool operator==(const char *p_chr, const String &p_str) {
	return p_str == p_chr;
}
bool operator==(const wchar_t *p_chr, const String &p_str) {
	return p_str == p_chr;
}
bool operator==(const char16_t *p_chr, const String &p_str) {
	return p_str == p_chr;
}
bool operator==(const char32_t *p_chr, const String &p_str) {
	return p_str == p_chr;
}
bool operator!=(const char *p_chr, const String &p_str) {
	return p_str != p_chr;
}
bool operator!=(const wchar_t *p_chr, const String &p_str) {
	return p_str != p_chr;
}
bool operator!=(const char16_t *p_chr, const String &p_str) {
	return p_str != p_chr;
}
bool operator!=(const char32_t *p_chr, const String &p_str) {
	return p_str != p_chr;
}

// Integers print in base 10; rtos uses String::num with its default decimals, and rtoss uses the
// scientific form.
String itos(int64_t p_val) {
	return String::num_int64(p_val);
}
String uitos(uint64_t p_val) {
	return String::num_uint64(p_val);
}
String rtos(double p_val) {
	return String::num(p_val);
}
String rtoss(double p_val) {
	return String::num_scientific(p_val);
}

// ---------------------------------------------------------------- access

int64_t String::length() const {
	return int64_t(_text().size());
}

bool String::is_empty() const {
	return _text().empty();
}

const char32_t *String::ptr() const {
	return _text().c_str();
}

// Makes the buffer unique before handing out a writable pointer. The pointer stays valid until the
// text is next resized or released.
char32_t *String::ptrw() {
	return _text_w().data();
}

const char32_t &String::operator[](int p_index) const {
	// An out-of-range read returns a reference to a static zero instead of failing.
	static const char32_t zero = 0;
	if (p_index < 0 || p_index >= int64_t(_text().size())) {
		return zero;
	}
	return _text()[size_t(p_index)];
}

char32_t &String::operator[](int p_index) {
	// No bounds check is made, and the buffer is made unique first, so even a read through a
	// non-const String copies shared text.
	return _text_w()[size_t(p_index)];
}

int64_t String::unicode_at(int64_t p_at) const {
	if (p_at < 0 || p_at >= length()) {
		return 0;
	}
	return int64_t(_text()[size_t(p_at)]);
}

int64_t String::hash() const {
	// djb2 over code points, as the engine hashes strings.
	uint32_t hashv = 5381;
	for (char32_t c : _text()) {
		// Each step computes hash * 33 + c in wrapping 32-bit arithmetic, and the result is
		// returned as a non-negative int64. "a" gives 5381 * 33 + 97 = 177670.
		hashv = ((hashv << 5) + hashv) + uint32_t(c);
	}
	return int64_t(hashv);
}

// ---------------------------------------------------------------- search

String String::substr(int64_t p_from, int64_t p_len) const {
	int64_t len = length();
	// -1 means to the end. A length past the end is cut, and a start outside the text or a
	// non-positive length gives an empty String: "hello".substr(3, 10) gives "lo".
	if (p_len == -1) {
		p_len = len - p_from;
	}
	if (p_from < 0 || p_from >= len || p_len <= 0) {
		return String();
	}
	if (p_from + p_len > len) {
		p_len = len - p_from;
	}
	return String(_text().substr(size_t(p_from), size_t(p_len)));
}

int64_t String::find(const String &p_what, int64_t p_from) const {
	// A negative start, an empty needle or empty text gives -1, so "" is never found.
	if (p_from < 0) {
		return -1;
	}
	int64_t src_len = p_what.length();
	int64_t len = length();
	if (src_len == 0 || len == 0) {
		return -1;
	}
	size_t pos = _text().find(p_what._text(), size_t(p_from));
	return pos == std::u32string::npos ? -1 : int64_t(pos);
}

int64_t String::findn(const String &p_what, int64_t p_from) const {
	// Both sides are lowered, which keeps one code point per character, so a position in the
	// lowered copy is also a position in this string.
	return to_lower().find(p_what.to_lower(), p_from);
}

int64_t String::rfind(const String &p_what, int64_t p_from) const {
	// The search starts at p_from, or at the last possible place when p_from is negative or past it.
	int64_t limit = length() - p_what.length();
	// An empty needle, or one longer than the text, gives -1.
	if (limit < 0 || p_what.is_empty()) {
		return -1;
	}
	if (p_from < 0 || p_from > limit) {
		p_from = limit;
	}
	size_t pos = _text().rfind(p_what._text(), size_t(p_from));
	return pos == std::u32string::npos ? -1 : int64_t(pos);
}

int64_t String::rfindn(const String &p_what, int64_t p_from) const {
	return to_lower().rfind(p_what.to_lower(), p_from);
}

int64_t String::count(const String &p_what, int64_t p_from, int64_t p_to) const {
	return internal::count(*this, p_what, p_from, p_to, false);
}

int64_t String::countn(const String &p_what, int64_t p_from, int64_t p_to) const {
	return internal::count(*this, p_what, p_from, p_to, true);
}

bool String::contains(const String &p_what) const {
	return find(p_what) != -1;
}

bool String::begins_with(const String &p_text) const {
	// An empty prefix matches any string.
	return _text().size() >= p_text._text().size() && _text().compare(0, p_text._text().size(), p_text._text()) == 0;
}

bool String::ends_with(const String &p_text) const {
	return _text().size() >= p_text._text().size() && _text().compare(_text().size() - p_text._text().size(), p_text._text().size(), p_text._text()) == 0;
}

bool String::match(const String &p_expr) const {
	// The argument is the pattern and this string is the text matched against it. match and matchn
	// differ only in the flag passed to the shared matcher.
	return internal::wildcard_match(p_expr._text(), _text(), true);
}

bool String::matchn(const String &p_expr) const {
	return internal::wildcard_match(p_expr._text(), _text(), false);
}

bool String::is_subsequence_of(const String &p_text) const {
	// Scans greedily: each character of this string is matched at its first occurrence after the
	// previous match. An empty string is a subsequence of anything.
	size_t j = 0;
	for (size_t i = 0; i < p_text._text().size() && j < _text().size(); i++) {
		if (p_text._text()[i] == _text()[j]) {
			j++;
		}
	}
	return j == _text().size();
}

bool String::is_subsequence_ofn(const String &p_text) const {
	return to_lower().is_subsequence_of(p_text.to_lower());
}

PackedStringArray String::bigrams() const {
	PackedStringArray out;
	// Takes every pair of neighbouring characters, overlapping: "abc" gives ab and bc.
	for (int64_t i = 0; i + 1 < length(); i++) {
		out.push_back(substr(i, 2));
	}
	return out;
}

double String::similarity(const String &p_text) const {
	// Equal strings score 1 even when shorter than two characters; otherwise a string under two
	// characters scores 0.
	if (*this == p_text) {
		return 1.0;
	}
	if (length() < 2 || p_text.length() < 2) {
		return 0.0;
	}
	PackedStringArray a = bigrams();
	PackedStringArray b = p_text.bigrams();
	int64_t inter = 0;
	// Counts the bigrams of this string that appear anywhere in p_text, so a repeated bigram here
	// counts each time. The score is 2 * matches / total bigrams: "night" and "nacht" share only
	// ht, giving 2 * 1 / 8 = 0.25.
	for (int64_t i = 0; i < a.size(); i++) {
		for (int64_t j = 0; j < b.size(); j++) {
			if (a[i] == b[j]) {
				inter++;
				break;
			}
		}
	}
	// Computed in single precision, as the engine does.
	return double((2.0f * float(inter)) / float(a.size() + b.size()));
}

// Counts delimiter-separated pieces from the left and returns piece p_slice. Empty pieces count
// too, and asking past the last piece gives an empty String. "a,b,c" with "," and 1 gives "b".
String String::get_slice(const String &p_delimiter, int64_t p_slice) const {
	if (is_empty() || p_delimiter.is_empty() || p_slice < 0) {
		return String();
	}
	int64_t pos = 0;
	int64_t prev = 0;
	int64_t slices = 0;
	while (true) {
		pos = find(p_delimiter, pos);
		if (pos == -1) {
			// With no more delimiters, the rest of the text is the final piece.
			pos = length();
		}
		if (slices == p_slice) {
			return substr(prev, pos - prev);
		} else if (pos == length()) {
			return String();
		}
		slices++;
		pos += p_delimiter.length();
		prev = pos;
	}
}

String String::get_slicec(int64_t p_delimiter, int64_t p_slice) const {
	return get_slice(String::chr(p_delimiter), p_slice);
}

// Returns one more than the number of non-overlapping delimiter matches. Empty text or an empty
// delimiter gives 0.
int64_t String::get_slice_count(const String &p_delimiter) const {
	if (is_empty() || p_delimiter.is_empty()) {
		return 0;
	}
	int64_t pos = 0;
	int64_t slices = 1;
	while ((pos = find(p_delimiter, pos)) >= 0) {
		slices++;
		pos += p_delimiter.length();
	}
	return slices;
}

// ---------------------------------------------------------------- transforms

String String::replace(const String &p_what, const String &p_forwhat) const {
	// Replaces non-overlapping matches from left to right. The scan resumes after each match, so
	// inserted text is never searched again: "aaa" with "aa" replaced by "b" gives "ba".
	if (p_what.is_empty()) {
		return *this;
	}
	std::u32string out;
	size_t pos = 0;
	while (true) {
		size_t found = _text().find(p_what._text(), pos);
		if (found == std::u32string::npos) {
			out.append(_text(), pos, std::u32string::npos);
			break;
		}
		out.append(_text(), pos, found - pos);
		out += p_forwhat._text();
		pos = found + p_what._text().size();
	}
	return String(out);
}

String String::replacen(const String &p_what, const String &p_forwhat) const {
	if (p_what.is_empty()) {
		return *this;
	}
	// Matches are found in the lowered copies, but the stretches between them are taken from the
	// original text, so their case is kept.
	String lower = to_lower();
	String what = p_what.to_lower();
	std::u32string out;
	size_t pos = 0;
	while (true) {
		size_t found = lower._text().find(what._text(), pos);
		if (found == std::u32string::npos) {
			out += _text().substr(pos);
			break;
		}
		out += _text().substr(pos, found - pos);
		out += p_forwhat._text();
		pos = found + what._text().size();
	}
	return String(out);
}

// A zero or negative count gives an empty String.
String String::repeat(int64_t p_count) const {
	std::u32string out;
	for (int64_t i = 0; i < p_count; i++) {
		out += _text();
	}
	return String(out);
}

String String::reverse() const {
	return String(std::u32string(_text().rbegin(), _text().rend()));
}

String String::insert(int64_t p_position, const String &p_what) const {
	// A negative position returns the text unchanged; a position past the end appends.
	if (p_position < 0) {
		return *this;
	}
	if (p_position > length()) {
		p_position = length();
	}
	std::u32string out = _text();
	out.insert(size_t(p_position), p_what._text());
	return String(out);
}

String String::erase(int64_t p_position, int64_t p_chars) const {
	ERR_FAIL_COND_V_MSG(p_position < 0, String(), String("Invalid starting position for `String.erase()`: ") + String::num_int64(p_position) + String(". Starting position must be positive or zero."));
	ERR_FAIL_COND_V_MSG(p_chars < 0, String(), String("Invalid character count for `String.erase()`: ") + String::num_int64(p_chars) + String(". Character count must be positive or zero."));
	// Keeps the part before p_position and the part from p_position + p_chars on; a count that
	// runs past the end erases to the end.
	return left(p_position) + substr(p_position + p_chars);
}

String String::to_upper() const {
	std::u32string out = _text();
	for (char32_t &c : out) {
		c = internal::to_upper_char(c);
	}
	return String(out);
}

String String::to_lower() const {
	std::u32string out = _text();
	for (char32_t &c : out) {
		c = internal::to_lower_char(c);
	}
	return String(out);
}

String String::capitalize() const {
	return internal::capitalize(*this);
}

String String::to_camel_case() const {
	// Returns the Pascal-case form with its first character lowered.
	String s = to_pascal_case();
	if (!s.is_empty()) {
		s._text_w()[0] = internal::to_lower_char(s._text()[0]);
	}
	return s;
}

String String::to_pascal_case() const {
	// Joins the words from capitalize by dropping the spaces.
	return capitalize().replace(" ", "");
}

String String::to_snake_case() const {
	return internal::to_snake_case(*this);
}

String String::left(int64_t p_length) const {
	// A negative length counts back from the end: "hello".left(-2) gives "hel".
	if (p_length < 0) {
		p_length = length() + p_length;
	}
	if (p_length <= 0) {
		return String();
	}
	return substr(0, p_length);
}

String String::right(int64_t p_length) const {
	// A negative length counts back from the end: "hello".right(-2) gives "llo".
	if (p_length < 0) {
		p_length = length() + p_length;
	}
	if (p_length <= 0) {
		return String();
	}
	if (p_length >= length()) {
		return *this;
	}
	return substr(length() - p_length, p_length);
}

String String::strip_edges(bool p_left, bool p_right) const {
	int64_t len = length();
	int64_t beg = 0;
	int64_t end = len;
	if (p_left) {
		// Every code point at or below 32 counts as whitespace, so control characters are stripped
		// along with spaces and tabs.
		while (beg < len && _text()[beg] <= 32) {
			beg++;
		}
	}
	if (p_right) {
		while (end > beg && _text()[end - 1] <= 32) {
			end--;
		}
	}
	return substr(beg, end - beg);
}

String String::strip_escapes() const {
	std::u32string out;
	for (char32_t c : _text()) {
		// Removes every code point below 32, wherever it occurs, including tabs and line breaks.
		if (c >= 32) {
			out.push_back(c);
		}
	}
	return String(out);
}

String String::lstrip(const String &p_chars) const {
	size_t beg = 0;
	// p_chars is a set of characters, not a prefix: "xxyab".lstrip("xy") gives "ab".
	while (beg < _text().size() && p_chars._text().find(_text()[beg]) != std::u32string::npos) {
		beg++;
	}
	return String(_text().substr(beg));
}

String String::rstrip(const String &p_chars) const {
	size_t end = _text().size();
	while (end > 0 && p_chars._text().find(_text()[end - 1]) != std::u32string::npos) {
		end--;
	}
	return String(_text().substr(0, end));
}

String String::trim_prefix(const String &p_prefix) const {
	if (begins_with(p_prefix)) {
		return substr(p_prefix.length(), length() - p_prefix.length());
	}
	return *this;
}

String String::trim_suffix(const String &p_suffix) const {
	if (ends_with(p_suffix)) {
		return substr(0, length() - p_suffix.length());
	}
	return *this;
}

String String::lpad(int64_t p_min_length, const String &p_character) const {
	String s = *this;
	// p_character is prepended whole on each pass, so a multi-character pad can overshoot
	// p_min_length.
	while (s.length() < p_min_length) {
		s = p_character + s;
	}
	return s;
}

String String::rpad(int64_t p_min_length, const String &p_character) const {
	String s = *this;
	while (s.length() < p_min_length) {
		s += p_character;
	}
	return s;
}

String String::pad_decimals(int64_t p_digits) const {
	String s = *this;
	// Sets the number of digits after the '.': extra digits are cut without rounding, and missing
	// ones are filled with 0. A p_digits of 0 or less drops the point. "3.14159" with 2 gives
	// "3.14", and "3" with 2 gives "3.00".
	int64_t c = s.find(".");
	if (c == -1) {
		if (p_digits <= 0) {
			return s;
		}
		s += ".";
		c = s.length() - 1;
	} else if (p_digits <= 0) {
		return s.substr(0, c);
	}
	if (s.length() - (c + 1) > p_digits) {
		return s.substr(0, c + p_digits + 1);
	}
	while (s.length() - (c + 1) < p_digits) {
		s += "0";
	}
	return s;
}

String String::pad_zeros(int64_t p_digits) const {
	String s = *this;
	// Zero-pads the integer part to p_digits, inserting after any sign or other non-digit prefix:
	// "-7.5" with 3 gives "-007.5".
	int64_t end = s.find(".");
	if (end == -1) {
		end = s.length();
	}
	if (end == 0) {
		return s;
	}
	int64_t begin = 0;
	while (begin < end && !is_digit(s._text()[begin])) {
		begin++;
	}
	if (begin >= end) {
		return s;
	}
	while (end - begin < p_digits) {
		s._text_w().insert(size_t(begin), 1, U'0');
		end++;
	}
	return s;
}

String String::indent(const String &p_prefix) const {
	std::u32string out;
	bool line_start = true;
	for (char32_t c : _text()) {
		// Puts the prefix before the first character of each line; empty lines stay empty.
		if (line_start && c != U'\n') {
			out += p_prefix._text();
		}
		out.push_back(c);
		line_start = c == U'\n';
	}
	return String(out);
}

String String::dedent() const {
	return internal::dedent(*this);
}

// ---------------------------------------------------------------- split and join

PackedStringArray String::split(const String &p_delimiter, bool p_allow_empty, int64_t p_maxsplit) const {
	PackedStringArray ret;
	// Empty text gives one empty piece when empty pieces are allowed, and none otherwise.
	if (is_empty()) {
		if (p_allow_empty) {
			ret.push_back(String());
		}
		return ret;
	}
	int64_t from = 0;
	int64_t len = length();
	while (true) {
		int64_t end;
		if (p_delimiter.is_empty()) {
			// An empty delimiter splits the text into single characters.
			end = from + 1;
		} else {
			end = find(p_delimiter, from);
			if (end < 0) {
				end = len;
			}
		}
		if (p_allow_empty || end > from) {
			// With p_maxsplit > 0, once that many pieces are stored, the rest of the text from
			// this piece on becomes the last piece. "a,b,c" with maxsplit 1 gives a and "b,c".
			if (p_maxsplit <= 0) {
				ret.push_back(substr(from, end - from));
			} else {
				if (p_maxsplit == ret.size()) {
					ret.push_back(substr(from, len));
					break;
				}
				ret.push_back(substr(from, end - from));
			}
		}
		if (end == len) {
			break;
		}
		from = end + p_delimiter.length();
	}
	return ret;
}

PackedStringArray String::rsplit(const String &p_delimiter, bool p_allow_empty, int64_t p_maxsplit) const {
	PackedStringArray ret;
	const int64_t len = length();
	int64_t remaining_len = len;
	while (true) {
		// Works from the right, with remaining_len marking the still-unsplit prefix. Pieces are
		// gathered last to first and reversed at the end, so with a limit the leftmost text stays
		// whole: "a,b,c" with maxsplit 1 gives "a,b" and c.
		if (remaining_len < p_delimiter.length() || (p_maxsplit > 0 && p_maxsplit == ret.size())) {
			if (p_allow_empty || remaining_len > 0) {
				ret.push_back(substr(0, remaining_len));
			}
			break;
		}
		int64_t left_edge;
		if (p_delimiter.is_empty()) {
			left_edge = remaining_len - 1;
			// With an empty delimiter each step peels off one character. At the first character,
			// left_edge becomes -1, so the branch below pushes it as the last piece.
			if (left_edge == 0) {
				left_edge--;
			}
		} else {
			left_edge = rfind(p_delimiter, remaining_len - p_delimiter.length());
		}
		if (left_edge < 0) {
			ret.push_back(substr(0, remaining_len));
			break;
		}
		int64_t substr_start = left_edge + p_delimiter.length();
		if (p_allow_empty || substr_start < remaining_len) {
			ret.push_back(substr(substr_start, remaining_len - substr_start));
		}
		remaining_len = left_edge;
	}
	ret.reverse();
	return ret;
}

PackedFloat64Array String::split_floats(const String &p_delimiter, bool p_allow_empty) const {
	PackedFloat64Array ret;
	PackedStringArray parts = split(p_delimiter, p_allow_empty);
	for (int64_t i = 0; i < parts.size(); i++) {
		// Each piece goes through to_float; the allow-empty flag is passed on to split.
		ret.push_back(parts[i].to_float());
	}
	return ret;
}

String String::join(const PackedStringArray &p_parts) const {
	std::u32string out;
	// This string is the separator placed between parts: ", ".join([a, b]) gives "a, b".
	for (int64_t i = 0; i < p_parts.size(); i++) {
		if (i > 0) {
			out += _text();
		}
		out += p_parts[i]._text();
	}
	return String(out);
}

// ---------------------------------------------------------------- paths

bool String::is_absolute_path() const {
	if (length() > 1) {
		// A leading slash or backslash, or a ":/" or ":\" anywhere, as in drive letters and URL
		// schemes, makes the path absolute.
		return (_text()[0] == U'/' || _text()[0] == U'\\' || find(":/") != -1 || find(":\\") != -1);
	} else if (length() == 1) {
		return (_text()[0] == U'/' || _text()[0] == U'\\');
	}
	return false;
}

bool String::is_relative_path() const {
	return !is_absolute_path();
}

String String::simplify_path() const {
	return internal::simplify_path(*this);
}

String String::get_base_dir() const {
	// end marks the root that is kept whole: after "://", after a drive ":/" or ":\", after the
	// server and share of a "//server/share/" network path, or after a leading '/'.
	int64_t end = 0;
	int64_t basepos = find("://");
	if (basepos != -1) {
		end = basepos + 3;
	}
	if (end == 0) {
		basepos = find(":/");
		if (basepos == -1) {
			basepos = find(":\\");
		}
		if (basepos != -1) {
			end = basepos + 2;
		}
	}
	if (end == 0 && (begins_with("//") || begins_with("\\\\"))) {
		basepos = find("/", 2);
		if (basepos == -1) {
			basepos = find("\\", 2);
		}
		int64_t servpos = find("/", basepos + 1);
		if (servpos == -1) {
			servpos = find("\\", basepos + 1);
		}
		if (servpos != -1) {
			end = servpos + 1;
		}
	}
	if (end == 0 && begins_with("/")) {
		end = 1;
	}
	String rs;
	String base;
	if (end != 0) {
		rs = substr(end, length());
		base = substr(0, end);
	} else {
		rs = *this;
	}
	// Cuts the directory part at the last separator of either kind after the root; a bare file
	// name with no root gives an empty String. "C:/a/b.png" gives "C:/a", and "C:/b.png" gives
	// "C:/".
	int64_t sep = std::max(rs.rfind("/"), rs.rfind("\\"));
	if (sep == -1) {
		return base;
	}
	return base + rs.substr(0, sep);
}

String String::get_file() const {
	// Returns the text after the last separator of either kind, or the whole string when there is
	// none.
	int64_t sep = std::max(rfind("/"), rfind("\\"));
	if (sep == -1) {
		return *this;
	}
	return substr(sep + 1, length());
}

String String::get_extension() const {
	int64_t pos = rfind(".");
	// A '.' before the last separator belongs to a directory, so "a.d/file" has no extension;
	// "x.tar.gz" gives "gz".
	if (pos < 0 || pos < std::max(rfind("/"), rfind("\\"))) {
		return String();
	}
	return substr(pos + 1, length());
}

String String::get_basename() const {
	int64_t pos = rfind(".");
	// Cuts only at the last '.' of the file part: "x.tar.gz" gives "x.tar".
	if (pos < 0 || pos < std::max(rfind("/"), rfind("\\"))) {
		return *this;
	}
	return substr(0, pos);
}

String String::path_join(const String &p_file) const {
	if (is_empty()) {
		return p_file;
	}
	// No '/' is added when this string ends with one or p_file starts with one, so "a/" + "b" and
	// "a" + "/b" both give "a/b". An empty base returns p_file alone.
	if (_text().back() == U'/' || (!p_file.is_empty() && p_file._text()[0] == U'/')) {
		return *this + p_file;
	}
	return *this + String("/") + p_file;
}

// ---------------------------------------------------------------- escapes

String String::xml_escape(bool p_escape_quotes) const {
	// '&' is replaced first so that the ampersands of the new entities are not escaped again.
	String str = replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
	if (p_escape_quotes) {
		str = str.replace("'", "&apos;").replace("\"", "&quot;");
	}
	return str;
}

String String::xml_unescape() const {
	// "&amp;" is replaced last, so "&amp;lt;" becomes "&lt;" and not "<".
	return replace("&lt;", "<").replace("&gt;", ">").replace("&apos;", "'").replace("&quot;", "\"").replace("&amp;", "&");
}

String String::uri_encode() const {
	return internal::uri_encode(*this);
}

String String::uri_decode() const {
	return internal::uri_decode(*this);
}

String String::c_escape() const {
	return internal::c_escape(*this);
}

String String::c_unescape() const {
	return internal::c_unescape(*this);
}

String String::json_escape() const {
	return internal::json_escape(*this);
}

String String::validate_node_name() const {
	// Characters are replaced rather than removed, so the length stays the same.
	static const char32_t invalid[] = U".:@/\"%";
	std::u32string out = _text();
	for (char32_t &c : out) {
		if (std::u32string(invalid).find(c) != std::u32string::npos) {
			c = U'_';
		}
	}
	return String(out);
}

String String::validate_filename() const {
	static const char32_t invalid[] = U":/\\?*\"|%<>";
	// The edges are stripped first, then each character from the set that is_valid_filename
	// rejects becomes '_'.
	std::u32string out = strip_edges()._text();
	for (char32_t &c : out) {
		if (std::u32string(invalid).find(c) != std::u32string::npos) {
			c = U'_';
		}
	}
	return String(out);
}

String String::format(const Variant &p_values, const String &p_placeholder) const {
	return internal::format_placeholders(*this, p_values, p_placeholder);
}

// ---------------------------------------------------------------- digests

String String::md5_text() const {
	// Each digest is taken over the UTF-8 bytes of the text.
	return internal::md5_text(to_utf8_buffer());
}

String String::sha1_text() const {
	return internal::sha1_text(to_utf8_buffer());
}

String String::sha256_text() const {
	return internal::sha256_text(to_utf8_buffer());
}

PackedByteArray String::md5_buffer() const {
	return internal::md5_buffer(to_utf8_buffer());
}

PackedByteArray String::sha1_buffer() const {
	return internal::sha1_buffer(to_utf8_buffer());
}

PackedByteArray String::sha256_buffer() const {
	return internal::sha256_buffer(to_utf8_buffer());
}

} // namespace godot

/*
 * Implements the engine's string helpers for a Godot-style String type, most of them working
 * directly on std::u32string code points. UTF-8 decoding and encoding sit at the bottom:
 * uri_encode and uri_decode pass through encode_utf8, and uri_decode ends in decode_utf8. The
 * ordinary, natural and wildcard comparisons, along with the case converters, share to_upper_char
 * and to_lower_char, which use a fast ASCII path and otherwise a binary search over sorted case
 * tables. format_placeholders and format_percent provide template and printf-style formatting, and
 * format_real handles the shared float padding. The hash helpers call OpenSSL's one-shot
 * EVP_Digest and hex-encode the result.
 */
#include "variant/string_internal.h"

#include "core/print.h"

#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace godot::internal {

// Returns 0–15 for a hexadecimal digit in either case, for example 'c' gives 12, and returns -1
// for any other character.
int hex_value(char32_t c) {
	if (c >= U'0' && c <= U'9') {
		return int(c - U'0');
	}
	if (c >= U'a' && c <= U'f') {
		return int(c - U'a') + 10;
	}
	if (c >= U'A' && c <= U'F') {
		return int(c - U'A') + 10;
	}
	return -1;
}

// With p_stop_at_nul set, decoding ends at the first zero byte. r_faulty is optional. Faults are
// gathered during the loop and printed once decoding is finished, one error line per fault.
std::u32string decode_utf8(const uint8_t *p_bytes, size_t p_len, bool p_stop_at_nul, bool *r_faulty) {
	// Godot's reading of UTF-8: a bad leading or continuation byte becomes U+FFFD, overlong forms are
	// accepted, and a sequence cut short by the end of the text becomes a space. Each fault is reported.
	static const char32_t replacement = 0xFFFD;
	// A byte order mark is skipped only when it is at the very start of the buffer.
	if (p_len >= 3 && p_bytes[0] == 0xEF && p_bytes[1] == 0xBB && p_bytes[2] == 0xBF) {
		p_bytes += 3;
		p_len -= 3;
	}
	std::u32string out;
	// Each input byte yields at most one code point, so p_len is an upper bound on the output
	// size.
	out.reserve(p_len);
	std::vector<String> faults;
	// skip is the number of continuation bytes still expected, lead is the sequence's first byte
	// and is kept for fault messages, and code collects the payload bits.
	int skip = 0;
	uint8_t lead = 0;
	char32_t code = 0;
	for (size_t i = 0; i < p_len; i++) {
		uint8_t c = p_bytes[i];
		// This check comes before the sequence state, so a zero byte in the middle of a sequence
		// ends the loop with skip still above zero.
		if (c == 0 && p_stop_at_nul) {
			break;
		}
		if (skip == 0) {
			lead = c;
			code = 0;
			if ((c & 0x80) == 0) {
				out.push_back(c);
			} else if ((c & 0xE0) == 0xC0) {
				code = c & 0x1F;
				skip = 1;
			} else if ((c & 0xF0) == 0xE0) {
				code = c & 0x0F;
				skip = 2;
			} else if ((c & 0xF8) == 0xF0) {
				code = c & 0x07;
				skip = 3;
			} else if ((c & 0xFC) == 0xF8) {
				code = c & 0x03;
				skip = 4;
			} else if ((c & 0xFE) == 0xFC) {
				code = c & 0x01;
				skip = 5;
			} else {
				// Lone continuation bytes (0x80–0xBF) and the bytes 0xFE and 0xFF arrive here.
				faults.push_back(String("Invalid UTF-8 leading byte (") + String::num_int64(c, 16) + String(")"));
				out.push_back(replacement);
			}
			continue;
		}
		// A byte that is not of the form 10xxxxxx, arriving while continuation bytes are expected,
		// replaces the pending sequence with one U+FFFD and resets it.
		if ((c & 0xC0) != 0x80) {
			faults.push_back(String("Invalid UTF-8 continuation byte (") + String::num_int64(lead, 16) + String(" ... ") + String::num_int64(c, 16) + String(" ...)"));
			out.push_back(replacement);
			skip = 0;
			continue;
		}
		// Six payload bits are shifted in per byte. For C3 A9, code starts at 3 and becomes
		// (3<<6)|0x29 = 0xE9.
		code = (code << 6) | (c & 0x3F);
		if (--skip > 0) {
			continue;
		}
		// Only an overlong form such as C0 80 can give a zero here, because a plain zero byte is
		// pushed directly by the ASCII branch.
		if (code == 0) {
			faults.push_back("NUL character");
			code = replacement;
		} else if ((code & 0xFFFFF800) == 0xD800) {
			faults.push_back(String("Unpaired surrogate (") + String::num_int64(code, 16) + String(")"));
			code = replacement;
		} else if (code > 0x10FFFF) {
			faults.push_back(String("Invalid unicode codepoint (") + String::num_int64(code, 16) + String(")"));
			code = replacement;
		}
		out.push_back(code);
	}
	// The text ended, or stopped at a NUL, partway through a sequence. A single space stands for
	// the whole cut-off sequence.
	if (skip > 0) {
		faults.push_back(String("Missing ") + String::num_int64(skip) + String(" UTF-8 continuation byte(s)"));
		out.push_back(U' ');
	}
	if (r_faulty != nullptr) {
		*r_faulty = !faults.empty();
	}
	for (const String &fault : faults) {
		print_error_text(String::utf8("Unicode parsing error, some characters were replaced with \xEF\xBF\xBD (U+FFFD): ") + fault);
	}
	return out;
}

// Values above 0x10FFFF become the three bytes of U+FFFD. Values below 0x10000, including
// 0xD800–0xDFFF, are written in the three-byte form.
std::string encode_utf8(const std::u32string &p_text) {
	std::string out;
	out.reserve(p_text.size());
	for (char32_t c : p_text) {
		if (c < 0x80) {
			out.push_back(char(c));
		} else if (c < 0x800) {
			// For U+00E9 this gives 0xC0|3 = C3 and 0x80|0x29 = A9.
			out.push_back(char(0xC0 | (c >> 6)));
			out.push_back(char(0x80 | (c & 0x3F)));
		} else if (c < 0x10000) {
			out.push_back(char(0xE0 | (c >> 12)));
			out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
			out.push_back(char(0x80 | (c & 0x3F)));
		} else if (c <= 0x10FFFF) {
			out.push_back(char(0xF0 | (c >> 18)));
			out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
			out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
			out.push_back(char(0x80 | (c & 0x3F)));
		} else {
			out += "\xEF\xBF\xBD";
		}
	}
	return out;
}

// A negative p_decimals selects 14 digits after the point, minus the floor of log10 for magnitudes
// above 10. For example, 12345.678 has floor(log10) = 4 and so gets 10 decimals.
std::string format_num(double p_num, int p_decimals) {
	if (std::isnan(p_num)) {
		return "nan";
	}
	if (std::isinf(p_num)) {
		return std::signbit(p_num) ? "-inf" : "inf";
	}
	if (p_decimals < 0) {
		p_decimals = 14;
		const double abs_num = std::fabs(p_num);
		if (abs_num > 10) {
			p_decimals -= int(std::floor(std::log10(abs_num)));
		}
	}
	// The precision is capped at 32 digits after the point.
	if (p_decimals > 32) {
		p_decimals = 32;
	}
	char buf[512];
	// For magnitudes of 1e15 and above the automatic count drops below zero, and plain %lf with
	// its six decimals is used instead.
	if (p_decimals < 0) {
		snprintf(buf, sizeof(buf), "%lf", p_num);
	} else {
		snprintf(buf, sizeof(buf), "%.*lf", p_decimals, p_num);
	}
	buf[sizeof(buf) - 1] = 0;
	// Drop trailing zeros, and the point when nothing follows it.
	bool period = strchr(buf, '.') != nullptr;
	if (period) {
		// Trimming runs only when a point is present, so "100" keeps its zeros. "2.500000" becomes
		// "2.5" and "3.000" becomes "3".
		int z = int(strlen(buf)) - 1;
		while (z > 0) {
			if (buf[z] == '0') {
				buf[z] = 0;
			} else if (buf[z] == '.') {
				buf[z] = 0;
				break;
			} else {
				break;
			}
			z--;
		}
	}
	return buf;
}

// %lg gives six significant digits and switches to exponent form for very large or very small
// magnitudes.
std::string format_scientific(double p_number) {
	if (std::isnan(p_number)) {
		return "nan";
	}
	if (std::isinf(p_number)) {
		return std::signbit(p_number) ? "-inf" : "inf";
	}
	char buf[256];
	snprintf(buf, sizeof(buf), "%lg", p_number);
	return buf;
}

// Accepts an optional sign, digits, at most one '.', a lowercase 'e' only after some digit, and
// one sign before any exponent digits. Examples: "1.5e-3", ".5" and "5." pass, while "1E3" and "+"
// fail. The result depends only on mantissa digits, so exponent digits are not required.
bool is_valid_float(const std::u32string &p_text) {
	size_t len = p_text.size();
	if (len == 0) {
		return false;
	}
	size_t from = 0;
	if (p_text[0] == U'+' || p_text[0] == U'-') {
		from++;
	}
	bool exponent_found = false;
	bool period_found = false;
	bool sign_found = false;
	bool exponent_values_found = false;
	bool numbers_found = false;
	for (size_t i = from; i < len; i++) {
		char32_t c = p_text[i];
		if (is_digit(c)) {
			if (exponent_found) {
				exponent_values_found = true;
			} else {
				numbers_found = true;
			}
		} else if (numbers_found && !exponent_found && c == U'e') {
			exponent_found = true;
		} else if (!period_found && !exponent_found && c == U'.') {
			period_found = true;
		} else if ((c == U'-' || c == U'+') && exponent_found && !exponent_values_found && !sign_found) {
			sign_found = true;
		} else {
			return false;
		}
	}
	return numbers_found;
}

// Takes the ASCII prefix of the text, rebuilds a strict decimal string and hands it to strtod. For
// example, "  -3.5e2xyz" becomes "-3.5e2", which is -350. When no digits are found the result is
// 0.
double to_float(const std::u32string &p_text) {
	std::string ascii;
	for (char32_t c : p_text) {
		if (c > 127) {
			break;
		}
		ascii.push_back(char(c));
	}
	// Leading white space is skipped; parsing stops at the first character that does not fit.
	const char *s = ascii.c_str();
	// Every character with a value of 32 or below counts as white space here, control characters
	// included.
	while (*s && (unsigned char)*s <= 32) {
		s++;
	}
	// Only decimal notation: no hex floats, no "inf" or "nan" words.
	std::string clean;
	const char *p = s;
	if (*p == '+' || *p == '-') {
		clean.push_back(*p++);
	}
	while (isdigit((unsigned char)*p)) {
		clean.push_back(*p++);
	}
	if (*p == '.') {
		clean.push_back(*p++);
		while (isdigit((unsigned char)*p)) {
			clean.push_back(*p++);
		}
	}
	// The exponent is kept only if the mantissa has a digit and the 'e' is followed by digits, so
	// ".e5" and "1e" ignore it.
	if ((*p == 'e' || *p == 'E') && clean.find_first_of("0123456789") != std::string::npos) {
		std::string exp = "e";
		const char *q = p + 1;
		if (*q == '+' || *q == '-') {
			exp.push_back(*q++);
		}
		if (isdigit((unsigned char)*q)) {
			while (isdigit((unsigned char)*q)) {
				exp.push_back(*q++);
			}
			clean += exp;
		}
	}
	return strtod(clean.c_str(), nullptr);
}

int64_t compare(const std::u32string &p_a, const std::u32string &p_b, bool p_nocase) {
	// Case-insensitive comparison goes through upper case, so '_' sorts after letters.
	size_t n = std::min(p_a.size(), p_b.size());
	for (size_t i = 0; i < n; i++) {
		char32_t a = p_nocase ? to_upper_char(p_a[i]) : p_a[i];
		char32_t b = p_nocase ? to_upper_char(p_b[i]) : p_b[i];
		if (a < b) {
			return -1;
		}
		if (a > b) {
			return 1;
		}
	}
	if (p_a.size() == p_b.size()) {
		return 0;
	}
	// When one string is a prefix of the other, the shorter one sorts first: "ab" against "abc"
	// gives -1.
	return p_a.size() < p_b.size() ? -1 : 1;
}

// Relies on the terminating zero from c_str to stop each scan. For example, "file2" sorts before
// "file10" because the digit run "2" is shorter than "10".
int64_t natural_compare(const std::u32string &p_a, const std::u32string &p_b, bool p_nocase) {
	const char32_t *a = p_a.c_str();
	const char32_t *b = p_b.c_str();
	// Leading dots first: a name with more of them sorts earlier.
	while (*a == U'.' || *b == U'.') {
		// Only one side has a dot at this position, and the side without it sorts later.
		if (*a++ != U'.') {
			return 1;
		}
		if (*b++ != U'.') {
			return -1;
		}
		// Both sides consumed a dot. If either one has nothing left after it, that side is treated
		// as greater or lesser in the order tested.
		if (!*b) {
			return 1;
		}
		if (!*a) {
			return -1;
		}
	}
	while (*a) {
		if (!*b) {
			return 1;
		}
		// A digit sorts before a non-digit, so "1a" comes before "a".
		if (is_digit(*a)) {
			if (!is_digit(*b)) {
				return -1;
			}
			// Runs of digits compare by value: length without leading zeros, then digit by digit.
			const char32_t *a_start = a;
			const char32_t *b_start = b;
			while (is_digit(*a)) {
				a++;
			}
			while (is_digit(*b)) {
				b++;
			}
			while (*a_start == U'0') {
				a_start++;
			}
			while (*b_start == U'0') {
				b_start++;
			}
			if (a - a_start != b - b_start) {
				return (a - a_start) < (b - b_start) ? -1 : 1;
			}
			// The runs have the same significant length, so the first differing digit decides.
			// Equal runs such as "007" and "7" fall through, and the comparison continues after
			// the runs.
			for (; a_start != a && b_start != b; a_start++, b_start++) {
				if (*a_start != *b_start) {
					return *a_start < *b_start ? -1 : 1;
				}
			}
		} else if (is_digit(*b)) {
			return 1;
		} else {
			char32_t ca = p_nocase ? to_upper_char(*a) : *a;
			char32_t cb = p_nocase ? to_upper_char(*b) : *b;
			if (ca != cb) {
				return ca < cb ? -1 : 1;
			}
			a++;
			b++;
		}
	}
	// a has run out. If b still has characters, a sorts first.
	return *b ? -1 : 0;
}

// Counts non-overlapping matches inside p_self[p_from, p_to). A p_to of 0 means up to the end, and
// either bound being negative gives 0. For example, "aaaa" contains "aa" twice.
int64_t count(const String &p_self, const String &p_what, int64_t p_from, int64_t p_to, bool p_nocase) {
	if (p_what.is_empty()) {
		return 0;
	}
	int64_t len = p_self.length();
	int64_t slen = p_what.length();
	// A needle longer than the whole string cannot match.
	if (len < slen) {
		return 0;
	}
	String str;
	if (p_from >= 0 && p_to >= 0) {
		if (p_to == 0) {
			str = p_self.substr(p_from, len);
		} else {
			str = p_self.substr(p_from, p_to - p_from);
		}
	} else {
		return 0;
	}
	if (p_nocase) {
		str = str.to_lower();
	}
	String what = p_nocase ? p_what.to_lower() : p_what;
	int64_t c = 0;
	int64_t idx = -1;
	do {
		idx = str.find(what);
		if (idx != -1) {
			// Cutting the text past each match keeps matches from overlapping.
			str = str.substr(idx + slen, str.length() - slen);
			++c;
		}
	} while (idx != -1);
	return c;
}

// For '*', the empty match is tried first, then one more text character is consumed. '?' matches
// any single character except '.'. Any other pattern character must equal the text character,
// case-folded through upper case when p_case_sensitive is false.
static bool wildcard_match_at(const char32_t *p_pattern, const char32_t *p_text, bool p_case_sensitive) {
	switch (*p_pattern) {
		case U'\0':
			return !*p_text;
		case U'*':
			return wildcard_match_at(p_pattern + 1, p_text, p_case_sensitive) || (*p_text && wildcard_match_at(p_pattern, p_text + 1, p_case_sensitive));
		case U'?':
			return *p_text && *p_text != U'.' && wildcard_match_at(p_pattern + 1, p_text + 1, p_case_sensitive);
		default:
			if (p_case_sensitive) {
				return *p_pattern == *p_text && wildcard_match_at(p_pattern + 1, p_text + 1, p_case_sensitive);
			}
			return to_upper_char(*p_pattern) == to_upper_char(*p_text) && wildcard_match_at(p_pattern + 1, p_text + 1, p_case_sensitive);
	}
}

bool wildcard_match(const std::u32string &p_pattern, const std::u32string &p_text, bool p_case_sensitive) {
	// An empty pattern or an empty text never matches, so "*" against "" is false.
	if (p_pattern.empty() || p_text.empty()) {
		return false;
	}
	return wildcard_match_at(p_pattern.c_str(), p_text.c_str(), p_case_sensitive);
}

#include "variant/unicode_case_table.inc"

// Binary search over pairs sorted ascending by their first element. A code point not in the table
// is returned unchanged.
static char32_t map_case(const char32_t (*p_table)[2], size_t p_size, char32_t c) {
	size_t low = 0;
	size_t high = p_size;
	while (low < high) {
		size_t mid = (low + high) / 2;
		if (p_table[mid][0] == c) {
			return p_table[mid][1];
		}
		if (p_table[mid][0] < c) {
			low = mid + 1;
		} else {
			high = mid;
		}
	}
	return c;
}

char32_t to_upper_char(char32_t c) {
	// ASCII fast path: subtracting 32 maps 'a'–'z' onto 'A'–'Z', and all other characters below
	// 128 are returned unchanged.
	if (c < 128) {
		return (c >= U'a' && c <= U'z') ? c - 32 : c;
	}
	return map_case(lower_to_upper, sizeof(lower_to_upper) / sizeof(lower_to_upper[0]), c);
}

char32_t to_lower_char(char32_t c) {
	if (c < 128) {
		return (c >= U'A' && c <= U'Z') ? c + 32 : c;
	}
	return map_case(upper_to_lower, sizeof(upper_to_lower) / sizeof(upper_to_lower[0]), c);
}

static bool is_ascii_upper(char32_t c) {
	return c >= U'A' && c <= U'Z';
}

static bool is_ascii_lower(char32_t c) {
	return c >= U'a' && c <= U'z';
}

static String camelcase_to_underscore(const String &p_text) {
	const std::u32string &s = p_text._get_std();
	std::u32string out;
	int64_t start = 0;
	// size is one past the length, so i reaches the end of the text and at() returns 0 for
	// positions beyond it.
	int64_t size = int64_t(s.size()) + 1;
	auto at = [&](int64_t i) -> char32_t { return i < int64_t(s.size()) ? s[size_t(i)] : 0; };
	for (int64_t i = 1; i < size; i++) {
		bool prev_upper = is_ascii_upper(at(i - 1));
		bool prev_lower = is_ascii_lower(at(i - 1));
		bool prev_digit = is_digit(at(i - 1));
		bool curr_upper = is_ascii_upper(at(i));
		bool curr_lower = is_ascii_lower(at(i));
		bool curr_digit = is_digit(at(i));
		bool next_lower = i + 1 < size && is_ascii_lower(at(i + 1));
		// Splits happen at a lower-to-upper change ("fooBar" becomes "foo_Bar"), before the last
		// capital of an acronym ("HTTPServer" becomes "HTTP_Server"), between a digit and a
		// lowercase pair, and at a letter-to-digit change. For example, "Vector3D" becomes
		// "vector_3d".
		bool cond_a = prev_lower && curr_upper;
		bool cond_b = (prev_upper || prev_digit) && curr_upper && next_lower;
		bool cond_c = prev_digit && curr_lower && next_lower;
		bool cond_d = (prev_upper || prev_lower) && curr_digit;
		if (cond_a || cond_b || cond_c || cond_d) {
			out += s.substr(size_t(start), size_t(i - start));
			out += U'_';
			start = i;
		}
	}
	// Appends whatever follows the last split point.
	if (start < int64_t(s.size())) {
		out += s.substr(size_t(start));
	}
	return String(out).to_lower();
}

String capitalize(const String &p_text) {
	// For example, "camelCase_text" becomes "camel case text" before each word's first letter is
	// raised, giving "Camel Case Text". Empty slices from runs of spaces are dropped, and words
	// are joined with single spaces.
	String aux = camelcase_to_underscore(p_text).replace("_", " ").strip_edges();
	String cap;
	int64_t slices = aux.get_slice_count(" ");
	for (int64_t i = 0; i < slices; i++) {
		String slice = aux.get_slice(" ", i);
		if (slice.length() > 0) {
			slice.ptrw()[0] = to_upper_char(slice[0]);
			if (i > 0) {
				cap += " ";
			}
			cap += slice;
		}
	}
	return cap;
}

String to_snake_case(const String &p_text) {
	// Spaces left in the converted text become underscores as well.
	return camelcase_to_underscore(p_text).replace(" ", "_").strip_edges();
}

String dedent(const String &p_text) {
	PackedStringArray lines = p_text.split("\n");
	int64_t common = -1;
	// Blank lines are skipped when finding the smallest indent. Tabs and spaces each count as one
	// character.
	for (int64_t i = 0; i < lines.size(); i++) {
		const String &line = lines[i];
		if (line.strip_edges().is_empty()) {
			continue;
		}
		int64_t n = 0;
		while (n < line.length() && (line[n] == U' ' || line[n] == U'\t')) {
			n++;
		}
		if (common < 0 || n < common) {
			common = n;
		}
	}
	// The text is returned unchanged when no line is indented or every line is blank.
	if (common <= 0) {
		return p_text;
	}
	PackedStringArray out;
	for (int64_t i = 0; i < lines.size(); i++) {
		// Removes the common number of leading characters from every line, blank lines included,
		// clamped to each line's length. For example, "  a\n    b" becomes "a\n  b".
		out.push_back(lines[i].substr(std::min(common, lines[i].length())));
	}
	return String("\n").join(out);
}

String simplify_path(const String &p_path) {
	String s = p_path;
	String drive;
	int64_t p = s.find("://");
	bool found = false;
	// "://" is taken as a scheme separator only when every character before it is an ASCII letter
	// or digit.
	if (p > 0) {
		bool only_chars = true;
		for (int64_t i = 0; i < p; i++) {
			char32_t c = s[i];
			if (!(is_ascii_upper(c) || is_ascii_lower(c) || is_digit(c))) {
				only_chars = false;
				break;
			}
		}
		if (only_chars) {
			found = true;
			drive = s.substr(0, p + 3);
			s = s.substr(p + 3);
		}
	}
	if (!found) {
		if (s.begins_with("//") || s.begins_with("\\\\")) {
			drive = s.substr(0, 2);
			s = s.substr(2);
		} else if (s.begins_with("/") || s.begins_with("\\")) {
			drive = s.substr(0, 1);
			s = s.substr(1);
		} else {
			p = s.find(":/");
			if (p == -1) {
				p = s.find(":\\");
			}
			// A drive prefix is recognized only when its colon comes before the first '/'.
			if (p != -1 && p < s.find("/")) {
				drive = s.substr(0, p + 2);
				s = s.substr(p + 2);
			}
		}
	}
	// The prefix has already been cut off, so only the remaining part has its backslashes
	// converted.
	s = s.replace("\\", "/");
	// Replacement repeats until nothing changes, so "a////b" becomes "a//b" and then "a/b".
	while (true) {
		String compare = s.replace("//", "/");
		if (s == compare) {
			break;
		}
		s = compare;
	}
	PackedStringArray dirs = s.split("/", false);
	for (int64_t i = 0; i < dirs.size(); i++) {
		String d = dirs[i];
		if (d == ".") {
			dirs.remove_at(i);
			i--;
		} else if (d == "..") {
			// A ".." in the first position has nothing to cancel and is dropped, so "/../x"
			// becomes "/x".
			if (i == 0) {
				dirs.remove_at(i);
				i--;
			} else {
				dirs.remove_at(i);
				dirs.remove_at(i - 1);
				// Both the ".." and the element before it are removed, and stepping back by two
				// makes the loop resume at the element that now follows.
				i -= 2;
			}
		}
	}
	return drive + String("/").join(dirs);
}

// Percent-encodes every UTF-8 byte outside the unreserved set, using upper-case hex. For example,
// a space becomes %20 and "é" becomes %C3%A9.
String uri_encode(const String &p_text) {
	std::string utf8 = encode_utf8(p_text._get_std());
	std::u32string out;
	static const char hex[] = "0123456789ABCDEF";
	for (unsigned char c : utf8) {
		if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~') {
			out.push_back(c);
		} else {
			out.push_back(U'%');
			out.push_back(char32_t(hex[c >> 4]));
			out.push_back(char32_t(hex[c & 15]));
		}
	}
	return String(out);
}

// Works on the UTF-8 bytes, turns '+' into a space and reassembles the result as UTF-8. Because
// p_stop_at_nul is true, a decoded %00 ends the text.
String uri_decode(const String &p_text) {
	std::string src = encode_utf8(p_text._get_std());
	std::string res;
	for (size_t i = 0; i < src.size(); ++i) {
		if (src[i] == '%' && i + 2 < src.size()) {
			char ord1 = src[i + 1];
			// Only digits and upper-case letters are accepted after '%'. A '%' followed by any
			// other character is kept literally.
			if ((ord1 >= '0' && ord1 <= '9') || (ord1 >= 'A' && ord1 <= 'Z')) {
				char ord2 = src[i + 2];
				if ((ord2 >= '0' && ord2 <= '9') || (ord2 >= 'A' && ord2 <= 'Z')) {
					char bytes[3] = { ord1, ord2, 0 };
					res += char(strtol(bytes, nullptr, 16));
					i += 2;
				}
			} else {
				res += src[i];
			}
		} else if (src[i] == '+') {
			res += ' ';
		} else {
			res += src[i];
		}
	}
	return String(decode_utf8(reinterpret_cast<const uint8_t *>(res.data()), res.size(), true));
}

String c_escape(const String &p_text) {
	// Backslashes are doubled first so that the backslashes added by the later replacements are
	// not doubled again.
	return p_text.replace("\\", "\\\\").replace("\a", "\\a").replace("\b", "\\b").replace("\f", "\\f").replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t").replace("\v", "\\v").replace("'", "\\'").replace("?", "\\?").replace("\"", "\\\"");
}

String c_escape_multiline(const String &p_text) {
	// Only backslashes and double quotes are escaped, so line breaks and other control characters
	// stay literal.
	return p_text.replace("\\", "\\\\").replace("\"", "\\\"");
}

String c_unescape(const String &p_text) {
	// Each escape is replaced across the whole text in turn, with the doubled backslash handled
	// last.
	return p_text.replace("\\a", "\a").replace("\\b", "\b").replace("\\f", "\f").replace("\\n", "\n").replace("\\r", "\r").replace("\\t", "\t").replace("\\v", "\v").replace("\\'", "'").replace("\\\"", "\"").replace("\\?", "?").replace("\\\\", "\\");
}

// The engine replaces backslashes first, then the other characters: in one pass, the same text.
String json_escape(const String &p_text) {
	const std::u32string &text = p_text._get_std();
	std::u32string out;
	// One eighth extra is reserved for the added backslashes. Characters without a case here, such
	// as '/' and other control characters, are copied unchanged.
	out.reserve(text.size() + text.size() / 8);
	for (char32_t c : text) {
		switch (c) {
			case U'\\':
				out += U"\\\\";
				break;
			case U'\b':
				out += U"\\b";
				break;
			case U'\f':
				out += U"\\f";
				break;
			case U'\n':
				out += U"\\n";
				break;
			case U'\r':
				out += U"\\r";
				break;
			case U'\t':
				out += U"\\t";
				break;
			case U'\v':
				out += U"\\v";
				break;
			case U'"':
				out += U"\\\"";
				break;
			default:
				out += c;
		}
	}
	return String(out);
}

// Each "_" in p_placeholder stands for a key. For example, the placeholder "{_}" with {"name":
// "Ann"} replaces every "{name}". Any other Variant type prints an error and returns the text
// unchanged.
String format_placeholders(const String &p_text, const Variant &p_values, const String &p_placeholder) {
	String result = p_text;
	if (p_values.get_type() == Variant::DICTIONARY) {
		Dictionary d = p_values;
		Array keys = d.keys();
		for (int64_t i = 0; i < keys.size(); i++) {
			String key = keys[i].stringify();
			String value = d[keys[i]].stringify();
			result = result.replace(p_placeholder.replace("_", key), value);
		}
	} else if (p_values.get_type() == Variant::ARRAY) {
		Array a = p_values;
		for (int64_t i = 0; i < a.size(); i++) {
			Variant item = a[i];
			if (item.get_type() == Variant::ARRAY) {
				Array pair = item;
				if (pair.size() == 2) {
					// A two-element inner array is treated as a key and value pair. It still
					// occupies index i, so later plain elements keep their own positions.
					result = result.replace(p_placeholder.replace("_", pair[0].stringify()), pair[1].stringify());
				} else {
					ERR_PRINT("STRING.format Inner Array size != 2 ");
				}
				continue;
			}
			if (p_placeholder.contains("_")) {
				// With "{_}", element i replaces every "{i}". Without "_", each element fills the
				// next remaining occurrence in order: "$" with [1, 2] turns "$ and $" into "1 and
				// 2".
				result = result.replace(p_placeholder.replace("_", String::num_int64(i)), item.stringify());
			} else {
				int64_t at = result.find(p_placeholder);
				if (at >= 0) {
					result = result.substr(0, at) + item.stringify() + result.substr(at + p_placeholder.length());
				}
			}
		}
	} else {
		ERR_PRINT("Invalid type: use Array or Dictionary.");
	}
	return result;
}

namespace {

bool is_num(const Variant &p_value) {
	return p_value.get_type() == Variant::INT || p_value.get_type() == Variant::FLOAT;
}

bool is_vector(const Variant &p_value) {
	switch (p_value.get_type()) {
		case Variant::VECTOR2:
		case Variant::VECTOR2I:
		case Variant::VECTOR3:
		case Variant::VECTOR3I:
		case Variant::VECTOR4:
		case Variant::VECTOR4I:
			return true;
		default:
			return false;
	}
}

// A number as %f writes it: p_decimals digits after the point, padded to p_width.
String format_real(double p_value, int p_decimals, int p_width, bool p_pad_zeros, bool p_left, bool p_show_sign) {
	// The sign is taken from the sign bit, so -0.0 prints with '-'. The magnitude is formatted
	// first and the sign is inserted afterwards.
	bool negative = std::signbit(p_value);
	bool finite = std::isfinite(p_value);
	String str = String::num(std::fabs(p_value), p_decimals);
	if (finite) {
		str = str.pad_decimals(p_decimals);
	}
	int64_t initial_len = str.length();
	// One column of the width is reserved for the sign whenever one will be shown.
	int64_t pad = (negative || p_show_sign) ? p_width - 1 : p_width;
	// inf and nan are never zero-padded.
	String pad_char = (p_pad_zeros && finite) ? String("0") : String(" ");
	str = p_left ? str.rpad(pad, pad_char) : str.lpad(pad, pad_char);
	if (negative || p_show_sign) {
		String sign = negative ? String("-") : String("+");
		// The sign goes before zero padding but after space padding. For example, -3.5 with one
		// decimal and width 6 becomes "  3.5", and the sign is inserted at 5-3=2, giving "  -3.5".
		str = p_left ? str.insert(0, sign) : str.insert(p_pad_zeros ? 0 : str.length() - initial_len, sign);
	}
	return str;
}

} // namespace

String format_percent(const String &p_format, const Variant &p_values, bool *r_error) {
	// GDScript's "%" formatting. On a fault the result is the fault's description and r_error is set.
	Array values;
	// A single non-array value is wrapped as the one argument.
	if (p_values.get_type() == Variant::ARRAY) {
		values = p_values;
	} else {
		values.push_back(p_values);
	}
	// r_error is set up front so that every early return reports failure. It is cleared only after
	// the whole format has been converted.
	if (r_error) {
		*r_error = true;
	}
	const std::u32string &f = p_format._get_std();
	std::u32string out;
	// Room for the texts that go in whole, so that a long one is copied once.
	size_t text_size = f.size();
	const Array &texts = values;
	for (int64_t i = 0; i < texts.size(); i++) {
		const String *text = texts[int(i)]._get_ptr<String>();
		// Values for which _get_ptr<String> yields null add nothing to the reservation.
		text_size += text != nullptr ? size_t(text->length()) : 0;
	}
	out.reserve(text_size);
	bool in_format = false;
	int64_t value_index = 0;
	int min_chars = 0;
	int min_decimals = 0;
	bool in_decimals = false;
	bool pad_with_zeros = false;
	bool left_justified = false;
	bool show_sign = false;
	bool as_unsigned = false;
	// in_format runs from a '%' to its conversion character. All flags are reset at each '%', and
	// the default precision is 6.
	for (char32_t c : f) {
		if (!in_format) {
			if (c == U'%') {
				in_format = true;
				min_chars = 0;
				min_decimals = 6;
				pad_with_zeros = false;
				left_justified = false;
				show_sign = false;
				in_decimals = false;
				as_unsigned = false;
			} else {
				out.push_back(c);
			}
			continue;
		}
		switch (c) {
			case U'%':
				out.push_back(c);
				in_format = false;
				break;
			case U'd':
			case U'o':
			case U'x':
			case U'X': {
				if (value_index >= values.size()) {
					return "not enough arguments for format string";
				}
				if (!is_num(values[int(value_index)])) {
					return "a number is required";
				}
				int64_t value = values[int(value_index)];
				int base = c == U'd' ? 10 : (c == U'o' ? 8 : 16);
				bool capitalize = c == U'X';
				String str;
				if (!as_unsigned) {
					// Negation through two's complement in unsigned arithmetic also covers
					// INT64_MIN, whose magnitude is 2^63.
					uint64_t magnitude = value < 0 ? ~uint64_t(value) + 1 : uint64_t(value);
					str = String::num_uint64(int64_t(magnitude), base, capitalize);
				} else {
					uint64_t uvalue = uint64_t(value);
					// With the 'u' flag, negatives print their unsigned 64-bit pattern, except in
					// hex for values within the 32-bit range. For example, -1 with %ux gives
					// "ffffffff".
					if (base == 16 && value < 0 && value >= INT32_MIN) {
						uvalue &= 0xffffffff;
					}
					str = String::num_uint64(int64_t(uvalue), base, capitalize);
				}
				int64_t number_len = str.length();
				bool negative = value < 0 && !as_unsigned;
				// For example, %05d of -42 pads to "0042" and then inserts '-' at 0, giving
				// "-0042". %5d pads to "  42" and inserts '-' at 4-2=2, giving "  -42".
				int64_t pad = (negative || show_sign) ? min_chars - 1 : min_chars;
				String pad_char = pad_with_zeros ? String("0") : String(" ");
				str = left_justified ? str.rpad(pad, pad_char) : str.lpad(pad, pad_char);
				if (show_sign || negative) {
					String sign = negative ? String("-") : String("+");
					str = left_justified ? str.insert(0, sign) : str.insert(pad_with_zeros ? 0 : str.length() - number_len, sign);
				}
				out += str._get_std();
				value_index++;
				in_format = false;
			} break;
			case U'f': {
				if (value_index >= values.size()) {
					return "not enough arguments for format string";
				}
				if (!is_num(values[int(value_index)])) {
					return "a number is required";
				}
				out += format_real(values[int(value_index)], min_decimals, min_chars, pad_with_zeros, left_justified, show_sign)._get_std();
				value_index++;
				in_format = false;
			} break;
			case U'v': {
				if (value_index >= values.size()) {
					return "not enough arguments for format string";
				}
				const Variant &value = values[int(value_index)];
				if (!is_vector(value)) {
					return "%v requires a vector type (Vector2/3/4/2i/3i/4i)";
				}
				// Each vector is widened to a Vector4 with zero fill, and only its own number of
				// components is printed. For example, %.1v of Vector2(1, 2) gives "(1.0, 2.0)".
				int count = (value.get_type() == Variant::VECTOR2 || value.get_type() == Variant::VECTOR2I) ? 2 : ((value.get_type() == Variant::VECTOR3 || value.get_type() == Variant::VECTOR3I) ? 3 : 4);
				Vector4 v;
				if (count == 2) {
					Vector2 v2 = value;
					v = Vector4(v2.x, v2.y, 0, 0);
				} else if (count == 3) {
					Vector3 v3 = value;
					v = Vector4(v3.x, v3.y, v3.z, 0);
				} else {
					v = value;
				}
				std::u32string vec = U"(";
				for (int k = 0; k < count; k++) {
					if (k > 0) {
						vec += U", ";
					}
					vec += format_real(v[k], min_decimals, min_chars, pad_with_zeros, left_justified, show_sign)._get_std();
				}
				vec += U")";
				out += vec;
				value_index++;
				in_format = false;
			} break;
			case U's': {
				if (value_index >= values.size()) {
					return "not enough arguments for format string";
				}
				const Variant &value = values[int(value_index)];
				const String *text = value._get_ptr<String>();
				if (text != nullptr && min_chars == 0) {
					// A text as it is, without copies: replies and log lines pass long ones.
					out += text->_get_std();
				} else {
					String str = value.stringify();
					// Strings are always padded with spaces: the '0' flag has no effect on %s.
					str = left_justified ? str.rpad(min_chars) : str.lpad(min_chars);
					out += str._get_std();
				}
				value_index++;
				in_format = false;
			} break;
			case U'c': {
				if (value_index >= values.size()) {
					return "not enough arguments for format string";
				}
				const Variant &value = values[int(value_index)];
				String str;
				if (is_num(value)) {
					int64_t code = value;
					// The code is checked against negatives, the surrogate range and values above
					// 0x10FFFF before String::chr is called.
					if (code < 0) {
						return "unsigned integer is lower than minimum";
					} else if (code >= 0xd800 && code <= 0xdfff) {
						return "unsigned integer is invalid Unicode character";
					} else if (code > 0x10ffff) {
						return "unsigned integer is greater than maximum";
					}
					str = String::chr(code);
				} else if (value.get_type() == Variant::STRING && value.operator String().length() == 1) {
					str = value;
				} else {
					return "%c requires number or single-character string";
				}
				str = left_justified ? str.rpad(min_chars) : str.lpad(min_chars);
				out += str._get_std();
				value_index++;
				in_format = false;
			} break;
			case U'-':
				left_justified = true;
				break;
			case U'+':
				show_sign = true;
				break;
			case U'u':
				as_unsigned = true;
				break;
			case U'0':
			case U'1':
			case U'2':
			case U'3':
			case U'4':
			case U'5':
			case U'6':
			case U'7':
			case U'8':
			case U'9': {
				int n = int(c - U'0');
				if (in_decimals) {
					min_decimals = min_decimals * 10 + n;
				} else if (c == U'0' && min_chars == 0) {
					if (left_justified) {
						WARN_PRINT("'0' flag ignored with '-' flag in string format");
					} else {
						pad_with_zeros = true;
					}
				} else {
					min_chars = min_chars * 10 + n;
				}
			} break;
			case U'.':
				if (in_decimals) {
					return "too many decimal points in format";
				}
				in_decimals = true;
				// The precision restarts at 0, so "%.f" prints no decimals.
				min_decimals = 0;
				break;
			case U'*': {
				if (value_index >= values.size()) {
					return "not enough arguments for format string";
				}
				const Variant &value = values[int(value_index)];
				if (!is_num(value) && !is_vector(value)) {
					return "* wants number or vector";
				}
				// '*' takes the width or precision from the next argument, with 0 for a vector. It
				// consumes that argument without ending the specifier.
				int size = is_num(value) ? int(int64_t(value)) : 0;
				if (in_decimals) {
					min_decimals = size;
				} else {
					min_chars = size;
				}
				value_index++;
			} break;
			default:
				return "unsupported format character";
		}
	}
	// The format ended partway through a specifier.
	if (in_format) {
		return "incomplete format";
	}
	// Arguments left unconsumed are reported as an error.
	if (value_index != values.size()) {
		return "not all arguments converted during string formatting";
	}
	if (r_error) {
		*r_error = false;
	}
	return String(std::move(out));
}

static PackedByteArray digest(const PackedByteArray &p_data, const EVP_MD *p_md) {
	unsigned char md[EVP_MAX_MD_SIZE];
	unsigned int len = 0;
	// One-shot digest into a buffer of the largest possible digest size. len receives the actual
	// size: 16 bytes for MD5, 20 for SHA-1 and 32 for SHA-256.
	EVP_Digest(p_data.ptr(), size_t(p_data.size()), md, &len, p_md, nullptr);
	return PackedByteArray(std::vector<uint8_t>(md, md + len));
}

static String hex_of(const PackedByteArray &p_data) {
	return p_data.hex_encode();
}

// The text forms hex-encode the digest bytes, two characters per byte, so the SHA-256 text is 64
// characters long.
String md5_text(const PackedByteArray &p_data) {
	return hex_of(md5_buffer(p_data));
}

String sha1_text(const PackedByteArray &p_data) {
	return hex_of(sha1_buffer(p_data));
}

String sha256_text(const PackedByteArray &p_data) {
	return hex_of(sha256_buffer(p_data));
}

PackedByteArray md5_buffer(const PackedByteArray &p_data) {
	return digest(p_data, EVP_md5());
}

PackedByteArray sha1_buffer(const PackedByteArray &p_data) {
	return digest(p_data, EVP_sha1());
}

PackedByteArray sha256_buffer(const PackedByteArray &p_data) {
	return digest(p_data, EVP_sha256());
}

} // namespace godot::internal

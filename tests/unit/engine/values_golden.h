/*
 * Loads golden test tables stored as JSON Lines, one JSON object per line, into Godot
 * Dictionaries. Reader is a small recursive-descent parser over one line: value() dispatches on
 * the first non-blank character to strings, objects, arrays, literals or numbers, recursing for
 * nested values. load() runs one Reader per non-empty line of a file under GOLDEN_DIR.
 * golden_float and text convert single cells of those rows for comparison.
 */
#ifndef QUORL_TESTS_VALUES_GOLDEN_H
#define QUORL_TESTS_VALUES_GOLDEN_H

#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// Reads the golden JSON Lines files. Independent of the engine's own JSON parser: ints stay ints
// (64-bit exact), numbers written with a point or exponent become floats, objects keep key order.
namespace values_golden {

class Reader {
	// Borrowed reference, so a Reader must not outlive the text it reads.
	const std::string &s;
	// Read position, advanced past each consumed character.
	size_t i = 0;

	void skip_ws() {
		while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) {
			i++;
		}
	}

	void expect(char c) {
		skip_ws();
		if (i >= s.size() || s[i] != c) {
			throw std::runtime_error(std::string("golden JSON: expected ") + c);
		}
		i++;
	}

	unsigned hex4() {
		unsigned v = std::stoul(s.substr(i, 4), nullptr, 16);
		i += 4;
		return v;
	}

	godot::String string() {
		expect('"');
		std::u32string out;
		std::string utf8;
		// Raw bytes collect in utf8 and are decoded into out before each escape and at the end, so
		// escapes and UTF-8 runs keep their order.
		auto flush = [&]() {
			godot::String part = godot::String::utf8(utf8.data(), int(utf8.size()));
			out += part._get_std();
			utf8.clear();
		};
		while (s[i] != '"') {
			if (s[i] != '\\') {
				utf8.push_back(s[i++]);
				continue;
			}
			flush();
			char e = s[i + 1];
			i += 2;
			switch (e) {
				case 'n':
					out.push_back(U'\n');
					break;
				case 't':
					out.push_back(U'\t');
					break;
				case 'r':
					out.push_back(U'\r');
					break;
				case 'b':
					out.push_back(U'\b');
					break;
				case 'f':
					out.push_back(U'\f');
					break;
				case 'u': {
					char32_t c = hex4();
					if (c >= 0xD800 && c <= 0xDBFF && s[i] == '\\' && s[i + 1] == 'u') {
						i += 2;
						char32_t low = hex4();
						c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
					}
					out.push_back(c);
				} break;
				default:
					out.push_back(char32_t(e));
					break;
			}
		}
		flush();
		// Steps past the closing quote.
		i++;
		return godot::String(out);
	}

	godot::Variant number() {
		size_t start = i;
		bool is_float = false;
		while (i < s.size() && std::string("+-0123456789.eE").find(s[i]) != std::string::npos) {
			// A point or exponent anywhere makes the number a float, so 1e5 becomes a double while
			// -12 stays an int64.
			is_float = is_float || s[i] == '.' || s[i] == 'e' || s[i] == 'E';
			i++;
		}
		std::string text = s.substr(start, i - start);
		if (is_float) {
			return godot::Variant(std::strtod(text.c_str(), nullptr));
		}
		return godot::Variant(int64_t(std::stoll(text)));
	}

public:
	explicit Reader(const std::string &p_text) :
			s(p_text) {}

	godot::Variant value() {
		skip_ws();
		char c = s[i];
		if (c == '"') {
			return string();
		}
		if (c == '{') {
			i++;
			godot::Dictionary d;
			skip_ws();
			if (s[i] == '}') {
				i++;
				return d;
			}
			while (true) {
				godot::String key = string();
				expect(':');
				d[key] = value();
				skip_ws();
				// After a member, a closing brace ends the object; any other character is taken as
				// the separating comma.
				if (s[i++] == '}') {
					return d;
				}
			}
		}
		if (c == '[') {
			i++;
			godot::Array a;
			skip_ws();
			if (s[i] == ']') {
				i++;
				return a;
			}
			while (true) {
				a.push_back(value());
				skip_ws();
				// Same rule for arrays: a closing bracket ends the array, and any other character
				// is taken as a comma.
				if (s[i++] == ']') {
					return a;
				}
			}
		}
		if (s.compare(i, 4, "true") == 0) {
			i += 4;
			return true;
		}
		if (s.compare(i, 5, "false") == 0) {
			i += 5;
			return false;
		}
		if (s.compare(i, 4, "null") == 0) {
			i += 4;
			return godot::Variant();
		}
		return number();
	}
};

inline std::vector<godot::Dictionary> load(const std::string &p_file) {
	std::ifstream in(std::string(GOLDEN_DIR) + "/" + p_file);
	if (!in) {
		throw std::runtime_error("cannot open golden file " + p_file);
	}
	std::vector<godot::Dictionary> rows;
	std::string line;
	// Blank lines are skipped; every other line is read as one JSON object.
	while (std::getline(in, line)) {
		if (!line.empty()) {
			rows.push_back(Reader(line).value());
		}
	}
	return rows;
}

// A golden float: a JSON number, or "inf" / "-inf" / "nan".
inline double golden_float(const godot::Variant &p_value) {
	if (p_value.get_type() == godot::Variant::STRING) {
		godot::String s = p_value;
		if (s == "inf") {
			return INFINITY;
		}
		if (s == "-inf") {
			return -INFINITY;
		}
		// Any other string reads as NaN.
		return NAN;
	}
	return double(p_value);
}

inline std::string text(const godot::Variant &p_value) {
	return godot::String(p_value).utf8().get_data();
}

} // namespace values_golden

#endif // QUORL_TESTS_VALUES_GOLDEN_H

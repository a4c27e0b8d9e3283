/*
 * Converts between Variants and JSON text. Stringifier walks a value recursively, tracks the
 * containers on the current path to cut cycles, and stops past 1024 levels. Parser reads by
 * recursive descent: get_token skips whitespace, counts newlines into the caller's line variable
 * and yields one token at a time, while value, array and object build the result from those
 * tokens. json_stringify and json_parse are the entry points, and json_parse also requires that
 * only whitespace follows the value.
 */
#include "variant/text_formats.h"

#include <godot_cpp/core/error_macros.hpp>

#include "variant/quoted_string.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace godot::internal {

namespace {

const int MAX_DEPTH = 1024;

// Digits after the point for a float: enough for 14 significant digits (17 with full precision)
// of a positive value. Negative values, zero and non-finite ones take String::num's default.
int64_t float_decimals(double p_value, bool p_full_precision) {
	if (!(p_value > 0.0) || std::isinf(p_value)) {
		return -1;
	}
	// The count is the precision minus the value's decimal exponent. For 123.456, floor(log10) is
	// 2, so 14 - 2 = 12 decimals; for 0.001 it is -3, giving 17.
	return (p_full_precision ? 17 : 14) - int64_t(std::floor(std::log10(p_value)));
}

String make_indent(const String &p_indent, int p_level) {
	String out;
	for (int i = 0; i < p_level; i++) {
		out += p_indent;
	}
	return out;
}

class Stringifier {
	const String &_indent;
	bool _sort_keys;
	// Holds the identities of the containers being written on the current path. An id is erased
	// when its container is done, so the same container appearing twice side by side is not taken
	// for a cycle.
	std::set<const void *> _markers;

	String container_end(int p_level) const {
		return (_indent.is_empty() ? String() : String("\n")) + make_indent(_indent, p_level);
	}

	String array(const Array &p_array, int p_level) {
		// An empty array returns before it is marked, so it is never reported as circular.
		if (p_array.size() == 0) {
			return "[]";
		}
		if (_markers.count(p_array._id())) {
			ERR_PRINT("Converting circular structure to JSON.");
			return "\"[...]\"";
		}
		_markers.insert(p_array._id());
		String s = "[";
		String separator = _indent.is_empty() ? String(",") : String(",\n");
		if (!_indent.is_empty()) {
			s += "\n";
		}
		for (int64_t i = 0; i < p_array.size(); i++) {
			if (i > 0) {
				s += separator;
			}
			s += make_indent(_indent, p_level + 1) + value(p_array[int(i)], p_level + 1, false);
		}
		s += container_end(p_level) + String("]");
		_markers.erase(p_array._id());
		return s;
	}

	String dictionary(const Dictionary &p_dict, int p_level) {
		if (_markers.count(p_dict._id())) {
			ERR_PRINT("Converting circular structure to JSON.");
			return "\"{...}\"";
		}
		_markers.insert(p_dict._id());
		std::vector<Variant> keys;
		// Keys are gathered in insertion order. The sort uses Variant's < and is stable, so keys
		// it cannot order keep that order.
		for (int64_t i = 0; i < p_dict.size(); i++) {
			keys.push_back(p_dict._key_at(i));
		}
		if (_sort_keys) {
			std::stable_sort(keys.begin(), keys.end(), [](const Variant &a, const Variant &b) { return a < b; });
		}
		String colon = _indent.is_empty() ? String(":") : String(": ");
		String separator = _indent.is_empty() ? String(",") : String(",\n");
		// An empty Dictionary still gets its line breaks: "{\n\n}" with an indent.
		String s = _indent.is_empty() ? String("{") : String("{\n");
		for (size_t i = 0; i < keys.size(); i++) {
			if (i > 0) {
				s += separator;
			}
			// Each key is written as the JSON string of its stringify() text, so an integer key 1
			// comes out as "1", and keys that differ only in type produce the same text.
			s += make_indent(_indent, p_level + 1) + value(keys[i].stringify(), p_level + 1, false);
			// p_dict is const, so this lookup never inserts, and each key came from the dictionary
			// itself.
			s += colon + value(p_dict[keys[i]], p_level + 1, false);
		}
		s += container_end(p_level) + String("}");
		_markers.erase(p_dict._id());
		return s;
	}

public:
	Stringifier(const String &p_indent, bool p_sort_keys) :
			_indent(p_indent), _sort_keys(p_sort_keys) {}

	// Full precision applies to a float at the top level only; nested values use the default.
	String value(const Variant &p_value, int p_level, bool p_full_precision) {
		// Past MAX_DEPTH, an error is printed and the value is replaced by the bare text ...
		if (p_level > MAX_DEPTH) {
			ERR_PRINT("JSON structure is too deep. Bailing.");
			return "...";
		}
		switch (p_value.get_type()) {
			case Variant::NIL:
				return "null";
			case Variant::BOOL:
				return bool(p_value) ? "true" : "false";
			case Variant::INT:
				return String::num_int64(int64_t(p_value));
			case Variant::FLOAT: {
				double num = p_value;
				return String::num(num, float_decimals(num, p_full_precision));
			}
			case Variant::ARRAY:
			case Variant::PACKED_INT32_ARRAY:
			case Variant::PACKED_INT64_ARRAY:
			case Variant::PACKED_FLOAT32_ARRAY:
			case Variant::PACKED_FLOAT64_ARRAY:
			case Variant::PACKED_STRING_ARRAY:
				// Packed arrays of ints, floats and strings are converted to Array and written as
				// JSON arrays.
				return array(p_value.operator Array(), p_level);
			case Variant::DICTIONARY:
				return dictionary(p_value.operator Dictionary(), p_level);
			default:
				// Every other type is written as its stringify() text, escaped and quoted.
				return String("\"") + p_value.stringify().json_escape() + String("\"");
		}
	}
};

// ---------------------------------------------------------------- parsing

enum TokenType {
	TK_CURLY_BRACKET_OPEN,
	TK_CURLY_BRACKET_CLOSE,
	TK_BRACKET_OPEN,
	TK_BRACKET_CLOSE,
	TK_IDENTIFIER,
	TK_STRING,
	TK_NUMBER,
	TK_COLON,
	TK_COMMA,
	TK_EOF,
};

const char *token_name(TokenType p_type) {
	// The array is indexed by TokenType, so the names must stay in the enum's order.
	static const char *names[] = { "'{'", "'}'", "'['", "']'", "identifier", "string", "number", "':'", "','", "EOF" };
	return names[p_type];
}

struct Token {
	TokenType type = TK_EOF;
	Variant value;
};

// Reads a decimal number at p_text (sign, digits, fraction, exponent); r_end stays at p_text when none.
double read_number(const char32_t *p_text, const char32_t *&r_end) {
	const char32_t *p = p_text;
	std::string digits;
	// A leading '+' is accepted here, though get_token only starts a number at '-' or a digit.
	if (*p == U'-' || *p == U'+') {
		digits.push_back(char(*p++));
	}
	bool any = false;
	while (*p >= U'0' && *p <= U'9') {
		digits.push_back(char(*p++));
		any = true;
	}
	if (*p == U'.') {
		digits.push_back('.');
		p++;
		while (*p >= U'0' && *p <= U'9') {
			digits.push_back(char(*p++));
			any = true;
		}
	}
	if (!any) {
		r_end = p_text;
		return 0.0;
	}
	// An exponent is taken only when digits follow it. In "1e", only "1" is read and the 'e' is
	// left for the next token.
	if (*p == U'e' || *p == U'E') {
		const char32_t *q = p + 1;
		std::string exponent = "e";
		if (*q == U'-' || *q == U'+') {
			exponent.push_back(char(*q++));
		}
		if (*q >= U'0' && *q <= U'9') {
			while (*q >= U'0' && *q <= U'9') {
				exponent.push_back(char(*q++));
			}
			digits += exponent;
			p = q;
		}
	}
	r_end = p;
	// Every number parses as a double, so "1" becomes the float 1.0.
	return std::strtod(digits.c_str(), nullptr);
}

class Parser {
	const std::u32string &_text;
	const char32_t *_str;
	int64_t _len;
	int64_t _index = 0;
	int &_line;
	String &_error;

	Error fail(const char *p_message) {
		_error = p_message;
		return ERR_PARSE_ERROR;
	}

	Error string_token(Token &r_token) {
		_index++;
		std::u32string str;
		Error err = read_quoted_string(_text, _index, EscapeSyntax::JSON, str, _line, _error);
		if (err != OK) {
			return err;
		}
		r_token.type = TK_STRING;
		r_token.value = String(str);
		return OK;
	}

public:
	// _text refers to the string inside p_text and _str points into it, so the parser must not
	// outlive p_text. get_token relies on the terminating 0 to report EOF at the end.
	Parser(const String &p_text, int &r_line, String &r_error) :
			_text(p_text._get_std()), _str(_text.c_str()), _len(p_text.length()), _line(r_line), _error(r_error) {}

	int64_t index() const { return _index; }
	int64_t length() const { return _len; }

	Error get_token(Token &r_token) {
		// Nothing at all to read is an error without a message.
		while (_len > 0) {
			char32_t c = _str[_index];
			switch (c) {
				case U'\n':
					_line++;
					_index++;
					break;
				case 0:
					r_token.type = TK_EOF;
					return OK;
				case U'{':
				case U'}':
				case U'[':
				case U']':
				case U':':
				case U',':
					r_token.type = c == U'{' ? TK_CURLY_BRACKET_OPEN : c == U'}' ? TK_CURLY_BRACKET_CLOSE
							: c == U'['											 ? TK_BRACKET_OPEN
							: c == U']'											 ? TK_BRACKET_CLOSE
							: c == U':'											 ? TK_COLON
																				 : TK_COMMA;
					_index++;
					return OK;
				case U'"':
					return string_token(r_token);
				default: {
					// Any other character up to 32, such as tab or carriage return, is treated as
					// whitespace.
					if (c <= 32) {
						_index++;
						break;
					}
					if (c == U'-' || (c >= U'0' && c <= U'9')) {
						const char32_t *end = nullptr;
						double number = read_number(&_str[_index], end);
						_index += end - &_str[_index];
						r_token.type = TK_NUMBER;
						r_token.value = number;
						return OK;
					}
					// Identifiers are runs of ASCII letters only, so "nul1" reads as the
					// identifier "nul" followed by the number 1.
					if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) {
						std::u32string id;
						while ((_str[_index] >= U'a' && _str[_index] <= U'z') || (_str[_index] >= U'A' && _str[_index] <= U'Z')) {
							id.push_back(_str[_index++]);
						}
						r_token.type = TK_IDENTIFIER;
						r_token.value = String(id);
						return OK;
					}
					return fail("Unexpected character.");
				}
			}
		}
		return ERR_PARSE_ERROR;
	}

	Error value(Variant &r_value, const Token &p_token, int p_depth) {
		if (p_depth > MAX_DEPTH) {
			_error = "JSON structure is too deep. Bailing.";
			// Nesting that is too deep is reported as ERR_OUT_OF_MEMORY, not ERR_PARSE_ERROR.
			return ERR_OUT_OF_MEMORY;
		}
		switch (p_token.type) {
			case TK_CURLY_BRACKET_OPEN: {
				Dictionary d;
				Error err = object(d, p_depth + 1);
				if (err != OK) {
					return err;
				}
				r_value = d;
				return OK;
			}
			case TK_BRACKET_OPEN: {
				Array a;
				Error err = array(a, p_depth + 1);
				if (err != OK) {
					return err;
				}
				r_value = a;
				return OK;
			}
			case TK_IDENTIFIER: {
				String id = p_token.value;
				if (id == "true") {
					r_value = true;
				} else if (id == "false") {
					r_value = false;
				} else if (id == "null") {
					r_value = Variant();
				} else {
					_error = String("Expected 'true','false' or 'null', got '") + id + String("'.");
					return ERR_PARSE_ERROR;
				}
				return OK;
			}
			case TK_NUMBER:
			case TK_STRING:
				r_value = p_token.value;
				return OK;
			default:
				_error = String("Expected value, got ") + String(token_name(p_token.type)) + String(".");
				return ERR_PARSE_ERROR;
		}
	}

	Error array(Array &r_array, int p_depth) {
		Token token;
		bool need_comma = false;
		while (_index < _len) {
			Error err = get_token(token);
			if (err != OK) {
				return err;
			}
			// The close bracket is checked before the comma, so "[1,]" is accepted. "[,1]" fails
			// in value with "Expected value, got ','.".
			if (token.type == TK_BRACKET_CLOSE) {
				return OK;
			}
			if (need_comma) {
				if (token.type != TK_COMMA) {
					return fail("Expected ','");
				}
				need_comma = false;
				continue;
			}
			Variant v;
			err = value(v, token, p_depth);
			if (err != OK) {
				return err;
			}
			r_array.push_back(v);
			need_comma = true;
		}
		return fail("Expected ']'");
	}

	Error object(Dictionary &r_dict, int p_depth) {
		Token token;
		bool need_comma = false;
		bool at_key = true;
		String key;
		while (_index < _len) {
			Error err = get_token(token);
			if (err != OK) {
				return err;
			}
			if (at_key) {
				if (token.type == TK_CURLY_BRACKET_CLOSE) {
					return OK;
				}
				if (need_comma) {
					if (token.type != TK_COMMA) {
						return fail("Expected '}' or ','");
					}
					need_comma = false;
					continue;
				}
				if (token.type != TK_STRING) {
					return fail("Expected key");
				}
				key = token.value;
				// The colon is read right after the key; the value itself comes from the token of
				// the next loop pass.
				err = get_token(token);
				if (err != OK) {
					return err;
				}
				if (token.type != TK_COLON) {
					return fail("Expected ':'");
				}
				at_key = false;
			} else {
				Variant v;
				err = value(v, token, p_depth);
				if (err != OK) {
					return err;
				}
				// Keys here are always Strings. A repeated key overwrites the earlier value and
				// keeps its first position.
				r_dict[key] = v;
				need_comma = true;
				at_key = true;
			}
		}
		// Reached when the text ends inside the object, for example after a colon or a comma.
		return fail("Expected '}'");
	}
};

} // namespace

String json_stringify(const Variant &p_data, const String &p_indent, bool p_sort_keys, bool p_full_precision) {
	Stringifier stringifier(p_indent, p_sort_keys);
	return stringifier.value(p_data, 0, p_full_precision);
}

Error json_parse(const String &p_text, Variant &r_data, int &r_error_line, String &r_error_message) {
	r_error_line = 0;
	Parser parser(p_text, r_error_line, r_error_message);
	Token token;
	Error err = parser.get_token(token);
	if (err != OK) {
		return err;
	}
	err = parser.value(r_data, token, 0);
	// Trailing text is allowed only if it tokenizes to EOF, that is, if it is whitespace. Anything
	// else discards the parsed value.
	if (err == OK && parser.index() < parser.length()) {
		err = parser.get_token(token);
		if (err != OK || token.type != TK_EOF) {
			r_error_message = "Expected 'EOF'";
			r_data = Variant();
			return ERR_PARSE_ERROR;
		}
	}
	// The line is kept only when parsing failed; on success it is reported as 0.
	if (err == OK) {
		r_error_line = 0;
	}
	return err;
}

} // namespace godot::internal

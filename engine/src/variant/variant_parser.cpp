/*
 * Turns the engine's text notation for values into Variants, along with the bracketed tags and key
 * = value lines of files written in it. VariantTextParser reads the text one character at a time,
 * keeping a one-character pushback (_saved) and a line counter (_line), and get_token turns
 * characters into tokens. parse_value and parse_token_value build a value from those tokens,
 * recursing through arrays, dictionaries, typed arrays, Object(...), resource references and named
 * constructors. All comma-separated forms share one loop, _parse_list, which hands each item's
 * first token to a callback. Resource references go to the parser's _refs callback when it is set,
 * and otherwise to a process-wide load hook guarded by a mutex.
 */
#include "variant/text_formats.h"

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/memory.hpp>

#include "core/class_registry.h"
#include "variant/quoted_string.h"
#include "variant/string_internal.h"

#include <cmath>
#include <map>
#include <mutex>

namespace godot::internal {

namespace {

// A function-local static, so the mutex is built on first use whatever the order of static
// initialisation; it guards load_hook.
std::mutex &hook_mutex() {
	static std::mutex mutex;
	return mutex;
}

// Holds the hook given to set_resource_load_hook; it is empty until one is set.
ResourceLoadHook &load_hook() {
	static ResourceLoadHook hook;
	return hook;
}

// Copies the hook under the lock and calls the copy after the lock is released, so a hook that
// calls set_resource_load_hook cannot deadlock on this non-recursive mutex.
Variant load_resource(const String &p_path) {
	ResourceLoadHook hook;
	{
		std::lock_guard<std::mutex> lock(hook_mutex());
		hook = load_hook();
	}
	// With no hook set, every reference loads as Nil, and _parse_resource_ref reports Nil as a
	// path it can't load.
	return hook ? hook(p_path) : Variant();
}

bool is_ascii_letter(char32_t c) {
	return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool is_hex(char32_t c) {
	return hex_value(c) >= 0;
}

// The array is indexed by the token type, so it must hold one name per TokenType, in the enum's
// order.
const char *token_name(VariantTextParser::TokenType p_type) {
	static const char *names[] = { "'{'", "'}'", "'['", "']'", "'('", "')'", "identifier", "string", "string_name", "number", "color", "':'", "','", "'.'", "'='", "EOF", "ERROR" };
	return names[p_type];
}

// The element types that Array[...] accepts by name.
bool builtin_type_by_name(const String &p_name, Variant::Type &r_type) {
	// Starts at 1 to skip NIL and skips OBJECT, so class names are handled by the Resource and
	// class-registry branches of _parse_typed_array; e.g. "int" gives INT.
	for (int i = 1; i < Variant::VARIANT_MAX; i++) {
		if (i == Variant::OBJECT) {
			continue;
		}
		if (Variant::get_type_name(Variant::Type(i)) == p_name) {
			r_type = Variant::Type(i);
			return true;
		}
	}
	return false;
}

// "inf", "inf_neg" and "nan" stand for numbers inside constructors.
bool number_word(const Variant &p_word, double &r_value) {
	// Only identifier token values reach here, and those are Strings.
	String word = p_word;
	if (word == "inf") {
		r_value = INFINITY;
	} else if (word == "inf_neg") {
		r_value = -INFINITY;
	} else if (word == "nan") {
		r_value = NAN;
	} else {
		return false;
	}
	return true;
}

} // namespace

// Loads already under way keep the copy of the hook they took; only later loads see the new one.
void set_resource_load_hook(ResourceLoadHook p_hook) {
	std::lock_guard<std::mutex> lock(hook_mutex());
	load_hook() = std::move(p_hook);
}

// Line numbers count from p_first_line, and the text is copied once into _text as UTF-32.
VariantTextParser::VariantTextParser(const String &p_text, int p_first_line) :
		_text(p_text._get_std()), _line(p_first_line) {}

// A character held in _saved has already been taken from _text, so it is counted back. The clamp
// covers the end marker, which moves _pos one past the end: for "ab", after the end is read _pos
// is 3 and this returns 2.
int64_t VariantTextParser::get_position() const {
	int64_t pos = _pos - (_saved ? 1 : 0);
	return pos > int64_t(_text.size()) ? int64_t(_text.size()) : pos;
}

// Drops any pushback so the next read starts exactly at p_position; _line is left as it is.
void VariantTextParser::set_position(int64_t p_position) {
	_pos = p_position;
	_saved = 0;
}

// The end of the text reads once as a 0 character; the read after that is past the end (is_eof()).
char32_t VariantTextParser::_get_char() {
	// The first read at the end bumps _pos to size + 1, which makes is_eof() true; reads after
	// that leave _pos where it is.
	if (_pos >= int64_t(_text.size())) {
		if (_pos == int64_t(_text.size())) {
			_pos++;
		}
		return 0;
	}
	return _text[size_t(_pos++)];
}

// Skips whitespace, newlines and ';' comments, then returns one token. The end of the text gives
// TK_EOF with OK; a bad character gives TK_ERROR with ERR_PARSE_ERROR, and a bad quoted string
// gives TK_ERROR with the reader's own error.
Error VariantTextParser::get_token(Token &r_token, String &r_error) {
	bool string_name = false;
	while (true) {
		char32_t c;
		// _saved holds the character that ended a number, identifier or color. 0 means nothing is
		// held, so a held 0 (the end marker) is simply read again from the text.
		if (_saved) {
			c = _saved;
			_saved = 0;
		} else {
			c = _get_char();
			// is_eof() only holds once the end marker has been read; reading the marker itself
			// gives 0 and is handled by case 0.
			if (is_eof()) {
				r_token.type = TK_EOF;
				return OK;
			}
		}
		switch (c) {
			case U'\n':
				_line++;
				break;
			// Both the end of the text read once and a literal NUL inside the text end the token
			// stream.
			case 0:
				r_token.type = TK_EOF;
				return OK;
			case U'{':
				r_token.type = TK_CURLY_BRACKET_OPEN;
				return OK;
			case U'}':
				r_token.type = TK_CURLY_BRACKET_CLOSE;
				return OK;
			case U'[':
				r_token.type = TK_BRACKET_OPEN;
				return OK;
			case U']':
				r_token.type = TK_BRACKET_CLOSE;
				return OK;
			case U'(':
				r_token.type = TK_PARENTHESIS_OPEN;
				return OK;
			case U')':
				r_token.type = TK_PARENTHESIS_CLOSE;
				return OK;
			case U':':
				r_token.type = TK_COLON;
				return OK;
			case U';':
				// Comment to the end of the line.
				while (true) {
					char32_t ch = _get_char();
					if (is_eof()) {
						r_token.type = TK_EOF;
						return OK;
					}
					if (ch == U'\n') {
						_line++;
						break;
					}
				}
				break;
			case U',':
				r_token.type = TK_COMMA;
				return OK;
			case U'.':
				r_token.type = TK_PERIOD;
				return OK;
			case U'=':
				r_token.type = TK_EQUAL;
				return OK;
			// Collects the hex digits after '#' and gives "#" plus those digits to Color::html.
			// The first non-hex character, or the 0 end marker, is pushed back, so "#ff0000,"
			// leaves ',' for the next token.
			case U'#': {
				std::u32string code = U"#";
				while (true) {
					char32_t ch = _get_char();
					if (is_eof()) {
						r_token.type = TK_EOF;
						return OK;
					}
					if (!is_hex(ch)) {
						_saved = ch;
						break;
					}
					code.push_back(ch);
				}
				r_token.value = Color::html(String(code));
				r_token.type = TK_COLOR;
				return OK;
			}
			// '&' must be followed directly by '"'; the character after '&' is consumed even when
			// the check fails.
			case U'&':
				if (_get_char() != U'"') {
					r_error = "Expected '\"' after '&'";
					r_token.type = TK_ERROR;
					return ERR_PARSE_ERROR;
				}
				string_name = true;
				[[fallthrough]];
			case U'"': {
				std::u32string str;
				// Reading continues from _pos, just after the opening quote. _pos and _line are
				// passed to the reader along with the VALUE_TEXT escape rules.
				Error err = read_quoted_string(_text, _pos, EscapeSyntax::VALUE_TEXT, str, _line, r_error);
				if (err != OK) {
					r_token.type = TK_ERROR;
					return err;
				}
				if (string_name) {
					r_token.type = TK_STRING_NAME;
					r_token.value = StringName(String(str));
				} else {
					r_token.type = TK_STRING;
					r_token.value = String(str);
				}
				return OK;
			}
			default: {
				// Space, tab, '\r' and every other code up to 32 are skipped between tokens.
				if (c <= 32) {
					break;
				}
				if (c == U'-' || (c >= U'0' && c <= U'9')) {
					// A number: an int unless it has a fraction or an exponent. A lone '-' reads as 0.
					std::u32string num;
					if (c == U'-') {
						num.push_back(c);
						c = _get_char();
					}
					enum { INT_PART,
						DECIMALS,
						EXPONENT,
						DONE } reading = INT_PART;
					bool is_float = false;
					bool exp_sign = false;
					bool exp_digits = false;
					while (true) {
						bool digit = c >= U'0' && c <= U'9';
						switch (reading) {
							case INT_PART:
								if (c == U'.') {
									reading = DECIMALS;
									is_float = true;
								} else if (c == U'e') {
									reading = EXPONENT;
									is_float = true;
								} else if (!digit) {
									reading = DONE;
								}
								break;
							case DECIMALS:
								if (c == U'e') {
									reading = EXPONENT;
								} else if (!digit) {
									reading = DONE;
								}
								break;
							case EXPONENT:
								if (digit) {
									exp_digits = true;
								} else if ((c == U'-' || c == U'+') && !exp_sign && !exp_digits) {
									exp_sign = true;
								} else {
									reading = DONE;
								}
								break;
							case DONE:
								break;
						}
						if (reading == DONE) {
							break;
						}
						num.push_back(c);
						c = _get_char();
					}
					// The character that ended the number is pushed back for the next token; at
					// the end of the text this is the 0 marker, which leaves nothing held.
					_saved = c;
					r_token.type = TK_NUMBER;
					if (is_float) {
						r_token.value = String(num).to_float();
					} else {
						r_token.value = String(num).to_int();
					}
					return OK;
				}
				// Identifiers are ASCII letters, '_' and, after the first character, digits.
				// Non-ASCII letters fall through to "Unexpected character.".
				if (is_ascii_letter(c) || c == U'_') {
					std::u32string id;
					bool first = true;
					while (is_ascii_letter(c) || c == U'_' || (!first && c >= U'0' && c <= U'9')) {
						id.push_back(c);
						c = _get_char();
						first = false;
					}
					_saved = c;
					r_token.type = TK_IDENTIFIER;
					r_token.value = String(id);
					return OK;
				}
				r_error = "Unexpected character.";
				r_token.type = TK_ERROR;
				return ERR_PARSE_ERROR;
			}
		}
	}
}

// An error from the tokenizer stops here, before any value is built.
Error VariantTextParser::parse_value(Variant &r_value, String &r_error) {
	Token token;
	Error err = get_token(token, r_error);
	if (err != OK) {
		return err;
	}
	return parse_token_value(token, r_value, r_error);
}

// A tag's field or an assignment: a token the tokenizer refuses reads as an ERROR token.
Error VariantTextParser::_parse_assigned_value(Variant &r_value, String &r_error) {
	Token token;
	// The tokenizer's error code is dropped here: a TK_ERROR token fails in parse_token_value, and
	// its "Expected value, got ERROR." replaces r_error.
	get_token(token, r_error);
	return parse_token_value(token, r_value, r_error);
}

// Takes a token already read, so callers such as _parse_list and str_to_var can first test it for
// a closing bracket or EOF and then hand it over.
Error VariantTextParser::parse_token_value(const Token &p_token, Variant &r_value, String &r_error) {
	switch (p_token.type) {
		case TK_CURLY_BRACKET_OPEN: {
			Dictionary d;
			Error err = _parse_dictionary(d, r_error);
			if (err != OK) {
				return err;
			}
			r_value = d;
			return OK;
		}
		case TK_BRACKET_OPEN: {
			Array a;
			Error err = _parse_array(a, r_error);
			if (err != OK) {
				return err;
			}
			r_value = a;
			return OK;
		}
		case TK_IDENTIFIER:
			return _parse_identifier(p_token.value, r_value, r_error);
		case TK_NUMBER:
		case TK_STRING:
		case TK_STRING_NAME:
		case TK_COLOR:
			r_value = p_token.value;
			return OK;
		default:
			r_error = String("Expected value, got ") + String(token_name(p_token.type)) + String(".");
			return ERR_PARSE_ERROR;
	}
}

// Reads comma-separated items until p_syntax.close, giving each item's first token to p_item. A
// close token is accepted after an item, in an empty list, or after a comma only when
// trailing_comma is set. "[1,2,]" gives two elements; with trailing_comma off, "(1,)" hands ')' to
// the item callback, which rejects it. A leading comma, as in "(,1)", also reaches the callback
// and fails there.
Error VariantTextParser::_parse_list(const ListSyntax &p_syntax, const ListItem &p_item, String &r_error) {
	Token token;
	bool first = true;
	bool need_comma = false;
	while (true) {
		// This catches the end only when it was reached before this read; an end met by this read
		// arrives as a TK_EOF token and fails in the comma or item check instead.
		if (p_syntax.unexpected_end != nullptr && is_eof()) {
			r_error = p_syntax.unexpected_end;
			return ERR_FILE_CORRUPT;
		}
		Error err = get_token(token, r_error);
		// Tokenizer errors stop the list only when p_syntax.unexpected_end is set; otherwise the
		// TK_ERROR token goes on to fail in the comma or item check.
		if (err != OK && p_syntax.unexpected_end != nullptr) {
			return err;
		}
		if (token.type == p_syntax.close && (need_comma || first || p_syntax.trailing_comma)) {
			return OK;
		}
		if (need_comma) {
			if (token.type != TK_COMMA) {
				r_error = p_syntax.expected_separator;
				return ERR_PARSE_ERROR;
			}
			need_comma = false;
			continue;
		}
		err = p_item(token);
		if (err != OK) {
			return err;
		}
		first = false;
		need_comma = true;
	}
}

Error VariantTextParser::_parse_array(Array &r_array, String &r_error) {
	static const ListSyntax syntax = { TK_BRACKET_CLOSE, true, "Expected ','", "Unexpected End of File while parsing array" };
	return _parse_list(
			syntax, [&](const Token &p_first) {
				Variant value;
				Error err = parse_token_value(p_first, value, r_error);
				if (err == OK) {
					r_array.push_back(value);
				}
				return err;
			},
			r_error);
}

Error VariantTextParser::_parse_dictionary(Dictionary &r_dict, String &r_error) {
	static const ListSyntax syntax = { TK_CURLY_BRACKET_CLOSE, true, "Expected '}' or ','", "Unexpected End of File while parsing dictionary" };
	return _parse_list(
			syntax, [&](const Token &p_key) { return _parse_dictionary_entry(p_key, r_dict, r_error); }, r_error);
}

// key ":" value, from the key's first token.
Error VariantTextParser::_parse_dictionary_entry(const Token &p_key, Dictionary &r_dict, String &r_error) {
	Variant key;
	// A key may be any value, including an array or a dictionary.
	Error err = parse_token_value(p_key, key, r_error);
	if (err != OK) {
		return err;
	}
	Token token;
	err = get_token(token, r_error);
	if (err != OK) {
		return err;
	}
	if (token.type != TK_COLON) {
		r_error = "Expected ':'";
		return ERR_PARSE_ERROR;
	}
	Variant value;
	err = parse_value(value, r_error);
	// The entry is still stored when the value reports ERR_FILE_MISSING_DEPENDENCIES, using
	// whatever value was produced.
	if (err != OK && err != ERR_FILE_MISSING_DEPENDENCIES) {
		return err;
	}
	// A key that appears twice keeps the later value.
	r_dict[key] = value;
	return OK;
}

// "(" number {"," number} ")" or "()".
Error VariantTextParser::_parse_construct(std::vector<double> &r_args, String &r_error) {
	// No trailing comma is allowed, and there is no end-of-file message, so a missing ')' fails as
	// an unexpected token.
	static const ListSyntax syntax = { TK_PARENTHESIS_CLOSE, false, "Expected ',' or ')' in constructor", nullptr };
	Token token;
	get_token(token, r_error);
	if (token.type != TK_PARENTHESIS_OPEN) {
		r_error = "Expected '(' in constructor";
		return ERR_PARSE_ERROR;
	}
	return _parse_list(
			syntax, [&](const Token &p_first) {
				double value = 0;
				// Both int and float tokens are accepted, and each is stored as a double.
				if (p_first.type == TK_NUMBER) {
					value = double(p_first.value);
				} else if (!(p_first.type == TK_IDENTIFIER && number_word(p_first.value, value))) {
					r_error = "Expected float in constructor";
					return ERR_PARSE_ERROR;
				}
				r_args.push_back(value);
				return OK;
			},
			r_error);
}

// "(" string {"," string} [","] ")".
Error VariantTextParser::_parse_string_list(PackedStringArray &r_strings, String &r_error) {
	// Only plain strings are taken; &"..." names are rejected with "Expected string".
	static const ListSyntax syntax = { TK_PARENTHESIS_CLOSE, true, "Expected ',' or ')'", nullptr };
	Token token;
	get_token(token, r_error);
	if (token.type != TK_PARENTHESIS_OPEN) {
		r_error = "Expected '('";
		return ERR_PARSE_ERROR;
	}
	return _parse_list(
			syntax, [&](const Token &p_first) {
				if (p_first.type != TK_STRING) {
					r_error = "Expected string";
					return ERR_PARSE_ERROR;
				}
				r_strings.push_back(p_first.value);
				return OK;
			},
			r_error);
}

// Keywords and the number words are tested before any constructor name, so "nan" is a float and
// "nil" is the same as "null".
Error VariantTextParser::_parse_identifier(const String &p_id, Variant &r_value, String &r_error) {
	if (p_id == "true") {
		r_value = true;
		return OK;
	}
	if (p_id == "false") {
		r_value = false;
		return OK;
	}
	if (p_id == "null" || p_id == "nil") {
		r_value = Variant();
		return OK;
	}
	double word = 0;
	if (number_word(p_id, word)) {
		r_value = word;
		return OK;
	}
	if (p_id == "Object") {
		return _parse_object(r_value, r_error);
	}
	if (p_id == "Resource" || p_id == "SubResource" || p_id == "ExtResource") {
		return _parse_resource_ref(p_id, r_value, r_error);
	}
	if (p_id == "Array") {
		return _parse_typed_array(r_value, r_error);
	}
	if (p_id == "NodePath") {
		Token token;
		get_token(token, r_error);
		if (token.type != TK_PARENTHESIS_OPEN) {
			r_error = "Expected '('";
			return ERR_PARSE_ERROR;
		}
		get_token(token, r_error);
		if (token.type != TK_STRING) {
			r_error = "Expected string as argument for NodePath()";
			return ERR_PARSE_ERROR;
		}
		NodePath path = NodePath(String(token.value));
		get_token(token, r_error);
		if (token.type != TK_PARENTHESIS_CLOSE) {
			r_error = "Expected ')'";
			return ERR_PARSE_ERROR;
		}
		r_value = path;
		return OK;
	}
	if (p_id == "RID") {
		Token token;
		get_token(token, r_error);
		if (token.type != TK_PARENTHESIS_OPEN) {
			r_error = "Expected '('";
			return ERR_PARSE_ERROR;
		}
		get_token(token, r_error);
		// An empty "RID()" gives the empty RID; otherwise the id is taken from one integer token.
		if (token.type == TK_PARENTHESIS_CLOSE) {
			r_value = ::godot::RID();
			return OK;
		}
		if (token.type != TK_NUMBER) {
			r_error = "Expected number as argument or ')'";
			return ERR_PARSE_ERROR;
		}
		::godot::RID rid = ::godot::RID::_from_id(uint64_t(int64_t(token.value)));
		get_token(token, r_error);
		if (token.type != TK_PARENTHESIS_CLOSE) {
			r_error = "Expected ')'";
			return ERR_PARSE_ERROR;
		}
		r_value = rid;
		return OK;
	}
	// Only the empty forms "Callable()" and "Signal()" are accepted, and they build empty values.
	if (p_id == "Callable" || p_id == "Signal") {
		Token token;
		get_token(token, r_error);
		if (token.type != TK_PARENTHESIS_OPEN) {
			r_error = "Expected '('";
			return ERR_PARSE_ERROR;
		}
		get_token(token, r_error);
		if (token.type != TK_PARENTHESIS_CLOSE) {
			r_error = "Expected ')'";
			return ERR_PARSE_ERROR;
		}
		r_value = p_id == "Callable" ? Variant(Callable()) : Variant(Signal());
		return OK;
	}
	// All three spellings use the string-list syntax.
	if (p_id == "PackedStringArray" || p_id == "PoolStringArray" || p_id == "StringArray") {
		PackedStringArray strings;
		Error err = _parse_string_list(strings, r_error);
		if (err == OK) {
			r_value = strings;
		}
		return err;
	}

	// Constructors taking numbers.
	struct Construct {
		size_t count; // 0: any number of arguments
		// When count is non-zero, the caller has checked that exactly count arguments are present,
		// so fixed builders index within bounds. Variadic builders walk the whole list.
		std::function<Variant(const std::vector<double> &)> build;
	};
	using A = const std::vector<double> &;
	// A function-local static, so it is built once, on first use.
	static const std::map<std::u32string, Construct> constructs = {
		{ U"Vector2", { 2, [](A a) { return Variant(Vector2(a[0], a[1])); } } },
		{ U"Vector2i", { 2, [](A a) { return Variant(Vector2i(int32_t(a[0]), int32_t(a[1]))); } } },
		{ U"Rect2", { 4, [](A a) { return Variant(Rect2(a[0], a[1], a[2], a[3])); } } },
		{ U"Rect2i", { 4, [](A a) { return Variant(Rect2i(int32_t(a[0]), int32_t(a[1]), int32_t(a[2]), int32_t(a[3]))); } } },
		{ U"Vector3", { 3, [](A a) { return Variant(Vector3(a[0], a[1], a[2])); } } },
		{ U"Vector3i", { 3, [](A a) { return Variant(Vector3i(int32_t(a[0]), int32_t(a[1]), int32_t(a[2]))); } } },
		{ U"Vector4", { 4, [](A a) { return Variant(Vector4(a[0], a[1], a[2], a[3])); } } },
		{ U"Vector4i", { 4, [](A a) { return Variant(Vector4i(int32_t(a[0]), int32_t(a[1]), int32_t(a[2]), int32_t(a[3]))); } } },
		{ U"Transform2D", { 6, [](A a) { return Variant(Transform2D(a[0], a[1], a[2], a[3], a[4], a[5])); } } },
		{ U"Matrix32", { 6, [](A a) { return Variant(Transform2D(a[0], a[1], a[2], a[3], a[4], a[5])); } } },
		{ U"Plane", { 4, [](A a) { return Variant(Plane(a[0], a[1], a[2], a[3])); } } },
		{ U"Quaternion", { 4, [](A a) { return Variant(Quaternion(a[0], a[1], a[2], a[3])); } } },
		{ U"Quat", { 4, [](A a) { return Variant(Quaternion(a[0], a[1], a[2], a[3])); } } },
		{ U"AABB", { 6, [](A a) { return Variant(::godot::AABB(Vector3(a[0], a[1], a[2]), Vector3(a[3], a[4], a[5]))); } } },
		{ U"Rect3", { 6, [](A a) { return Variant(::godot::AABB(Vector3(a[0], a[1], a[2]), Vector3(a[3], a[4], a[5]))); } } },
		{ U"Basis", { 9, [](A a) { return Variant(Basis(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8])); } } },
		{ U"Matrix3", { 9, [](A a) { return Variant(Basis(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8])); } } },
		{ U"Transform3D", { 12, [](A a) { return Variant(Transform3D(Basis(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]), Vector3(a[9], a[10], a[11]))); } } },
		{ U"Transform", { 12, [](A a) { return Variant(Transform3D(Basis(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]), Vector3(a[9], a[10], a[11]))); } } },
		{ U"Projection", { 16, [](A a) { return Variant(Projection(Vector4(a[0], a[1], a[2], a[3]), Vector4(a[4], a[5], a[6], a[7]), Vector4(a[8], a[9], a[10], a[11]), Vector4(a[12], a[13], a[14], a[15]))); } } },
		{ U"Color", { 4, [](A a) { return Variant(Color(a[0], a[1], a[2], a[3])); } } },
		{ U"PackedByteArray", { 0, [](A a) {
								   PackedByteArray p;
								   for (double v : a) {
									   p.push_back(int64_t(v));
								   }
								   return Variant(p);
							   } } },
		{ U"PackedInt32Array", { 0, [](A a) {
									PackedInt32Array p;
									for (double v : a) {
										p.push_back(int64_t(v));
									}
									return Variant(p);
								} } },
		{ U"PackedInt64Array", { 0, [](A a) {
									PackedInt64Array p;
									for (double v : a) {
										p.push_back(int64_t(v));
									}
									return Variant(p);
								} } },
		{ U"PackedFloat32Array", { 0, [](A a) {
									  PackedFloat32Array p;
									  for (double v : a) {
										  p.push_back(v);
									  }
									  return Variant(p);
								  } } },
		{ U"PackedFloat64Array", { 0, [](A a) {
									  PackedFloat64Array p;
									  for (double v : a) {
										  p.push_back(v);
									  }
									  return Variant(p);
								  } } },
		{ U"PackedVector2Array", { 0, [](A a) {
									  PackedVector2Array p;
									  // Numbers are taken in pairs and a leftover one is dropped:
									  // (1,2,3) gives one Vector2(1, 2). The Vector3 and Color
									  // builders below group by three and four in the same way.
									  for (size_t i = 0; i + 1 < a.size(); i += 2) {
										  p.push_back(Vector2(a[i], a[i + 1]));
									  }
									  return Variant(p);
								  } } },
		{ U"PackedVector3Array", { 0, [](A a) {
									  PackedVector3Array p;
									  for (size_t i = 0; i + 2 < a.size(); i += 3) {
										  p.push_back(Vector3(a[i], a[i + 1], a[i + 2]));
									  }
									  return Variant(p);
								  } } },
		{ U"PackedColorArray", { 0, [](A a) {
									PackedColorArray p;
									for (size_t i = 0; i + 3 < a.size(); i += 4) {
										p.push_back(Color(a[i], a[i + 1], a[i + 2], a[i + 3]));
									}
									return Variant(p);
								} } },
	};
	// Names used by older files.
	static const std::map<std::u32string, std::u32string> aliases = {
		{ U"PoolByteArray", U"PackedByteArray" },
		{ U"ByteArray", U"PackedByteArray" },
		{ U"PoolIntArray", U"PackedInt32Array" },
		{ U"IntArray", U"PackedInt32Array" },
		{ U"PoolRealArray", U"PackedFloat32Array" },
		{ U"FloatArray", U"PackedFloat32Array" },
		{ U"PoolVector2Array", U"PackedVector2Array" },
		{ U"Vector2Array", U"PackedVector2Array" },
		{ U"PoolVector3Array", U"PackedVector3Array" },
		{ U"Vector3Array", U"PackedVector3Array" },
		{ U"PoolColorArray", U"PackedColorArray" },
		{ U"ColorArray", U"PackedColorArray" },
	};
	// Old names are mapped first, so "PoolIntArray(1,2)" builds a PackedInt32Array.
	std::u32string name = p_id._get_std();
	auto alias = aliases.find(name);
	if (alias != aliases.end()) {
		name = alias->second;
	}
	auto it = constructs.find(name);
	if (it == constructs.end()) {
		r_error = String("Unexpected identifier '") + p_id + String("'.");
		return ERR_PARSE_ERROR;
	}
	std::vector<double> args;
	Error err = _parse_construct(args, r_error);
	if (err != OK) {
		return err;
	}
	// The count is checked only after the arguments are parsed: "Vector2(1)" parses cleanly, then
	// fails with "Expected 2 arguments for constructor".
	if (it->second.count != 0 && args.size() != it->second.count) {
		r_error = String("Expected ") + String::num_int64(int64_t(it->second.count)) + String(" arguments for constructor");
		return ERR_PARSE_ERROR;
	}
	r_value = it->second.build(args);
	return OK;
}

// Object(Class,"property":value,...): a new instance with those properties set.
Error VariantTextParser::_parse_object(Variant &r_value, String &r_error) {
	Token token;
	get_token(token, r_error);
	if (token.type != TK_PARENTHESIS_OPEN) {
		r_error = "Expected '('";
		return ERR_PARSE_ERROR;
	}
	get_token(token, r_error);
	if (token.type != TK_IDENTIFIER) {
		r_error = "Expected identifier with type of object";
		return ERR_PARSE_ERROR;
	}
	String type = token.value;
	// Creates the object by class name; an unregistered name gives nullptr.
	Object *obj = ClassRegistry::instantiate(StringName(type));
	if (obj == nullptr) {
		r_error = String("Can't instantiate Object() of type: ") + type;
		return ERR_PARSE_ERROR;
	}
	// Holding the object in a Variant keeps a ref-counted one alive and frees it on failure.
	Variant holder(obj);
	// A Variant does not free a plain Object, so for those the holder is cleared and the object
	// deleted. A RefCounted one is freed when holder releases its reference.
	auto fail = [&](Error p_err) {
		if (Object::cast_to<RefCounted>(obj) == nullptr) {
			holder = Variant();
			memdelete(obj);
		}
		return p_err;
	};
	get_token(token, r_error);
	// The class name must be followed by a comma, so "Object(Node)" with no properties is
	// rejected.
	if (token.type != TK_COMMA) {
		r_error = "Expected ',' after object type";
		return fail(ERR_PARSE_ERROR);
	}
	static const ListSyntax syntax = { TK_PARENTHESIS_CLOSE, true, "Expected '}' or ','", "Unexpected End of File while parsing Object()" };
	Error err = _parse_list(
			syntax, [&](const Token &p_name) { return _parse_object_property(p_name, obj, r_error); }, r_error);
	if (err != OK) {
		return fail(err);
	}
	r_value = holder;
	return OK;
}

// "name" ":" value, from the name's token; sets the property.
Error VariantTextParser::_parse_object_property(const Token &p_name, Object *p_object, String &r_error) {
	if (p_name.type != TK_STRING) {
		r_error = "Expected property name as string";
		return ERR_PARSE_ERROR;
	}
	Token token;
	get_token(token, r_error);
	if (token.type != TK_COLON) {
		r_error = "Expected ':'";
		return ERR_PARSE_ERROR;
	}
	Variant value;
	Error err = parse_value(value, r_error);
	if (err != OK) {
		return err;
	}
	// Each property is set as soon as it is parsed, in text order, so a repeated name ends with
	// the later value.
	p_object->set(StringName(String(p_name.value)), value);
	return OK;
}

// Resource() takes only a string. SubResource and ExtResource also take a number, which becomes
// its decimal text, so SubResource(3) looks up "3". With _refs set, the callback resolves kind and
// id; otherwise the id is used as a path for the load hook.
Error VariantTextParser::_parse_resource_ref(const String &p_kind, Variant &r_value, String &r_error) {
	Token token;
	get_token(token, r_error);
	if (token.type != TK_PARENTHESIS_OPEN) {
		r_error = String("Expected '(' as argument for ") + p_kind + String("().");
		return ERR_PARSE_ERROR;
	}
	get_token(token, r_error);
	String id;
	if (token.type == TK_STRING) {
		id = token.value;
	} else if (token.type == TK_NUMBER && p_kind != "Resource") {
		id = String::num_int64(int64_t(token.value));
	} else {
		r_error = String("Expected string as argument for ") + p_kind + String("().");
		return ERR_PARSE_ERROR;
	}
	Variant value;
	if (_refs) {
		// Errors from the callback are returned unchanged; r_value is then left as it was.
		Error err = _refs(p_kind, id, value, r_error);
		if (err != OK) {
			return err;
		}
	} else {
		value = load_resource(id);
		if (value.get_type() == Variant::NIL) {
			r_error = String("Can't load resource at path: '") + id + String("'.");
			return ERR_PARSE_ERROR;
		}
	}
	get_token(token, r_error);
	// The id has already been resolved here. The later arguments are skipped up to ')', and a
	// tokenizer error or EOF ends the skip and then fails the ')' check.
	if (token.type == TK_COMMA && p_kind == "ExtResource") {
		// Older files name the type and path after the id.
		while (token.type != TK_PARENTHESIS_CLOSE && token.type != TK_EOF && token.type != TK_ERROR) {
			get_token(token, r_error);
		}
	}
	if (token.type != TK_PARENTHESIS_CLOSE) {
		r_error = "Expected ')'";
		return ERR_PARSE_ERROR;
	}
	r_value = value;
	return OK;
}

// Array[Type]([...]).
Error VariantTextParser::_parse_typed_array(Variant &r_value, String &r_error) {
	Token token;
	get_token(token, r_error);
	if (token.type != TK_BRACKET_OPEN) {
		r_error = "Expected '['";
		return ERR_PARSE_ERROR;
	}
	get_token(token, r_error);
	if (token.type != TK_IDENTIFIER) {
		r_error = "Expected type identifier";
		return ERR_PARSE_ERROR;
	}
	String type_name = token.value;
	Array typed;
	Variant::Type builtin = Variant::NIL;
	// A built-in element type such as "int" or "Vector2" types the array by that Variant type.
	if (builtin_type_by_name(type_name, builtin)) {
		typed.set_typed(builtin, StringName(), Variant());
	} else if (type_name == "Resource" || type_name == "SubResource" || type_name == "ExtResource") {
		// Array[Resource] names the class; Array[ExtResource("id")] a script, whose arrays stay untyped here.
		int64_t pos = _pos;
		// Saves the position, pushback and line so the parser can look one token ahead. Only
		// "Resource" followed by ']' types the array by class. Any other case rewinds so that
		// _parse_resource_ref reads the "(...)" arguments, and "SubResource]" then fails with
		// "Expected '('".
		char32_t saved = _saved;
		int line = _line;
		get_token(token, r_error);
		if (token.type == TK_BRACKET_CLOSE && type_name == "Resource") {
			typed.set_typed(Variant::OBJECT, StringName(type_name), Variant());
		} else {
			_pos = pos;
			_saved = saved;
			_line = line;
			Variant script;
			Error err = _parse_resource_ref(type_name, script, r_error);
			if (err != OK) {
				return err;
			}
			// Marks the ']' as not yet read, so the check below consumes it after the reference.
			token.type = TK_EOF;
		}
	} else if (ClassRegistry::exists(StringName(type_name))) {
		typed.set_typed(Variant::OBJECT, StringName(type_name), Variant());
	}
	// The look-ahead for Array[Resource] has already read ']', so it is not read again.
	if (token.type != TK_BRACKET_CLOSE) {
		get_token(token, r_error);
		if (token.type != TK_BRACKET_CLOSE) {
			r_error = "Expected ']'";
			return ERR_PARSE_ERROR;
		}
	}
	get_token(token, r_error);
	if (token.type != TK_PARENTHESIS_OPEN) {
		r_error = "Expected '('";
		return ERR_PARSE_ERROR;
	}
	get_token(token, r_error);
	if (token.type != TK_BRACKET_OPEN) {
		r_error = "Expected '['";
		return ERR_PARSE_ERROR;
	}
	Array values;
	Error err = _parse_array(values, r_error);
	if (err != OK) {
		return err;
	}
	get_token(token, r_error);
	if (token.type != TK_PARENTHESIS_CLOSE) {
		r_error = "Expected ')'";
		return ERR_PARSE_ERROR;
	}
	// The elements are parsed untyped and then assigned into the array that carries the element
	// type.
	typed.assign(values);
	r_value = typed;
	return OK;
}

// A tag is '[' name, followed by any number of key=value fields, then ']'.
Error VariantTextParser::parse_tag(Tag &r_tag, String &r_error) {
	Token token;
	Error err = get_token(token, r_error);
	if (err != OK) {
		return err;
	}
	if (token.type != TK_BRACKET_OPEN) {
		r_error = "Expected '['";
		return ERR_PARSE_ERROR;
	}
	return _parse_tag_after_bracket(r_tag, r_error);
}

// Clears r_tag first, so after a failure it holds only what was read before the error.
Error VariantTextParser::_parse_tag_after_bracket(Tag &r_tag, String &r_error) {
	r_tag.name = String();
	r_tag.fields = Dictionary();
	Token token;
	get_token(token, r_error);
	if (token.type != TK_IDENTIFIER) {
		r_error = "Expected identifier (tag name)";
		return ERR_PARSE_ERROR;
	}
	r_tag.name = token.value;
	// While parsing_name is true, '.' or ':' followed by an identifier extends the name. In "[a.b
	// c=1]" the name becomes "a.b", then c opens the fields, and after that the name is never
	// extended again.
	bool parsing_name = true;
	while (true) {
		if (is_eof()) {
			r_error = vformat("Unexpected End of File while parsing tag: %s", r_tag.name);
			return ERR_PARSE_ERROR;
		}
		Error err = get_token(token, r_error);
		if (err != OK) {
			return err;
		}
		if (token.type == TK_BRACKET_CLOSE) {
			return OK;
		}
		if (parsing_name && (token.type == TK_PERIOD || token.type == TK_COLON)) {
			// Tag names such as [section.platform] or [a:b].
			r_tag.name += token.type == TK_PERIOD ? "." : ":";
			get_token(token, r_error);
		} else {
			parsing_name = false;
		}
		if (token.type != TK_IDENTIFIER) {
			r_error = "Expected Identifier";
			return ERR_PARSE_ERROR;
		}
		String id = token.value;
		if (parsing_name) {
			r_tag.name += id;
			continue;
		}
		get_token(token, r_error);
		if (token.type != TK_EQUAL) {
			r_error = "Expected '='";
			return ERR_PARSE_ERROR;
		}
		Variant value;
		// The field keys are the identifier Strings; a key that appears twice keeps the later
		// value.
		err = _parse_assigned_value(value, r_error);
		if (err != OK) {
			return err;
		}
		r_tag.fields[id] = value;
	}
}

// Reads the next item of a file body, which is either a tag (r_assign left empty) or key = value.
// Every character above 32 other than '=' and '"' is added to the key, so "a b = 1" gives the key
// "ab" and "a[0] = 1" gives "a[0]". ERR_FILE_EOF is returned if the text ends before either item
// is complete.
Error VariantTextParser::parse_tag_assign_eof(Tag &r_tag, String &r_assign, Variant &r_value, String &r_error) {
	r_assign = String();
	std::u32string what;
	while (true) {
		char32_t c;
		if (_saved) {
			c = _saved;
			_saved = 0;
		} else {
			c = _get_char();
		}
		if (is_eof()) {
			return ERR_FILE_EOF;
		}
		// A comment runs to the end of its line and may appear anywhere before '='; the end of the
		// text inside a comment gives ERR_FILE_EOF.
		if (c == U';') {
			while (true) {
				char32_t ch = _get_char();
				if (is_eof()) {
					return ERR_FILE_EOF;
				}
				if (ch == U'\n') {
					_line++;
					break;
				}
			}
			continue;
		}
		// '[' opens a tag only before any key character has been collected.
		if (c == U'[' && what.empty()) {
			return _parse_tag_after_bracket(r_tag, r_error);
		}
		if (c > 32) {
			if (c == U'"') {
				// The quote is pushed back so that get_token reads the whole quoted string; its
				// decoded text replaces anything collected for the key so far.
				_saved = c;
				Token token;
				Error err = get_token(token, r_error);
				if (err != OK) {
					return err;
				}
				if (token.type != TK_STRING) {
					r_error = "Error reading quoted string";
					return ERR_INVALID_DATA;
				}
				what = String(token.value)._get_std();
			} else if (c != U'=') {
				what.push_back(c);
			} else {
				r_assign = String(what);
				return _parse_assigned_value(r_value, r_error);
			}
		} else if (c == U'\n') {
			_line++;
		}
	}
}

// Parses only the first value, so text after it is ignored and "1 2" gives 1. Empty text, or text
// holding only whitespace and comments, gives ERR_FILE_EOF with an empty error string. Every
// failure returns Nil, which looks the same as a parsed "null".
Variant str_to_var(const String &p_text, String *r_error) {
	VariantTextParser parser(p_text);
	VariantTextParser::Token token;
	String error;
	Variant value;
	Error err = parser.get_token(token, error);
	if (err == OK && token.type == VariantTextParser::TK_EOF) {
		err = ERR_FILE_EOF;
	} else if (err == OK) {
		err = parser.parse_token_value(token, value, error);
	}
	if (err != OK) {
		value = Variant();
	}
	// r_error may be null; when it is set, it receives the message, which is empty on success.
	if (r_error != nullptr) {
		*r_error = error;
	}
	return value;
}

} // namespace godot::internal

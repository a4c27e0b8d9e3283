/*
 * Turns GDScript source into a flat token list in one forward pass, tracking position, line,
 * bracket depth and a stack of indentation widths. tokenize drives the loop. At each line start
 * outside brackets, read_line_start measures the indentation and emits INDENT or DEDENT.
 * Elsewhere, read_token dispatches on the first character to the number, string, word, node path,
 * annotation or operator reader, and each appends through push with the current line. Line breaks
 * become NEWLINE only outside brackets and never twice in a row; at the end open blocks are closed
 * and an END token is appended.
 */
#include "gdscript/gdscript_tokenizer.h"

#include <godot_cpp/variant/node_path.hpp>
#include <godot_cpp/variant/string_name.hpp>

#include <cmath>

namespace godot::internal {

namespace {

const char *const KEYWORDS[] = {
	"if",
	"elif",
	"else",
	"for",
	"while",
	"break",
	"continue",
	"pass",
	"return",
	"match",
	"when",
	"var",
	"const",
	"func",
	"class",
	"class_name",
	"extends",
	"is",
	"in",
	"as",
	"self",
	"signal",
	"static",
	"enum",
	"and",
	"or",
	"not",
	"await",
	"super",
	"breakpoint",
	"preload",
	"void",
	"assert",
	"yield",
	"namespace",
	"trait",
};

// Longest first, so that the first match is the whole operator.
const char *const OPERATORS[] = {
	"**=",
	"<<=",
	">>=",
	"**",
	"<<",
	">>",
	"==",
	"!=",
	"<=",
	">=",
	"&&",
	"||",
	"+=",
	"-=",
	"*=",
	"/=",
	"%=",
	"&=",
	"|=",
	"^=",
	"->",
	":=",
	"+",
	"-",
	"*",
	"/",
	"%",
	"<",
	">",
	"=",
	"!",
	"~",
	"&",
	"|",
	"^",
	"(",
	")",
	"[",
	"]",
	"{",
	"}",
	",",
	":",
	".",
	";",
};

bool is_word_start(char32_t c) {
	// Any code point above 127 may start or continue a word, so non-ASCII identifiers are read as
	// words.
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c > 127;
}

bool is_digit(char32_t c) {
	return c >= '0' && c <= '9';
}

bool is_word_char(char32_t c) {
	return is_word_start(c) || is_digit(c);
}

bool is_hex_digit(char32_t c) {
	return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_keyword(const String &p_word) {
	for (const char *keyword : KEYWORDS) {
		if (p_word == keyword) {
			return true;
		}
	}
	return false;
}

} // namespace

char32_t GDScriptTokenizer::peek(int64_t p_offset) const {
	int64_t at = pos + p_offset;
	return at < source.length() ? source[int(at)] : U'\0';
}

bool GDScriptTokenizer::fail(const String &p_message) {
	// Only the first error is kept, so a later fail on the way out cannot overwrite the message
	// and line that caused it.
	if (error.is_empty()) {
		error = p_message;
		error_line = line;
	}
	return false;
}

void GDScriptTokenizer::push(GDScriptToken::Type p_type, const String &p_text, const Variant &p_value) {
	GDScriptToken token;
	token.type = p_type;
	token.text = p_text;
	token.value = p_value;
	token.line = line;
	tokens->push_back(token);
}

bool GDScriptTokenizer::tokenize(const String &p_source, std::vector<GDScriptToken> &r_tokens) {
	source = p_source;
	pos = 0;
	line = 1;
	bracket_depth = 0;
	indents = { 0 };
	tokens = &r_tokens;
	error = String();
	bool line_start = true;
	while (pos < source.length()) {
		if (line_start) {
			// Indentation counts only outside brackets.
			line_start = false;
			if (bracket_depth == 0 && !read_line_start()) {
				return false;
			}
			continue;
		}
		char32_t c = peek();
		if (c == '\n') {
			// A NEWLINE is emitted only outside brackets, after some token and not after another
			// NEWLINE. Blank lines and line breaks inside brackets therefore add nothing.
			if (bracket_depth == 0 && !tokens->empty() && tokens->back().type != GDScriptToken::NEWLINE) {
				push(GDScriptToken::NEWLINE, String());
			}
			pos++;
			line++;
			line_start = true;
		} else if (c == ' ' || c == '\t' || c == '\r') {
			pos++;
		} else if (c == '#') {
			while (pos < source.length() && peek() != '\n') {
				pos++;
			}
		} else if (c == '\\' && (peek(1) == '\n' || (peek(1) == '\r' && peek(2) == '\n'))) {
			// A backslash at the end of a line joins it to the next. Two characters are skipped
			// for a \n ending and three for \r\n, and the line count still advances.
			pos += peek(1) == '\n' ? 2 : 3;
			line++;
		} else if (!read_token()) {
			return false;
		}
	}
	if (bracket_depth > 0) {
		return fail("Unexpected end of file: a bracket is not closed.");
	}
	if (!tokens->empty() && tokens->back().type != GDScriptToken::NEWLINE) {
		push(GDScriptToken::NEWLINE, String());
	}
	close_blocks(0);
	push(GDScriptToken::END, String());
	return true;
}

// Measures the indentation of a line; blank and comment lines are skipped.
bool GDScriptTokenizer::read_line_start() {
	while (pos < source.length()) {
		int column = 0;
		bool tabs = false;
		bool spaces = false;
		// A tab counts as 4 columns and a space as 1. Mixing both within one line's indentation is
		// an error, though separate lines may each use either.
		while (peek() == ' ' || peek() == '\t') {
			tabs = tabs || peek() == '\t';
			spaces = spaces || peek() == ' ';
			column += peek() == '\t' ? 4 : 1;
			pos++;
		}
		char32_t c = peek();
		if (c == '\r') {
			pos++;
			c = peek();
		}
		if (c == '#') {
			while (pos < source.length() && peek() != '\n') {
				pos++;
			}
			c = peek();
		}
		if (c == '\n') {
			pos++;
			line++;
			continue;
		}
		if (c == '\0' && pos >= source.length()) {
			return true;
		}
		if (tabs && spaces) {
			return fail("Mixed use of tabs and spaces for indentation.");
		}
		if (column > indents.back()) {
			if (tokens->empty()) {
				return fail("Unexpected indentation.");
			}
			indents.push_back(column);
			push(GDScriptToken::INDENT, String());
			return true;
		}
		return close_blocks(column);
	}
	return true;
}

// Pops every level wider than p_indent, one DEDENT each, then requires the new width to equal a
// level on the stack. Example: with widths 0, 4, 8, a line at 4 emits one DEDENT. A line at 2 pops
// 8 and 4, emitting two DEDENTs, then fails because 0 is not 2.
bool GDScriptTokenizer::close_blocks(int p_indent) {
	while (indents.back() > p_indent) {
		indents.pop_back();
		push(GDScriptToken::DEDENT, String());
	}
	if (indents.back() != p_indent) {
		return fail("Unindent doesn't match the previous indentation level.");
	}
	return true;
}

bool GDScriptTokenizer::read_token() {
	char32_t c = peek();
	if (is_digit(c) || (c == '.' && is_digit(peek(1)))) {
		return read_number();
	}
	if (c == '"' || c == '\'') {
		return read_string(c, false);
	}
	// The string is read normally and the pushed token's value is then converted: &"name" yields a
	// StringName, ^"path" a NodePath.
	if ((c == '&' || c == '^') && (peek(1) == '"' || peek(1) == '\'')) {
		pos++;
		if (!read_string(peek(), false)) {
			return false;
		}
		GDScriptToken &token = tokens->back();
		token.value = c == '&' ? Variant(StringName(token.value.operator String())) : Variant(NodePath(token.value.operator String()));
		return true;
	}
	if (c == 'r' && (peek(1) == '"' || peek(1) == '\'')) {
		pos++;
		return read_string(peek(), true);
	}
	if (is_word_start(c)) {
		read_word();
		return true;
	}
	if (c == '$') {
		pos++;
		return read_node_path();
	}
	if (c == '@') {
		pos++;
		int64_t start = pos;
		while (is_word_char(peek())) {
			pos++;
		}
		push(GDScriptToken::ANNOTATION, source.substr(start, pos - start));
		return true;
	}
	return read_operator();
}

bool GDScriptTokenizer::read_number() {
	int64_t start = pos;
	// Hex and binary literals accumulate digit by digit, skipping underscores, with letters folded
	// to lower case before mapping. Example: 0xFF gives 15*16+15 = 255, 0b101 gives 5, and 0b12
	// fails at the 2.
	if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X' || peek(1) == 'b' || peek(1) == 'B')) {
		bool hex = peek(1) == 'x' || peek(1) == 'X';
		pos += 2;
		int64_t value = 0;
		while (is_hex_digit(peek()) || peek() == '_') {
			char32_t d = peek();
			pos++;
			if (d == '_') {
				continue;
			}
			int digit = is_digit(d) ? int(d - '0') : int((d | 0x20) - 'a' + 10);
			if (!hex && digit > 1) {
				return fail("Invalid digit in binary number.");
			}
			value = value * (hex ? 16 : 2) + digit;
		}
		push(GDScriptToken::LITERAL, source.substr(start, pos - start), value);
		return true;
	}
	bool is_float = false;
	String digits;
	auto read_digits = [&]() {
		while (is_digit(peek()) || peek() == '_') {
			if (peek() != '_') {
				digits += String::chr(peek());
			}
			pos++;
		}
	};
	read_digits();
	// The dot belongs to the number only when no word character follows it. So 1.abs() stays the
	// integer 1 followed by a member access.
	if (peek() == '.' && !is_word_start(peek(1))) {
		is_float = true;
		digits += ".";
		pos++;
		read_digits();
	}
	// An exponent needs a digit, optionally after a sign. Otherwise the e is left in place and
	// then rejected as Invalid numeric notation, as in 2e or 3ex.
	if ((peek() == 'e' || peek() == 'E') && (is_digit(peek(1)) || ((peek(1) == '-' || peek(1) == '+') && is_digit(peek(2))))) {
		is_float = true;
		digits += "e";
		pos++;
		if (peek() == '-' || peek() == '+') {
			digits += String::chr(peek());
			pos++;
		}
		read_digits();
	}
	if (is_word_start(peek())) {
		return fail("Invalid numeric notation.");
	}
	String text = source.substr(start, pos - start);
	if (is_float) {
		push(GDScriptToken::LITERAL, text, std::strtod(digits.utf8().get_data(), nullptr));
	} else {
		push(GDScriptToken::LITERAL, text, int64_t(std::strtoull(digits.utf8().get_data(), nullptr, 10)));
	}
	return true;
}

bool GDScriptTokenizer::read_string(char32_t p_quote, bool p_raw) {
	// Three matching quotes open a string that may span lines and ends only at three quotes. The
	// empty string "" is not triple, because only its second character matches: one quote is
	// consumed and the next one closes it.
	bool triple = peek(1) == p_quote && peek(2) == p_quote;
	pos += triple ? 3 : 1;
	String value;
	while (true) {
		if (pos >= source.length()) {
			return fail("Unterminated string.");
		}
		char32_t c = peek();
		if (c == p_quote && (!triple || (peek(1) == p_quote && peek(2) == p_quote))) {
			pos += triple ? 3 : 1;
			break;
		}
		// A line break is allowed only in triple-quoted strings, where it is kept and counted.
		if (c == '\n') {
			if (!triple) {
				return fail("Unterminated string.");
			}
			line++;
		}
		// An escape consumes the backslash and the next character together. A backslash before a
		// line break joins the lines without adding anything.
		if (c == '\\' && !p_raw) {
			char32_t e = peek(1);
			pos += 2;
			switch (e) {
				case 'n':
					value += "\n";
					break;
				case 't':
					value += "\t";
					break;
				case 'r':
					value += "\r";
					break;
				case 'a':
					value += String::chr(7);
					break;
				case 'b':
					value += String::chr(8);
					break;
				case 'f':
					value += String::chr(12);
					break;
				case 'v':
					value += String::chr(11);
					break;
				case '\\':
				case '"':
				case '\'':
					value += String::chr(e);
					break;
				case '\n':
					line++;
					break;
				case 'u':
				case 'U': {
					int count = e == 'u' ? 4 : 6;
					int64_t code = 0;
					for (int i = 0; i < count; i++) {
						if (!is_hex_digit(peek())) {
							return fail("Invalid hexadecimal digit in unicode escape sequence.");
						}
						char32_t d = peek();
						code = code * 16 + (is_digit(d) ? int(d - '0') : int((d | 0x20) - 'a' + 10));
						pos++;
					}
					value += String::chr(code);
				} break;
				default:
					return fail("Invalid escape in string.");
			}
			continue;
		}
		value += String::chr(c);
		pos++;
	}
	push(GDScriptToken::LITERAL, value, value);
	return true;
}

void GDScriptTokenizer::read_word() {
	int64_t start = pos;
	while (is_word_char(peek())) {
		pos++;
	}
	String word = source.substr(start, pos - start);
	if (word == "true" || word == "false") {
		push(GDScriptToken::LITERAL, word, word == "true");
	} else if (word == "null") {
		push(GDScriptToken::LITERAL, word, Variant());
	} else if (word == "PI") {
		push(GDScriptToken::LITERAL, word, 3.14159265358979323846);
	} else if (word == "TAU") {
		push(GDScriptToken::LITERAL, word, 6.28318530717958647692);
	} else if (word == "INF") {
		push(GDScriptToken::LITERAL, word, double(INFINITY));
	} else if (word == "NAN") {
		push(GDScriptToken::LITERAL, word, double(NAN));
	} else {
		push(is_keyword(word) ? GDScriptToken::KEYWORD : GDScriptToken::IDENTIFIER, word);
	}
}

// $Name/Child, $"path" or $'path'.
bool GDScriptTokenizer::read_node_path() {
	if (peek() == '"' || peek() == '\'') {
		if (!read_string(peek(), false)) {
			return false;
		}
		GDScriptToken &token = tokens->back();
		token.type = GDScriptToken::NODE_PATH;
		token.text = token.value;
		return true;
	}
	int64_t start = pos;
	// Unquoted paths take word characters, '/' and '%', and take a dot only before another dot or
	// a slash. So $../Sibling is one path, while $Node.position stops before the dot and .position
	// stays a member access.
	while (is_word_char(peek()) || peek() == '/' || peek() == '%' || (peek() == '.' && (peek(1) == '.' || peek(1) == '/'))) {
		pos++;
	}
	push(GDScriptToken::NODE_PATH, source.substr(start, pos - start));
	return true;
}

bool GDScriptTokenizer::read_operator() {
	// Longest-first order makes **= win over ** and *. A closing bracket with no open one is still
	// emitted but does not take the depth below zero.
	for (const char *op : OPERATORS) {
		String text = op;
		if (source.substr(pos, text.length()) == text) {
			pos += text.length();
			if (text == "(" || text == "[" || text == "{") {
				bracket_depth++;
			} else if ((text == ")" || text == "]" || text == "}") && bracket_depth > 0) {
				bracket_depth--;
			}
			push(GDScriptToken::OPERATOR, text);
			return true;
		}
	}
	return fail(String("Invalid character \"") + String::chr(peek()) + String("\"."));
}

} // namespace godot::internal

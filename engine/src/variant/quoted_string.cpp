/*
 * Reads the body of a double-quoted string for the JSON and value-text parsers, turning escapes
 * into code points and pairing UTF-16 surrogates. read_quoted_string wraps the caller's text,
 * position and error in a QuotedStringReader that holds them by reference. As a result, the
 * caller's position advances as characters are consumed, and any message lands directly in the
 * caller's String. The escape syntax chooses which escapes are accepted and how a lead surrogate
 * finds its trail.
 */
#include "variant/quoted_string.h"

#include "variant/string_internal.h"

namespace godot::internal {

namespace {

const char *UNTERMINATED = "Unterminated String";
const char *MALFORMED_HEX = "Malformed hex constant in string";
const char *INVALID_ESCAPE = "Invalid escape sequence.";
const char *UNPAIRED_LEAD = "Invalid UTF-16 sequence in string, unpaired lead surrogate";
const char *UNPAIRED_TRAIL = "Invalid UTF-16 sequence in string, unpaired trail surrogate";

bool is_lead_surrogate(char32_t c) {
	// Masks off the low 10 bits; lead surrogates fill the range 0xD800-0xDBFF, and trail
	// surrogates 0xDC00-0xDFFF.
	return (c & 0xFFFFFC00) == 0xD800;
}

bool is_trail_surrogate(char32_t c) {
	return (c & 0xFFFFFC00) == 0xDC00;
}

char32_t join_surrogates(char32_t p_lead, char32_t p_trail) {
	return 0x10000 + ((p_lead - 0xD800) << 10) + (p_trail - 0xDC00);
}

class QuotedStringReader {
	const std::u32string &_text;
	int64_t &_position;
	EscapeSyntax _syntax;
	String &_error;

	// Further reads past the end leave the position where it is, so it never runs more than one
	// past the text.
	char32_t next() {
		if (_position >= int64_t(_text.size())) {
			if (_position == int64_t(_text.size())) {
				_position++;
			}
			return 0;
		}
		return _text[size_t(_position++)];
	}

	Error fail(const char *p_message) {
		_error = p_message;
		return ERR_PARSE_ERROR;
	}

	// Reads exactly p_digits hex characters, most significant first. Running out of text is
	// reported as unterminated rather than malformed.
	Error read_hex(int p_digits, char32_t &r_value) {
		r_value = 0;
		for (int i = 0; i < p_digits; i++) {
			char32_t c = next();
			if (c == 0) {
				return fail(UNTERMINATED);
			}
			int digit = hex_value(c);
			if (digit < 0) {
				return fail(MALFORMED_HEX);
			}
			r_value = (r_value << 4) | char32_t(digit);
		}
		return OK;
	}

	// The character that a backslash and p_kind stand for.
	Error read_escape(char32_t p_kind, char32_t &r_char) {
		// \b, \t, \n, \f and \r map to the control codes 8, 9, 10, 12 and 13.
		switch (p_kind) {
			case U'b':
				r_char = 8;
				return OK;
			case U't':
				r_char = 9;
				return OK;
			case U'n':
				r_char = 10;
				return OK;
			case U'f':
				r_char = 12;
				return OK;
			case U'r':
				r_char = 13;
				return OK;
			case U'u':
				return read_hex(4, r_char);
			// \U with six digits exists only in value texts. In JSON it falls through to the
			// unknown-escape rule below and fails.
			case U'U':
				if (_syntax == EscapeSyntax::VALUE_TEXT) {
					return read_hex(6, r_char);
				}
				break;
			case U'"':
			case U'\\':
			case U'/':
				r_char = p_kind;
				return OK;
			default:
				break;
		}
		// Every escape the switch did not finish reaches this point, including \U in JSON.
		if (_syntax == EscapeSyntax::JSON) {
			return fail(INVALID_ESCAPE);
		}
		r_char = p_kind;
		return OK;
	}

	// JSON: the trail of p_lead follows at once as \uXXXX.
	Error read_json_pair(char32_t p_lead, char32_t &r_char) {
		// The reads run in order, so a missing backslash stops before any 'u' is read. Either
		// failure reports the lead as unpaired.
		if (next() != U'\\' || next() != U'u') {
			return fail(UNPAIRED_LEAD);
		}
		char32_t trail = 0;
		Error err = read_hex(4, trail);
		if (err != OK) {
			return err;
		}
		if (!is_trail_surrogate(trail)) {
			return fail(UNPAIRED_LEAD);
		}
		r_char = join_surrogates(p_lead, trail);
		return OK;
	}

public:
	QuotedStringReader(const std::u32string &p_text, int64_t &r_position, EscapeSyntax p_syntax, String &r_error) :
			_text(p_text), _position(r_position), _syntax(p_syntax), _error(r_error) {}

	Error read(std::u32string &r_value, int &r_line) {
		// A lead surrogate of a value text, waiting for the escape that gives its trail.
		char32_t lead = 0;
		// Each pass consumes one raw character or one escape. The loop ends only at the closing
		// quote or on an error.
		while (true) {
			char32_t c = next();
			if (c == 0) {
				return fail(UNTERMINATED);
			}
			if (c == U'"') {
				break;
			}
			if (c != U'\\') {
				// In value texts a pending lead must be followed by an escape; a plain character
				// after it is an error.
				if (lead != 0) {
					return fail(UNPAIRED_LEAD);
				}
				// Only raw line breaks count toward r_line; an escaped \n does not.
				if (c == U'\n') {
					r_line++;
				}
				r_value.push_back(c);
				continue;
			}
			char32_t kind = next();
			if (kind == 0) {
				return fail(UNTERMINATED);
			}
			char32_t decoded = 0;
			Error err = read_escape(kind, decoded);
			if (err != OK) {
				return err;
			}
			// A JSON lead reads its trail right away, while a value-text lead is held until the
			// next escape decides its fate.
			if (is_lead_surrogate(decoded)) {
				if (lead != 0) {
					return fail(UNPAIRED_LEAD);
				}
				if (_syntax == EscapeSyntax::VALUE_TEXT) {
					lead = decoded;
					continue;
				}
				err = read_json_pair(decoded, decoded);
				if (err != OK) {
					return err;
				}
			} else if (is_trail_surrogate(decoded)) {
				// A trail with no pending lead is an error in both syntaxes. In JSON a lead never
				// stays pending, so any lone trail escape fails.
				if (lead == 0) {
					return fail(UNPAIRED_TRAIL);
				}
				decoded = join_surrogates(lead, decoded);
				lead = 0;
			}
			if (lead != 0) {
				return fail(UNPAIRED_LEAD);
			}
			r_value.push_back(decoded);
		}
		// A lead still pending at the closing quote has no trail.
		return lead != 0 ? fail(UNPAIRED_LEAD) : OK;
	}
};

} // namespace

Error read_quoted_string(const std::u32string &p_text, int64_t &r_position, EscapeSyntax p_syntax, std::u32string &r_value, int &r_line, String &r_error) {
	QuotedStringReader reader(p_text, r_position, p_syntax, r_error);
	return reader.read(r_value, r_line);
}

} // namespace godot::internal

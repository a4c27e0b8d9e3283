/*
 * Parses one JSON value from a byte range into a tree of JsonNode values with a recursive-descent
 * reader, and offers typed member lookups on the result. parse_json_document drives
 * JsonReader::read_value, which dispatches on the first non-space character to the object, array,
 * string, literal or number reader. All readers advance the shared cursor pos. On failure the
 * first message is kept and false travels back up the call chain, leaving a partial tree in
 * r_node. After the value, only whitespace may follow.
 */
#include "resources/catalogue_json.h"

#include <cstdlib>
#include <cstring>

namespace godot::internal {

// A linear scan in member order, so with duplicate keys the first one wins. Nodes that are not
// objects have no members and always give nullptr.
const JsonNode *JsonNode::find(const char *p_key) const {
	for (const std::pair<std::string, JsonNode> &member : members) {
		if (member.first == p_key) {
			return &member.second;
		}
	}
	return nullptr;
}

std::string JsonNode::get_text(const char *p_key, const std::string &p_default) const {
	const JsonNode *node = find(p_key);
	return node && node->kind == STRING ? node->text : p_default;
}

// The cast truncates a float toward zero, e.g. 2.9 gives 2 and -2.9 gives -2; other kinds give the
// default.
int64_t JsonNode::get_int(const char *p_key, int64_t p_default) const {
	const JsonNode *node = find(p_key);
	if (node == nullptr) {
		return p_default;
	}
	if (node->kind == INT) {
		return node->integer;
	}
	return node->kind == FLOAT ? int64_t(node->number) : p_default;
}

bool JsonNode::get_bool(const char *p_key, bool p_default) const {
	const JsonNode *node = find(p_key);
	return node && node->kind == BOOL ? node->boolean : p_default;
}

namespace {

class JsonReader {
	const char *pos;
	const char *end;

public:
	std::string error;

	JsonReader(const char *p_begin, const char *p_end) :
			pos(p_begin), end(p_end) {}

	void skip_space() {
		while (pos < end && (*pos == ' ' || *pos == '\t' || *pos == '\n' || *pos == '\r')) {
			pos++;
		}
	}

	bool at_end() {
		skip_space();
		return pos >= end;
	}

	// Keeps only the first message, so an outer reader failing after an inner one does not hide
	// the more precise cause. It always returns false, so callers can return it directly.
	bool fail(const char *p_message) {
		if (error.empty()) {
			error = p_message;
		}
		return false;
	}

	// Encodes a code point as one to four UTF-8 bytes; e.g. 0xE9 falls in the two-byte range and
	// becomes 0xC3 0xA9.
	static void append_utf8(std::string &r_out, uint32_t p_code) {
		if (p_code < 0x80) {
			r_out += char(p_code);
		} else if (p_code < 0x800) {
			r_out += char(0xC0 | (p_code >> 6));
			r_out += char(0x80 | (p_code & 0x3F));
		} else if (p_code < 0x10000) {
			r_out += char(0xE0 | (p_code >> 12));
			r_out += char(0x80 | ((p_code >> 6) & 0x3F));
			r_out += char(0x80 | (p_code & 0x3F));
		} else {
			r_out += char(0xF0 | (p_code >> 18));
			r_out += char(0x80 | ((p_code >> 12) & 0x3F));
			r_out += char(0x80 | ((p_code >> 6) & 0x3F));
			r_out += char(0x80 | (p_code & 0x3F));
		}
	}

	// Reads exactly four hex digits of either case at pos, shifting in four bits per digit; e.g.
	// "00e9" gives 0xE9.
	bool read_hex4(uint32_t &r_code) {
		if (end - pos < 4) {
			return fail("Truncated escape.");
		}
		r_code = 0;
		for (int i = 0; i < 4; i++) {
			char c = *pos++;
			r_code <<= 4;
			if (c >= '0' && c <= '9') {
				r_code |= uint32_t(c - '0');
			} else if (c >= 'a' && c <= 'f') {
				r_code |= uint32_t(c - 'a' + 10);
			} else if (c >= 'A' && c <= 'F') {
				r_code |= uint32_t(c - 'A' + 10);
			} else {
				return fail("Bad escape.");
			}
		}
		return true;
	}

	// Expects pos on the opening quote and leaves it just past the closing one. Bytes other than
	// escapes are copied to r_out unchanged.
	bool read_string(std::string &r_out) {
		pos++; // opening quote
		while (pos < end && *pos != '"') {
			char c = *pos++;
			if (c != '\\') {
				r_out += c;
				continue;
			}
			if (pos >= end) {
				return fail("Truncated escape.");
			}
			char e = *pos++;
			switch (e) {
				case '"':
				case '\\':
				case '/':
					r_out += e;
					break;
				case 'b':
					r_out += '\b';
					break;
				case 'f':
					r_out += '\f';
					break;
				case 'n':
					r_out += '\n';
					break;
				case 'r':
					r_out += '\r';
					break;
				case 't':
					r_out += '\t';
					break;
				case 'u': {
					uint32_t code = 0;
					if (!read_hex4(code)) {
						return false;
					}
					if (code >= 0xD800 && code < 0xDC00 && end - pos >= 6 && pos[0] == '\\' && pos[1] == 'u') {
						pos += 2;
						uint32_t low = 0;
						if (!read_hex4(low)) {
							return false;
						}
						code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
					}
					append_utf8(r_out, code);
				} break;
				default:
					return fail("Bad escape.");
			}
		}
		if (pos >= end) {
			return fail("Unterminated string.");
		}
		pos++;
		return true;
	}

	// Consumes a run of digits, signs, dots and exponent letters, then lets strtod or strtoll read
	// its longest valid prefix. A '.', 'e' or 'E' anywhere makes the node FLOAT; otherwise INT
	// keeps all 64 bits and also fills number.
	bool read_number(JsonNode &r_node) {
		const char *start = pos;
		bool is_float = false;
		if (pos < end && *pos == '-') {
			pos++;
		}
		while (pos < end && ((*pos >= '0' && *pos <= '9') || *pos == '.' || *pos == 'e' || *pos == 'E' || *pos == '+' || *pos == '-')) {
			if (*pos == '.' || *pos == 'e' || *pos == 'E') {
				is_float = true;
			}
			pos++;
		}
		std::string text(start, pos);
		// Also catches a value that starts with an unexpected character, since nothing is consumed
		// then.
		if (text.empty() || text == "-") {
			return fail("Bad number.");
		}
		if (is_float) {
			r_node.kind = JsonNode::FLOAT;
			r_node.number = std::strtod(text.c_str(), nullptr);
		} else {
			r_node.kind = JsonNode::INT;
			r_node.integer = std::strtoll(text.c_str(), nullptr, 10);
			r_node.number = double(r_node.integer);
		}
		return true;
	}

	// Matches the whole word at pos. The caller sets kind before calling, so a node that fails
	// here keeps that kind.
	bool read_literal(const char *p_word) {
		size_t length = std::strlen(p_word);
		if (size_t(end - pos) < length || std::strncmp(pos, p_word, length) != 0) {
			return fail("Unexpected token.");
		}
		pos += length;
		return true;
	}

	bool read_value(JsonNode &r_node, int p_depth) {
		// Caps nesting at 256 levels, so deeply nested input fails instead of recursing without
		// bound.
		if (p_depth > 256) {
			return fail("Too deep.");
		}
		skip_space();
		if (pos >= end) {
			return fail("Unexpected end.");
		}
		char c = *pos;
		if (c == '{') {
			pos++;
			r_node.kind = JsonNode::OBJECT;
			skip_space();
			// An empty object is accepted only right after the brace; a trailing comma before '}'
			// fails with "Expected a key.".
			if (pos < end && *pos == '}') {
				pos++;
				return true;
			}
			while (true) {
				skip_space();
				if (pos >= end || *pos != '"') {
					return fail("Expected a key.");
				}
				std::string key;
				if (!read_string(key)) {
					return false;
				}
				skip_space();
				if (pos >= end || *pos != ':') {
					return fail("Expected ':'.");
				}
				pos++;
				// The member is appended first so its value is parsed in place; if that fails, the
				// half-read member stays in the list.
				r_node.members.emplace_back(std::move(key), JsonNode());
				if (!read_value(r_node.members.back().second, p_depth + 1)) {
					return false;
				}
				skip_space();
				if (pos < end && *pos == ',') {
					pos++;
					continue;
				}
				if (pos < end && *pos == '}') {
					pos++;
					return true;
				}
				return fail("Expected ',' or '}'.");
			}
		}
		if (c == '[') {
			pos++;
			r_node.kind = JsonNode::ARRAY;
			skip_space();
			// A trailing comma before ']' reaches read_number on the bracket and fails as "Bad
			// number.".
			if (pos < end && *pos == ']') {
				pos++;
				return true;
			}
			while (true) {
				r_node.items.emplace_back();
				if (!read_value(r_node.items.back(), p_depth + 1)) {
					return false;
				}
				skip_space();
				if (pos < end && *pos == ',') {
					pos++;
					continue;
				}
				if (pos < end && *pos == ']') {
					pos++;
					return true;
				}
				return fail("Expected ',' or ']'.");
			}
		}
		if (c == '"') {
			r_node.kind = JsonNode::STRING;
			return read_string(r_node.text);
		}
		if (c == 't') {
			r_node.kind = JsonNode::BOOL;
			r_node.boolean = true;
			return read_literal("true");
		}
		if (c == 'f') {
			// The value of boolean is not set here; it stays false only in a node that had not
			// been filled before.
			r_node.kind = JsonNode::BOOL;
			return read_literal("false");
		}
		if (c == 'n') {
			r_node.kind = JsonNode::NUL;
			return read_literal("null");
		}
		return read_number(r_node);
	}
};

} // namespace

// r_error is written only on failure; trailing non-space text fails even when the value itself
// parsed.
bool parse_json_document(const char *p_begin, const char *p_end, JsonNode &r_node, std::string &r_error) {
	JsonReader reader(p_begin, p_end);
	if (!reader.read_value(r_node, 0)) {
		r_error = reader.error;
		return false;
	}
	if (!reader.at_end()) {
		r_error = "Trailing characters.";
		return false;
	}
	return true;
}

} // namespace godot::internal

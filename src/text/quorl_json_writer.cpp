/*
 * Serialises a Variant to compact JSON as UTF-8 bytes in a std::string. append_value dispatches on
 * the type to the string, array and dictionary writers, which recurse back through it. Each writer
 * returns false at the first value it cannot write, so the failure climbs up to write_json_utf8.
 * Strings are escaped character by character and encoded through append_utf8, while numbers are
 * handed to the engine's JSON::stringify.
 */
#include "text/quorl_json_writer.h"

#include "text/quorl_utf8_text.h"

#include <godot_cpp/classes/json.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/char_string.hpp>
#include <godot_cpp/variant/dictionary.hpp>

#include <algorithm>
#include <string_view>
#include <vector>

namespace godot {

namespace {

const char *NULL_TEXT = "null";
const char *TRUE_TEXT = "true";
const char *FALSE_TEXT = "false";

// The escape of a character that a JSON text cannot hold as it is; nullptr when it can.
const char *short_escape(char32_t p_character) {
	switch (p_character) {
		case '"':
			return "\\\"";
		case '\\':
			return "\\\\";
		case '\b':
			return "\\b";
		case '\f':
			return "\\f";
		case '\n':
			return "\\n";
		case '\r':
			return "\\r";
		case '\t':
			return "\\t";
		default:
			return nullptr;
	}
}

void append_unicode_escape(std::string &r_bytes, char32_t p_character) {
	static const char HEX_DIGITS[] = "0123456789abcdef";
	r_bytes += "\\u00";
	r_bytes += HEX_DIGITS[(p_character >> 4) & 15];
	r_bytes += HEX_DIGITS[p_character & 15];
}

bool append_string(const String &p_text, std::string &r_bytes) {
	const char32_t *characters = p_text.ptr();
	const int64_t length = p_text.length();
	// The +2 covers the two quotes; non-ASCII characters may still grow the string past this.
	r_bytes.reserve(r_bytes.size() + size_t(length) + 2);
	r_bytes += '"';
	for (int64_t i = 0; i < length; i++) {
		const char32_t c = characters[i];
		const char *escape = short_escape(c);
		if (escape != nullptr) {
			r_bytes += escape;
		} else if (c < 0x20) {
			append_unicode_escape(r_bytes, c);
		} else if (c < 0x80) {
			r_bytes += char(c);
		} else if (!append_utf8(r_bytes, c)) {
			return false;
		}
	}
	r_bytes += '"';
	return true;
}

// Declared ahead because arrays and dictionaries recurse through it.
bool append_value(const Variant &p_value, std::string &r_bytes);

bool append_array(const Array &p_items, std::string &r_bytes) {
	r_bytes += '[';
	for (int64_t i = 0; i < p_items.size(); i++) {
		if (i > 0) {
			r_bytes += ',';
		}
		if (!append_value(p_items[i], r_bytes)) {
			return false;
		}
	}
	r_bytes += ']';
	return true;
}

bool append_dictionary(const Dictionary &p_entries, std::string &r_bytes) {
	const Array keys = p_entries.keys();
	std::vector<String> names;
	names.reserve(size_t(keys.size()));
	for (int64_t i = 0; i < keys.size(); i++) {
		// Only String keys are accepted; a StringName or number key fails the whole write.
		if (keys[i].get_type() != Variant::STRING) {
			return false;
		}
		names.push_back(keys[i]);
	}
	// The engine's String < compares code point by code point, as a view of the characters does.
	std::sort(names.begin(), names.end(), [](const String &p_a, const String &p_b) {
		return std::u32string_view(p_a.ptr(), size_t(p_a.length())) < std::u32string_view(p_b.ptr(), size_t(p_b.length()));
	});
	r_bytes += '{';
	for (size_t i = 0; i < names.size(); i++) {
		if (i > 0) {
			r_bytes += ',';
		}
		if (!append_string(names[i], r_bytes)) {
			return false;
		}
		r_bytes += ':';
		if (!append_value(p_entries[names[i]], r_bytes)) {
			return false;
		}
	}
	r_bytes += '}';
	return true;
}

bool append_value(const Variant &p_value, std::string &r_bytes) {
	switch (p_value.get_type()) {
		case Variant::NIL:
			r_bytes += NULL_TEXT;
			return true;
		case Variant::BOOL:
			r_bytes += bool(p_value) ? TRUE_TEXT : FALSE_TEXT;
			return true;
		case Variant::INT:
		case Variant::FLOAT: {
			// Uses sort_keys true and full_precision false, the same call the header names, so
			// numbers match the engine's own output.
			const CharString number = JSON::stringify(p_value, "", true, false).utf8();
			r_bytes.append(number.get_data(), size_t(number.length()));
			return true;
		}
		case Variant::STRING:
			return append_string(p_value, r_bytes);
		case Variant::ARRAY:
			return append_array(p_value, r_bytes);
		case Variant::DICTIONARY:
			return append_dictionary(p_value, r_bytes);
		default:
			return false;
	}
}

} // namespace

bool write_json_utf8(const Variant &p_value, std::string &r_bytes) {
	// Cleared first so earlier contents of the buffer never lead the output.
	r_bytes.clear();
	return append_value(p_value, r_bytes);
}

} // namespace godot

/*
 * Implements ConfigFile as an ordered list of sections, each an ordered list of key/value pairs,
 * looked up by linear search. Loading reads the whole file as text, optionally through an
 * encrypted FileAccess, and feeds it to ConfigParser, which adds each pair through set_value.
 * Saving turns the lists back into text with encode_to_text. Values are written by var_to_str and
 * read back by str_to_var. Setting a nil value removes a key, and a section disappears with its
 * last key.
 */
#include <godot_cpp/classes/config_file.hpp>

#include <godot_cpp/classes/file_access.hpp>

#include "core/print.h"
#include "variant/text_formats.h"

namespace godot {

namespace {

// A key as the file writes it: quoted when it holds a blank, '=', '"' or non-ASCII text.
String encode_key(const String &p_key) {
	// Example: the key my key contains a space, so it is written as "my key" with c_escape
	// applied. The parser strips the quotes and undoes the escapes with c_unescape.
	for (int64_t i = 0; i < p_key.length(); i++) {
		char32_t c = p_key[int(i)];
		if (c == '"' || c == '=' || c <= 32 || c > 127) {
			return String("\"") + p_key.c_escape() + String("\"");
		}
	}
	return p_key;
}

bool is_blank(char32_t p_c) {
	return p_c == ' ' || p_c == '\t' || p_c == '\r' || p_c == '\n';
}

// Reads sections and key=value pairs into a config (adding to what it holds); values are value texts, which may span lines inside
// brackets or strings. Comments start with ';' outside a value.
class ConfigParser {
	// Only a reference is held, so the text must outlive the parser.
	const String &text;
	int64_t pos = 0;
	int line = 1;

public:
	String error;
	int error_line = 0;

	explicit ConfigParser(const String &p_text) :
			text(p_text) {}

	char32_t peek() const { return pos < text.length() ? text[int(pos)] : 0; }
	bool at_end() const { return pos >= text.length(); }

	char32_t advance() {
		char32_t c = text[int(pos++)];
		if (c == '\n') {
			line++;
		}
		return c;
	}

	bool fail(const String &p_message) {
		error = p_message;
		error_line = line;
		return false;
	}

	void skip_blanks_and_comments() {
		while (!at_end()) {
			char32_t c = peek();
			if (is_blank(c)) {
				advance();
			} else if (c == ';') {
				while (!at_end() && peek() != '\n') {
					advance();
				}
			} else {
				break;
			}
		}
	}

	// The text of one value: up to the end of its line, outside strings and brackets.
	bool read_value_text(String &r_text) {
		// Tracks strings and bracket depth, so a value such as [1, followed by 2] on the next line
		// continues past the line break. A newline or ';' at depth zero outside a string ends the
		// value. Inside a string a backslash skips the next character, so an escaped quote does
		// not close it. Extra closing brackets can drive depth negative; the value then ends at
		// the next newline or ';'.
		int64_t start = pos;
		int depth = 0;
		bool in_string = false;
		while (!at_end()) {
			char32_t c = peek();
			if (in_string) {
				if (c == '\\') {
					advance();
					if (!at_end()) {
						advance();
					}
					continue;
				}
				if (c == '"') {
					in_string = false;
				}
				advance();
				continue;
			}
			if (c == '"') {
				in_string = true;
			} else if (c == '(' || c == '[' || c == '{') {
				depth++;
			} else if (c == ')' || c == ']' || c == '}') {
				depth--;
			} else if ((c == '\n' || c == ';') && depth <= 0) {
				break;
			}
			advance();
		}
		if (in_string) {
			return fail("Unterminated string");
		}
		r_text = text.substr(start, pos - start).strip_edges();
		return true;
	}

	bool parse(ConfigFile &r_config) {
		// Pairs before any header go to the section with the empty name. The config's existing
		// contents are kept, and repeated keys overwrite through set_value.
		String section;
		while (true) {
			skip_blanks_and_comments();
			if (at_end()) {
				return true;
			}
			char32_t c = peek();
			if (c == '[') {
				advance();
				String name;
				while (!at_end() && peek() != ']' && peek() != '\n') {
					char32_t n = advance();
					// \] in a header name stands for ], matching how encode_to_text writes names;
					// other backslashes are kept.
					if (n == '\\' && peek() == ']') {
						n = advance();
					}
					name += n;
				}
				if (peek() != ']') {
					return fail("Unexpected end of file while looking for ']'");
				}
				advance();
				section = name;
				continue;
			}
			String key;
			if (c == '"') {
				advance();
				String raw;
				// Each backslash is kept with the character after it, so an escaped quote does not
				// end the key and c_unescape can decode the pair afterwards.
				while (!at_end() && peek() != '"') {
					char32_t n = advance();
					if (n == '\\' && !at_end()) {
						raw += n;
						n = advance();
					}
					raw += n;
				}
				if (at_end()) {
					return fail("Unterminated string");
				}
				advance();
				key = raw.c_unescape();
				while (!at_end() && (peek() == ' ' || peek() == '\t')) {
					advance();
				}
			} else {
				// An unquoted key runs up to '=' and is then stripped. A line break before any '='
				// leads to the Expected '=' error.
				while (!at_end() && peek() != '=' && peek() != '\n') {
					key += advance();
				}
				key = key.strip_edges();
			}
			if (peek() != '=') {
				return fail("Expected '='");
			}
			advance();
			while (!at_end() && (peek() == ' ' || peek() == '\t')) {
				advance();
			}
			// Taken before reading the value, so an error in a multi-line value points at the line
			// where it starts.
			int value_line = line;
			String value_text;
			if (!read_value_text(value_text)) {
				return false;
			}
			String parse_error;
			Variant value = internal::str_to_var(value_text, &parse_error);
			if (!parse_error.is_empty()) {
				error = parse_error;
				error_line = value_line;
				return false;
			}
			r_config.set_value(section, key, value);
		}
	}
};

} // namespace

ConfigFile::ConfigFile() {}
ConfigFile::~ConfigFile() {}

ConfigFile::Section *ConfigFile::_find_section(const String &p_section) {
	for (auto &entry : _values) {
		if (entry.first == p_section) {
			return &entry.second;
		}
	}
	return nullptr;
}

const ConfigFile::Section *ConfigFile::_find_section(const String &p_section) const {
	for (const auto &entry : _values) {
		if (entry.first == p_section) {
			return &entry.second;
		}
	}
	return nullptr;
}

void ConfigFile::set_value(const String &section, const String &key, const Variant &value) {
	Section *entries = _find_section(section);
	// A nil value erases the key instead of storing it, and removes the section once its last key
	// is gone. A nil for a missing section or key changes nothing.
	if (value.get_type() == Variant::NIL) {
		if (!entries) {
			return;
		}
		for (size_t i = 0; i < entries->size(); i++) {
			if ((*entries)[i].first == key) {
				entries->erase(entries->begin() + int64_t(i));
				break;
			}
		}
		if (entries->empty()) {
			erase_section(section);
		}
		return;
	}
	// New sections and keys are appended, so both keep the order they were first set in, which
	// encode_to_text follows.
	if (!entries) {
		_values.push_back({ section, Section() });
		entries = &_values.back().second;
	}
	for (auto &entry : *entries) {
		if (entry.first == key) {
			entry.second = value;
			return;
		}
	}
	entries->push_back({ key, value });
}

Variant ConfigFile::get_value(const String &section, const String &key, const Variant &_default) const {
	const Section *entries = _find_section(section);
	if (entries) {
		for (const auto &entry : *entries) {
			if (entry.first == key) {
				return entry.second;
			}
		}
	}
	// A missing key with a nil default prints an error and returns nil; any non-nil default is
	// returned silently.
	ERR_FAIL_COND_V_MSG(_default.get_type() == Variant::NIL, Variant(), String("Couldn't find the given section \"") + section + String("\" and key \"") + key + String("\", and no default was given."));
	return _default;
}

bool ConfigFile::has_section(const String &section) const {
	return _find_section(section) != nullptr;
}

bool ConfigFile::has_section_key(const String &section, const String &key) const {
	const Section *entries = _find_section(section);
	if (!entries) {
		return false;
	}
	for (const auto &entry : *entries) {
		if (entry.first == key) {
			return true;
		}
	}
	return false;
}

PackedStringArray ConfigFile::get_sections() const {
	PackedStringArray names;
	for (const auto &entry : _values) {
		names.push_back(entry.first);
	}
	return names;
}

PackedStringArray ConfigFile::get_section_keys(const String &section) const {
	const Section *entries = _find_section(section);
	ERR_FAIL_COND_V_MSG(!entries, PackedStringArray(), String("Cannot get keys from nonexistent section \"") + section + String("\"."));
	PackedStringArray keys;
	for (const auto &entry : *entries) {
		keys.push_back(entry.first);
	}
	return keys;
}

void ConfigFile::erase_section(const String &section) {
	for (size_t i = 0; i < _values.size(); i++) {
		if (_values[i].first == section) {
			_values.erase(_values.begin() + int64_t(i));
			return;
		}
	}
	ERR_FAIL_MSG(String("Cannot erase nonexistent section \"") + section + String("\"."));
}

void ConfigFile::erase_section_key(const String &section, const String &key) {
	Section *entries = _find_section(section);
	ERR_FAIL_COND_MSG(!entries, String("Cannot erase key \"") + key + String("\" from nonexistent section \"") + section + String("\"."));
	ERR_FAIL_COND_MSG(!has_section_key(section, key), String("Cannot erase nonexistent key \"") + key + String("\" from section \"") + section + String("\"."));
	// Erasing goes through set_value with nil, so removing the last key also removes its section.
	set_value(section, key, Variant());
}

Error ConfigFile::_parse_text(const String &p_text, const String &p_path) {
	ConfigParser parser(p_text);
	if (!parser.parse(*this)) {
		// Reports the path with the parser's line and message. Pairs read before the error stay in
		// the config.
		internal::print_error_report("_parse", "core/io/config_file.cpp", 310, "Method/function failed. Returning: err", String("ConfigFile parse error at ") + p_path + String(":") + itos(parser.error_line) + String(": ") + parser.error + String("."), false, false);
		return ERR_PARSE_ERROR;
	}
	return OK;
}

// Reads the whole file as text before parsing. When the file cannot be opened, the error
// FileAccess recorded is returned and the config is untouched.
Error ConfigFile::load(const String &path) {
	Ref<FileAccess> f = FileAccess::open(path, FileAccess::READ);
	if (f.is_null()) {
		return FileAccess::get_open_error();
	}
	String text = f->get_as_text();
	f->close();
	return _parse_text(text, path);
}

Error ConfigFile::parse(const String &data) {
	// A parsed string has no path, so errors show only the line.
	return _parse_text(data, String());
}

// Sections are separated by a blank line, and each starts with its [name] header followed by a
// blank line. The section with the empty name gets no header.
String ConfigFile::encode_to_text() const {
	String text;
	bool first = true;
	for (const auto &section : _values) {
		if (!first) {
			text += "\n";
		}
		first = false;
		if (!section.first.is_empty()) {
			text += String("[") + section.first.replace("]", "\\]") + String("]\n\n");
		}
		for (const auto &entry : section.second) {
			text += encode_key(entry.first) + String("=") + internal::var_to_str(entry.second) + String("\n");
		}
	}
	return text;
}

Error ConfigFile::save(const String &path) {
	Ref<FileAccess> f = FileAccess::open(path, FileAccess::WRITE);
	if (f.is_null()) {
		return FileAccess::get_open_error();
	}
	f->store_string(encode_to_text());
	f->close();
	return OK;
}

Error ConfigFile::load_encrypted(const String &path, const PackedByteArray &key) {
	Ref<FileAccess> f = FileAccess::open_encrypted(path, FileAccess::READ, key);
	if (f.is_null()) {
		return FileAccess::get_open_error();
	}
	String text = f->get_as_text();
	f->close();
	return _parse_text(text, path);
}

Error ConfigFile::load_encrypted_pass(const String &path, const String &password) {
	Ref<FileAccess> f = FileAccess::open_encrypted_with_pass(path, FileAccess::READ, password);
	if (f.is_null()) {
		return FileAccess::get_open_error();
	}
	String text = f->get_as_text();
	f->close();
	return _parse_text(text, path);
}

Error ConfigFile::save_encrypted(const String &path, const PackedByteArray &key) {
	Ref<FileAccess> f = FileAccess::open_encrypted(path, FileAccess::WRITE, key);
	if (f.is_null()) {
		return FileAccess::get_open_error();
	}
	f->store_string(encode_to_text());
	f->close();
	return OK;
}

Error ConfigFile::save_encrypted_pass(const String &path, const String &password) {
	Ref<FileAccess> f = FileAccess::open_encrypted_with_pass(path, FileAccess::WRITE, password);
	if (f.is_null()) {
		return FileAccess::get_open_error();
	}
	f->store_string(encode_to_text());
	f->close();
	return OK;
}

void ConfigFile::clear() {
	_values.clear();
}

} // namespace godot

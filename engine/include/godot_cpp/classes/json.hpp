/*
 * Declares a JSON resource with static stringify and parse_string helpers, and an instance parse
 * that records an error line and message for later queries. The _text field backs get_parsed_text.
 */
#ifndef GODOT_JSON_HPP
#define GODOT_JSON_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

class JSON : public Resource {
	GDEXTENSION_CLASS(JSON, Resource)

	String _text;
	// The error line starts at 0, and the message starts empty.
	int32_t _error_line = 0;
	String _error_message;

protected:
	static void _bind_methods() {}

public:
	// Keys are sorted by default, indent is empty and full_precision is false.
	static String stringify(const Variant &data, const String &indent = String(), bool sort_keys = true, bool full_precision = false);
	static Variant parse_string(const String &json_string);
	Error parse(const String &json_text, bool keep_text = false);
	Variant get_data() const;
	void set_data(const Variant &data);
	String get_parsed_text() const;
	int32_t get_error_line() const;
	String get_error_message() const;
};

} // namespace godot

#endif // GODOT_JSON_HPP

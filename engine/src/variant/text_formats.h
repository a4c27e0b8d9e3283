#ifndef GODOT_STANDIN_TEXT_FORMATS_H
#define GODOT_STANDIN_TEXT_FORMATS_H

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot::internal {

// The engine's value text (var_to_str / str_to_var), also used inside scene and resource files.
String var_to_str(const Variant &p_value);
// Parses a value text; on failure returns nil and fills r_error (when given) with the parser's message.
Variant str_to_var(const String &p_text, String *r_error = nullptr);

// JSON as the engine writes and reads it.
String json_stringify(const Variant &p_data, const String &p_indent, bool p_sort_keys, bool p_full_precision);
Error json_parse(const String &p_text, Variant &r_data, int &r_error_line, String &r_error_message);

} // namespace godot::internal

#endif // GODOT_STANDIN_TEXT_FORMATS_H

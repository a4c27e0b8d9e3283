/*
 * Writes values and JSON through Variant::stringify and ignores the indent, sorting and precision
 * options. Both parsers fail at once without reading the text.
 */
#include "variant/text_formats.h"

// Placeholder implementations; the full engine formats replace these.
namespace godot::internal {

String var_to_str(const Variant &p_value) {
	return p_value.stringify();
}

// r_error is set only when the caller passes it; the value returned is always nil.
Variant str_to_var(const String &p_text, String *r_error) {
	if (r_error) {
		*r_error = "Not implemented";
	}
	return Variant();
}

String json_stringify(const Variant &p_data, const String &p_indent, bool p_sort_keys, bool p_full_precision) {
	return p_data.stringify();
}

// The error line is reported as 0, and r_data is left untouched.
Error json_parse(const String &p_text, Variant &r_data, int &r_error_line, String &r_error_message) {
	r_error_line = 0;
	r_error_message = "Not implemented";
	return ERR_PARSE_ERROR;
}

} // namespace godot::internal

/*
 * Checks and reads value texts given to tools: either a marked project resource path, or text in
 * the engine's value syntax for str_to_var. check_value_text_form scans the text once with a small
 * scanner. It skips string literals and ";" comments, refuses an object or resource constructor
 * that opens a call, and counts bracket depth against MAX_VALUE_TEXT_DEPTH. check_value_text runs
 * that scan, then tries the real parse or load. parse_value_text does no checks of its own, so it
 * is meant only for a text that check_value_text accepted.
 */
#include "tool_support/quorl_value_text.h"

#include "tool_support/quorl_project_paths.h"

#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {

namespace {

Ref<Resource> load_resource(const String &p_path) {
	// CACHE_MODE_REUSE returns the cached instance when the path is already loaded, rather than
	// reading the file again.
	return ResourceLoader::get_singleton()->load(p_path, String(), ResourceLoader::CACHE_MODE_REUSE);
}

// The constructors of the engine's value texts that make objects or load files.
const char *OBJECT_CONSTRUCTORS[] = { "Object", "Resource", "SubResource", "ExtResource" };

bool is_identifier_start(char32_t p_char) {
	return (p_char >= 'a' && p_char <= 'z') || (p_char >= 'A' && p_char <= 'Z') || p_char == '_';
}

bool is_identifier_char(char32_t p_char) {
	return is_identifier_start(p_char) || (p_char >= '0' && p_char <= '9');
}

bool is_space(char32_t p_char) {
	// Every code point up to 32 counts as space, so a tab, a newline or another control character
	// between a name and "(" still joins them; for example, "Object\t(" is caught.
	return p_char <= 32;
}

bool is_object_constructor(const String &p_identifier) {
	for (const char *name : OBJECT_CONSTRUCTORS) {
		// The whole identifier must match, so "MyObject(" or "Objects(" pass while "Object(" is
		// refused.
		if (p_identifier == String(name)) {
			return true;
		}
	}
	return false;
}

// Index just past the string literal that opens at p_start (a '"'); escapes are skipped.
int64_t skip_string_literal(const String &p_text, int64_t p_start) {
	const int64_t length = p_text.length();
	int64_t i = p_start + 1;
	while (i < length) {
		if (p_text[i] == '\\') {
			// A backslash skips the next character too, so an escaped quote as in "a\"b" does not
			// end the literal.
			i += 2;
			continue;
		}
		if (p_text[i] == '"') {
			return i + 1;
		}
		i++;
	}
	// An unclosed literal runs to the end of the text; the scan then stops, and str_to_var decides
	// whether the text reads.
	return length;
}

// Index of the line end after a comment (";" to the end of the line, as the engine's parser reads it).
int64_t skip_comment(const String &p_text, int64_t p_start) {
	const int64_t end = p_text.find("\n", p_start);
	return end < 0 ? p_text.length() : end;
}

// Index just past the identifier that begins at p_start.
int64_t skip_identifier(const String &p_text, int64_t p_start) {
	int64_t i = p_start;
	while (i < p_text.length() && is_identifier_char(p_text[i])) {
		i++;
	}
	return i;
}

// Whether the next character after p_from that is not a space opens a call's argument list.
bool opens_call(const String &p_text, int64_t p_from) {
	int64_t i = p_from;
	while (i < p_text.length() && is_space(p_text[i])) {
		i++;
	}
	// A name not followed by "(" is not a call, so "Object" alone is left for str_to_var to judge.
	return i < p_text.length() && p_text[i] == '(';
}

// How a character changes the bracket depth: up for an opening bracket, down for a closing one.
int bracket_depth_change(char32_t p_char) {
	if (p_char == '(' || p_char == '[' || p_char == '{') {
		return 1;
	}
	if (p_char == ')' || p_char == ']' || p_char == '}') {
		return -1;
	}
	return 0;
}

Ref<QUORLToolCallResult> make_object_value_error(const String &p_constructor) {
	return make_error_result(vformat("The value constructs an object or loads a file by path (%s(...)), which values given here may not do. Give a "
									 "plain value (e.g. Vector2(1, 2), \"text\", 3.5) or a project resource as load:res://path/to/resource.tres.",
			p_constructor));
}

Ref<QUORLToolCallResult> make_value_too_deep_error() {
	return make_error_result(vformat("The value nests brackets more than %d levels deep; give a value with fewer nested levels.", MAX_VALUE_TEXT_DEPTH));
}

} // namespace

Ref<QUORLToolCallResult> check_value_text_form(const String &p_text) {
	// A marked text is a path, not value syntax, so the scan would misread it; check_value_text
	// checks such paths instead.
	if (p_text.begins_with(RESOURCE_MARKER)) {
		return Ref<QUORLToolCallResult>();
	}
	const int64_t length = p_text.length();
	int depth = 0;
	int64_t i = 0;
	while (i < length) {
		const char32_t c = p_text[i];
		if (c == '"') {
			i = skip_string_literal(p_text, i);
		} else if (c == ';') {
			i = skip_comment(p_text, i);
		} else if (is_identifier_start(c)) {
			const int64_t start = i;
			i = skip_identifier(p_text, i);
			const String identifier = p_text.substr(start, i - start);
			// opens_call looks past the end of the identifier, so "Object (1)" is refused as well
			// as "Object(1)". Identifiers inside string literals never reach here, because
			// literals are skipped whole.
			if (is_object_constructor(identifier) && opens_call(p_text, i)) {
				return make_object_value_error(identifier);
			}
		} else {
			// Worked example: "[[Vector2(1, 2)]]" reaches depth 3 at the "(". A text with 65
			// nested "[" is refused at the 65th, before str_to_var would recurse into it. Closing
			// brackets lower the depth again, so "[1], [2]" never passes 1.
			depth += bracket_depth_change(c);
			if (depth > MAX_VALUE_TEXT_DEPTH) {
				return make_value_too_deep_error();
			}
			i++;
		}
	}
	return Ref<QUORLToolCallResult>();
}

Ref<QUORLToolCallResult> check_value_text(const String &p_text) {
	if (p_text.begins_with(RESOURCE_MARKER)) {
		String path;
		// The path after the marker must pass check_project_path, which also writes the path to
		// load into path.
		if (const Ref<QUORLToolCallResult> refused = check_project_path(p_text.trim_prefix(RESOURCE_MARKER), COMMON_PATH_LABEL, path); refused.is_valid()) {
			return refused;
		}
		if (load_resource(path).is_null()) {
			return make_error_result(vformat("Could not load the resource named by the value; check that the file exists and is a resource: %s", path));
		}
		return Ref<QUORLToolCallResult>();
	}
	if (const Ref<QUORLToolCallResult> refused = check_value_text_form(p_text); refused.is_valid()) {
		return refused;
	}
	// NIL is the only failure sign tested, so a text whose value is null itself, such as "null",
	// is refused here as well.
	if (UtilityFunctions::str_to_var(p_text).get_type() == Variant::NIL) {
		return make_error_result(vformat("Could not read the value. Write it in Godot's value syntax (5, 2.5, true, \"quoted text\", Vector2(1, 2), "
										 "Color(1, 0, 0, 1), [1, 2], {\"key\": 1}) or as load:res://path/to/resource for a resource: %s",
				p_text));
	}
	return Ref<QUORLToolCallResult>();
}

Variant parse_value_text(const String &p_text) {
	if (p_text.begins_with(RESOURCE_MARKER)) {
		// Unlike check_value_text, this step does not run check_project_path; it only trims the
		// marker and simplifies the path.
		return load_resource(p_text.trim_prefix(RESOURCE_MARKER).simplify_path());
	}
	return UtilityFunctions::str_to_var(p_text);
}

} // namespace godot

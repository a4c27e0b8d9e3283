/*
 * Describes one parameter of a tool. Chained setters fill its name, type, description, allowed
 * values, element schema and required flag. matches_type checks a call's value against the type
 * name, and to_dictionary writes the entry for the tool's listing. Each setter returns a new
 * reference to the same object, so make_parameter(...)->set_x(...)->set_y(...) builds one
 * parameter in a single expression.
 */
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {

namespace {
const char *UNKNOWN_TYPE_TEXT = "Tool parameter has an unknown type name \"%s\" (expected string, number, boolean or array); cannot "
								"check the value \"%s\".";
} // namespace

QUORLToolParameter::QUORLToolParameter(const String &p_name) :
		name(p_name) {
}

Ref<QUORLToolParameter> QUORLToolParameter::set_type(const String &p_type) {
	type = p_type;
	// Wrapping this in a new Ref adds a reference to an object that make_parameter already holds
	// through a Ref.
	return Ref<QUORLToolParameter>(this);
}

Ref<QUORLToolParameter> QUORLToolParameter::set_description(const String &p_description) {
	description = p_description;
	return Ref<QUORLToolParameter>(this);
}

Ref<QUORLToolParameter> QUORLToolParameter::set_allowed_values(const TypedArray<String> &p_values) {
	allowed_values = p_values;
	return Ref<QUORLToolParameter>(this);
}

Ref<QUORLToolParameter> QUORLToolParameter::set_element_schema(const Dictionary &p_schema) {
	element_schema = p_schema;
	return Ref<QUORLToolParameter>(this);
}

Ref<QUORLToolParameter> QUORLToolParameter::set_required(bool p_required) {
	required = p_required;
	return Ref<QUORLToolParameter>(this);
}

bool QUORLToolParameter::matches_type(const Variant &p_value) const {
	const Variant::Type value_type = p_value.get_type();
	if (type == TYPE_STRING) {
		return value_type == Variant::STRING;
	}
	if (type == TYPE_NUMBER) {
		// Both numeric variants pass, so 3 and 0.8 both match a number parameter.
		return value_type == Variant::INT || value_type == Variant::FLOAT;
	}
	if (type == TYPE_BOOLEAN) {
		return value_type == Variant::BOOL;
	}
	if (type == TYPE_ARRAY) {
		return value_type == Variant::ARRAY;
	}
	// An unrecognised type name is printed to the error log together with the value, and the value
	// is refused.
	UtilityFunctions::printerr(vformat(UNKNOWN_TYPE_TEXT, type, p_value.stringify()));
	return false;
}

Dictionary QUORLToolParameter::to_dictionary() const {
	Dictionary entry;
	entry[KEY_NAME] = name;
	entry[KEY_TYPE] = type;
	entry[KEY_DESCRIPTION] = description;
	// Allowed values and the element schema are written only when they are set, so a plain
	// parameter's entry holds just its name, type and description.
	if (allowed_values.size() > 0) {
		entry[KEY_ALLOWED_VALUES] = allowed_values;
	}
	if (!element_schema.is_empty()) {
		entry[KEY_ELEMENT_SCHEMA] = element_schema;
	}
	return entry;
}

Ref<QUORLToolParameter> make_parameter(const String &p_name) {
	return Ref<QUORLToolParameter>(memnew(QUORLToolParameter(p_name)));
}

} // namespace godot

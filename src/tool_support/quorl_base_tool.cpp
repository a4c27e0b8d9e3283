/*
 * Gives the default behaviour of tool classes and builds the definition that a tool is listed
 * with. The name, description, parameter and execute defaults each print an error naming the
 * concrete class, then return an empty value or an error result. execute_async calls execute at
 * once and passes its result to the completion. get_definition assembles the listing from the
 * overridable getters.
 */
#include "tool_support/quorl_base_tool.h"

#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {

namespace {

// Printed when a tool class leaves one of the base operations as it is; the placeholder is the class name.
const char *MISSING_NAME_TEXT = "The tool class %s does not override get_name; it is listed without a name.";
const char *MISSING_DESCRIPTION_TEXT = "The tool class %s does not override get_description; it is listed without a description.";
const char *MISSING_PARAMETERS_TEXT = "The tool class %s does not override get_parameters; it is listed without parameters.";
const char *MISSING_EXECUTE_TEXT = "The tool class %s does not override execute; its calls fail.";
const char *NOT_IMPLEMENTED_TEXT = "This tool is not implemented in this version of the plugin.";

} // namespace

String QUORLBaseTool::get_name() const {
	UtilityFunctions::printerr(vformat(MISSING_NAME_TEXT, get_class()));
	return String();
}

String QUORLBaseTool::get_description() const {
	UtilityFunctions::printerr(vformat(MISSING_DESCRIPTION_TEXT, get_class()));
	return String();
}

TypedArray<QUORLToolParameter> QUORLBaseTool::get_parameters() const {
	UtilityFunctions::printerr(vformat(MISSING_PARAMETERS_TEXT, get_class()));
	return TypedArray<QUORLToolParameter>();
}

TypedArray<String> QUORLBaseTool::get_required_parameters() const {
	// Calls get_parameters anew on each call, so a class without that override prints its error
	// here too.
	return list_required(get_parameters());
}

TypedArray<String> QUORLBaseTool::list_required(const TypedArray<QUORLToolParameter> &p_parameters) {
	TypedArray<String> required;
	for (int64_t i = 0; i < p_parameters.size(); i++) {
		const Ref<QUORLToolParameter> parameter = p_parameters[i];
		// Null entries in the list are skipped rather than failing.
		if (parameter.is_valid() && parameter->is_required()) {
			required.push_back(parameter->get_name());
		}
	}
	return required;
}

Ref<QUORLToolCallResult> QUORLBaseTool::execute(const Dictionary &) {
	UtilityFunctions::printerr(vformat(MISSING_EXECUTE_TEXT, get_class()));
	return make_error_result(NOT_IMPLEMENTED_TEXT);
}

void QUORLBaseTool::execute_async(const Dictionary &p_arguments, const Callable &p_completion) {
	Ref<QUORLToolCallResult> result = execute(p_arguments);
	// The completion is called before this returns, error results included.
	p_completion.call(result);
}

Dictionary QUORLBaseTool::get_definition() const {
	Dictionary properties;
	// Read once so that the required list and the properties come from the same parameters.
	const TypedArray<QUORLToolParameter> parameters = get_parameters();
	for (int64_t i = 0; i < parameters.size(); i++) {
		Ref<QUORLToolParameter> parameter = parameters[i];
		if (parameter.is_valid()) {
			properties[parameter->get_name()] = parameter->to_dictionary();
		}
	}

	Dictionary input_schema;
	input_schema[SCHEMA_TYPE_KEY] = SCHEMA_TYPE;
	input_schema[ADDITIONAL_PROPERTIES_KEY] = false;
	input_schema[REQUIRED_KEY] = list_required(parameters);
	input_schema[PROPERTIES_KEY] = properties;

	Dictionary definition;
	definition[NAME_KEY] = get_name();
	definition[DESCRIPTION_KEY] = get_description();
	definition[STRICT_KEY] = true;
	definition[INPUT_SCHEMA_KEY] = input_schema;

	// The result has the shape {type: function, function: {name, description, strict: true,
	// parameters: {type: object, additionalProperties: false, required: [...], properties: {name:
	// parameter dictionary}}}}.
	Dictionary entry;
	entry[ENTRY_KIND_KEY] = ENTRY_KIND;
	entry[DEFINITION_KEY] = definition;
	return entry;
}

} // namespace godot

/*
 * Implements the update_property tool. execute runs a form check on the value text, then resolves
 * the node and property (possibly on a resource the node holds) through QUORLSceneEdit. It then
 * runs a second value-text check, the property-listing check, the edit's refuse_unsaved check and
 * a check of the parsed value against the property. Only then is the property set. The scene is
 * saved only when the property reads back the value sent; otherwise the previous value is
 * restored, and the error quotes what the engine turned the value into.
 */
#include "tools/quorl_tool_update_property.h"

#include "tool_support/quorl_property_checks.h"
#include "tool_support/quorl_saved_file_check.h"
#include "tool_support/quorl_scene_edit.h"
#include "tool_support/quorl_tool_errors.h"
#include "tool_support/quorl_tool_parameter.h"
#include "tool_support/quorl_value_text.h"

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Sets a property of a node in the scene open in the editor from a Godot value text, saves the scene and checks that the property reads back the value sent. "
							   "A property of a resource that the node holds is reached by joining names with \":\" (e.g. \"shape:size\").";
const char *NODE_PATH_DESCRIPTION = "Path of the node, relative to the scene root (e.g. \"Player/Sprite\"); the root's own name names the root.";
const char *PROPERTY_PATH_DESCRIPTION = "Name of the property as the engine names it (e.g. \"position\", \"text\", \"modulate\", \"theme_override_colors/font_color\"); "
										"for a property of a resource held by the node, join the names with \":\" (e.g. \"shape:size\", \"material:albedo_color\").";
const char *VALUE_DESCRIPTION = "The new value as a Godot value text, as var_to_str writes it: 42, 1.5, true, \"quoted text\", Vector2(10, 20), Color(1, 0, 0, 1), "
								"or load:res://path/to/resource.tres to assign a resource of the project. Give the property's own type (1.0, not 1, for a float property).";
const char *READ_BACK_TEXT = "The property %s on node %s does not read back the value sent (the engine changed it to %s): it was set back as "
							 "it was and nothing was saved. Send a value that the property holds as it is.";
const char *UPDATED_TEXT = "Property set and the scene saved.";

// Whether the property holds the value sent as a saved file would show it: values of different types differ,
// numbers stored in single precision match the number sent.
bool reads_back(const Variant &p_read, const Variant &p_sent) {
	return stored_values_match(p_read, p_sent);
}

// Sets the property and reads it back into r_read; when it does not hold the value as sent, sets the previous
// value back and returns false.
bool set_and_read_back(Object *p_owner, const String &p_property, const Variant &p_value, Variant &r_read) {
	// The old value is read before set so that a rejected value can be undone.
	const Variant previous = p_owner->get(p_property);
	p_owner->set(p_property, p_value);
	r_read = p_owner->get(p_property);
	if (reads_back(r_read, p_value)) {
		return true;
	}
	// Restoring leaves the owner as it was before the call, while r_read keeps the rejected
	// reading for the error text.
	p_owner->set(p_property, previous);
	return false;
}

} // namespace

String QUORLToolUpdateProperty::get_name() const {
	return TOOL_NAME;
}

String QUORLToolUpdateProperty::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolUpdateProperty::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(NODE_PATH)->set_required()->set_description(NODE_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(PROPERTY_PATH)->set_required()->set_description(PROPERTY_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(VALUE)->set_required()->set_description(VALUE_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolUpdateProperty::execute(const Dictionary &p_arguments) {
	const String node_path = p_arguments[NODE_PATH];
	const String property_path = p_arguments[PROPERTY_PATH];
	const String value_text = p_arguments[VALUE];

	// The form check runs before any scene lookup, so malformed text is refused without finding
	// the node.
	if (const Ref<QUORLToolCallResult> refused = check_value_text_form(value_text); refused.is_valid()) {
		return refused;
	}
	// The owner and final property name come from the edit, not from property_path as sent; for
	// "shape:size" the owner is whatever the edit resolves for "shape".
	const QUORLSceneEdit edit = QUORLSceneEdit::find_property(node_path, property_path);
	if (edit.has_error()) {
		return edit.get_error();
	}
	Object *owner = edit.get_property_owner();
	const String property = edit.get_property();
	if (const Ref<QUORLToolCallResult> refused = check_value_text(value_text); refused.is_valid()) {
		return refused;
	}
	// A name missing from the owner's property list is refused here; the error names the property
	// and the node path.
	if (!has_listed_property(owner, property)) {
		return make_property_not_found_error(property, node_path);
	}
	// This check and the value check below run before anything is changed, so a refusal leaves the
	// scene untouched.
	if (const Ref<QUORLToolCallResult> refused = edit.refuse_unsaved(); refused.is_valid()) {
		return refused;
	}
	Variant value;
	// check_property_value receives the parsed text and writes the value to set into value; when
	// it refuses, value is not used.
	if (const Ref<QUORLToolCallResult> refused = check_property_value(owner, property, parse_value_text(value_text), value); refused.is_valid()) {
		return refused;
	}

	// Only a value that the property holds as sent is saved; anything else is undone first.
	Variant read;
	// The error quotes property_path and node_path as the client sent them, together with
	// var_to_str of the value that was read back.
	if (!set_and_read_back(owner, property, value, read)) {
		return make_error_result(vformat(READ_BACK_TEXT, property_path, node_path, UtilityFunctions::var_to_str(read)));
	}
	// cast_to gives null for a non-Resource owner, so the Ref is null when the property belongs to
	// the node itself and holds the resource when it belongs to one.
	return edit.save(UPDATED_TEXT, Ref<Resource>(Object::cast_to<Resource>(owner)));
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolUpdateProperty)

} // namespace godot

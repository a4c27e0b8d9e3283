/*
 * Implements the add_resource tool, which gives a node property of the edited scene either a new
 * resource of an engine class or a project resource named with load:. execute first reads and
 * screens resource_properties, then resolves the node and property through QUORLSceneEdit, then
 * loads or builds the resource. create_resource instantiates the class and sets each property
 * through set_new_resource_property. The assignment is tried, read back and undone when the
 * property did not keep the resource. Only a newly built resource leads to a scene save; the
 * logger records each property set and each assignment.
 */
#include "tools/quorl_tool_add_resource.h"

#include "tool_support/quorl_project_paths.h"
#include "tool_support/quorl_property_checks.h"
#include "tool_support/quorl_scene_edit.h"
#include "tool_support/quorl_tool_errors.h"
#include "tool_support/quorl_tool_parameter.h"
#include "tool_support/quorl_value_text.h"

#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/json.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/core/memory.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Gives a property of a node in the scene open in the editor a resource: a new resource of an engine class, with its own properties set from value texts, "
							   "or an existing resource of the project (load:res://...). A new resource is saved with the scene; a loaded one is assigned in the editor only, without saving the scene.";
const char *NODE_PATH_DESCRIPTION = "Path of the node, relative to the scene root (e.g. \"Player/CollisionShape2D\"); the root's own name names the root.";
const char *PROPERTY_PATH_DESCRIPTION = "Property that receives the resource (e.g. \"shape\", \"texture\", \"mesh\", \"material_override\"); "
										"for a property of a resource held by the node, join the names with \":\" (e.g. \"material_override:next_pass\").";
const char *RESOURCE_DESCRIPTION = "Either the engine class of a new resource, case-sensitive (e.g. RectangleShape2D, CircleShape2D, StandardMaterial3D, BoxMesh), "
								   "or load:res://path/to/resource.tres to assign an existing resource of the project.";
const char *RESOURCE_PROPERTIES_DESCRIPTION = "Only for a new resource: a JSON object text of its properties, each value a Godot value text, "
											  "e.g. {\"size\": \"Vector2(32, 32)\"} or {\"albedo_texture\": \"load:res://icon.png\"}.";
const char *PROPERTIES_NOT_OBJECT_TEXT = "%s must be the text of a JSON object mapping property names to value texts, e.g. {\"size\": \"Vector2(32, 32)\"}.";
const char *PROPERTIES_WRONG_TYPE_TEXT = "%s must be a JSON object (sent as text) mapping property names to value texts, e.g. {\"radius\": \"16.0\"}.";
const char *NOT_TAKEN_TEXT = "The property did not take the resource, so it was left as it was: it holds resources of another class "
							 "(e.g. a Texture2D for texture, a Shape2D for shape). Send a resource class that it holds for %s on node %s";
const char *UNKNOWN_PROPERTY_TEXT = "A %s has no property '%s' (property names are case-sensitive, e.g. size, radius, albedo_color); "
									"nothing was changed. Give only properties of the resource class in %s.";
const char *LOADED_ASSIGNED_TEXT = "Resource loaded and assigned to the property in the editor. The scene file was not saved: the next tool that saves the scene, or a save in the editor, writes it.";
const char *CREATED_ASSIGNED_TEXT = "Resource created, assigned to the property and the scene saved.";

const char *LOG_LOADED_ASSIGNED = "Loaded resource assigned: node %s, property %s, from %s";
const char *LOG_PROPERTY_LOADED = "New %s: property %s set to a loaded %s (%s)";
const char *LOG_PROPERTY_SET = "New %s: property %s = %s";
const char *LOG_CREATED_ASSIGNED = "New resource assigned: node %s, property %s, class %s";

bool holds_object(const Variant &p_value, const Object *p_object) {
	// Compares object identity, not equality: the property must hold this very instance, so a
	// setter that kept another object or dropped the value fails the test.
	return p_value.get_type() == Variant::OBJECT && static_cast<Object *>(p_value) == p_object;
}

// The properties of a new resource, sent as a JSON object text or as an object; an error for anything else.
Ref<QUORLToolCallResult> read_resource_properties(const Dictionary &p_arguments, Dictionary &r_properties) {
	// A missing argument is not an error; r_properties stays empty, so a new resource keeps its
	// class defaults.
	if (!p_arguments.has(QUORLToolAddResource::RESOURCE_PROPERTIES)) {
		return Ref<QUORLToolCallResult>();
	}
	const Variant argument = p_arguments[QUORLToolAddResource::RESOURCE_PROPERTIES];
	// An object argument is used as it stands; only text goes through JSON parsing.
	if (argument.get_type() == Variant::DICTIONARY) {
		r_properties = argument;
		return Ref<QUORLToolCallResult>();
	}
	if (argument.get_type() != Variant::STRING) {
		return make_error_result(vformat(PROPERTIES_WRONG_TYPE_TEXT, QUORLToolAddResource::RESOURCE_PROPERTIES));
	}
	// A JSON text that parses to anything but an object, such as "[1]", or that fails to parse,
	// gives the not-an-object error.
	const Variant parsed = JSON::parse_string(argument);
	if (parsed.get_type() != Variant::DICTIONARY) {
		return make_error_result(vformat(PROPERTIES_NOT_OBJECT_TEXT, QUORLToolAddResource::RESOURCE_PROPERTIES));
	}
	r_properties = parsed;
	return Ref<QUORLToolCallResult>();
}

// Value texts go through str_to_var, which must not build objects, load files or recurse without end.
Ref<QUORLToolCallResult> check_property_texts(const Dictionary &p_properties) {
	const Array keys = p_properties.keys();
	for (int64_t i = 0; i < keys.size(); i++) {
		// Keys go through is_protected_property before any value is looked at, so a protected name
		// is refused whatever its value.
		if (is_protected_property(keys[i])) {
			return make_protected_property_error(keys[i]);
		}
		// Each value is passed on in its String form, so a JSON number such as 16 is screened as
		// the text "16". This runs before the scene is searched or a resource is built, so a
		// refused text changes nothing.
		if (const Ref<QUORLToolCallResult> refused = check_value_text_form(p_properties[keys[i]]); refused.is_valid()) {
			return refused;
		}
	}
	return Ref<QUORLToolCallResult>();
}

} // namespace

// Each tool instance gets its own logger under LOGGER_NAME; the destructor releases that
// reference.
QUORLToolAddResource::QUORLToolAddResource() :
		logger(make_logger(LOGGER_NAME)) {
}

QUORLToolAddResource::~QUORLToolAddResource() {
	logger.unref();
}

String QUORLToolAddResource::get_name() const {
	return TOOL_NAME;
}

String QUORLToolAddResource::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolAddResource::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(NODE_PATH)->set_required()->set_description(NODE_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(PROPERTY_PATH)->set_required()->set_description(PROPERTY_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(RESOURCE)->set_required()->set_description(RESOURCE_DESCRIPTION));
	parameters.push_back(make_parameter(RESOURCE_PROPERTIES)->set_description(RESOURCE_PROPERTIES_DESCRIPTION));
	return parameters;
}

Ref<Resource> QUORLToolAddResource::load_resource_reference(const String &p_path) {
	// A refused path gives null just as a missing file does, so callers report both through
	// make_resource_load_error.
	if (is_invalid_project_path(p_path)) {
		return Ref<Resource>();
	}
	return ResourceLoader::get_singleton()->load(p_path.simplify_path(), String(), ResourceLoader::CACHE_MODE_REUSE);
}

Ref<QUORLToolCallResult> QUORLToolAddResource::set_new_resource_property(const Ref<Resource> &p_resource, const String &p_class_name, const String &p_key,
		const String &p_value_text) const {
	// The key must be one the resource lists as a property; for example, "radius" on a
	// RectangleShape2D is refused, and the error names the class and the key.
	if (!has_listed_property(p_resource.ptr(), p_key)) {
		return make_error_result(vformat(UNKNOWN_PROPERTY_TEXT, p_class_name, p_key, RESOURCE_PROPERTIES));
	}
	if (!p_value_text.begins_with(RESOURCE_MARKER)) {
		// A value of another type would reach the file converted (text that does not parse as 0 or null).
		Variant value;
		// check_property_value receives the parsed value and writes the value to set into value;
		// only that checked value reaches set.
		if (const Ref<QUORLToolCallResult> refused = check_property_value(p_resource.ptr(), p_key, UtilityFunctions::str_to_var(p_value_text), value); refused.is_valid()) {
			return refused;
		}
		p_resource->set(p_key, value);
		// var_to_str writes the checked value back in value syntax, so the log shows it rather
		// than the text that was sent.
		logger->log_info(vformat(LOG_PROPERTY_SET, p_class_name, p_key, UtilityFunctions::var_to_str(value)), true);
		return Ref<QUORLToolCallResult>();
	}
	const String path = p_value_text.trim_prefix(RESOURCE_MARKER);
	const Ref<Resource> loaded = load_resource_reference(path);
	if (loaded.is_null()) {
		return make_resource_load_error(path);
	}
	Variant value;
	if (const Ref<QUORLToolCallResult> refused = check_property_value(p_resource.ptr(), p_key, loaded, value); refused.is_valid()) {
		return refused;
	}
	p_resource->set(p_key, value);
	logger->log_info(vformat(LOG_PROPERTY_LOADED, p_class_name, p_key, loaded->get_class(), loaded->get_path()), true);
	return Ref<QUORLToolCallResult>();
}

Ref<QUORLToolCallResult> QUORLToolAddResource::create_resource(const String &p_class_name, const Dictionary &p_properties, Ref<Resource> &r_resource) const {
	// The class is screened before it is instantiated, so a refused class name never builds an
	// object.
	if (const Ref<QUORLToolCallResult> refused = check_resource_type(p_class_name); refused.is_valid()) {
		return refused;
	}
	const Variant instance = ClassDBSingleton::get_singleton()->instantiate(p_class_name);
	Object *object = instance;
	// Assigning the variant to a Ref<Resource> gives null when the instance is not a Resource, as
	// with a Node class name; that case falls to the cleanup below.
	r_resource = instance;
	if (r_resource.is_null()) {
		// A reference-counted instance goes with the variant; any other object is freed here.
		if (object != nullptr && Object::cast_to<RefCounted>(object) == nullptr) {
			memdelete(object);
		}
		return make_resource_type_not_instantiable_error(p_class_name);
	}
	const Array keys = p_properties.keys();
	// Properties are set in key order, and the first failure stops the loop. The partly set
	// resource stays in r_resource, but execute returns the error without assigning it.
	for (int64_t i = 0; i < keys.size(); i++) {
		const Ref<QUORLToolCallResult> refused = set_new_resource_property(r_resource, p_class_name, keys[i], p_properties[keys[i]]);
		if (refused.is_valid()) {
			return refused;
		}
	}
	return Ref<QUORLToolCallResult>();
}

Ref<QUORLToolCallResult> QUORLToolAddResource::execute(const Dictionary &p_arguments) {
	const String node_path = p_arguments[NODE_PATH];
	const String property_path = p_arguments[PROPERTY_PATH];
	const String source = p_arguments[RESOURCE];
	Dictionary properties;
	// Properties are read and screened even when the source is load:, so a malformed
	// resource_properties refuses the call although a loaded resource never uses it.
	if (const Ref<QUORLToolCallResult> refused = read_resource_properties(p_arguments, properties); refused.is_valid()) {
		return refused;
	}
	if (const Ref<QUORLToolCallResult> refused = check_property_texts(properties); refused.is_valid()) {
		return refused;
	}

	const QUORLSceneEdit edit = QUORLSceneEdit::find_property(node_path, property_path);
	if (edit.has_error()) {
		return edit.get_error();
	}
	Object *owner = edit.get_property_owner();
	const String property = edit.get_property();

	// A source with the marker assigns an existing resource; any other text is taken as a class
	// name.
	const bool loads = source.begins_with(RESOURCE_MARKER);
	const String load_path = source.trim_prefix(RESOURCE_MARKER);
	Ref<Resource> resource;
	if (loads) {
		resource = load_resource_reference(load_path);
		if (resource.is_null()) {
			return make_resource_load_error(load_path);
		}
	} else if (const Ref<QUORLToolCallResult> refused = create_resource(source, properties, resource); refused.is_valid()) {
		return refused;
	}

	// The owner must list the property and must hold the resource afterwards; otherwise nothing is kept.
	if (!has_listed_property(owner, property)) {
		return make_property_not_found_error(property, node_path);
	}
	// The unsaved-scene refusal comes once the resource is ready but before the owner is touched,
	// so a refusal leaves the property as it was.
	if (const Ref<QUORLToolCallResult> refused = edit.refuse_unsaved(); refused.is_valid()) {
		return refused;
	}
	// The old value is kept so that a refused assignment can be put back.
	const Variant previous = owner->get(property);
	owner->set(property, resource);
	// A property that does not accept this class, such as "texture" given a RectangleShape2D, does
	// not read back this instance. The previous value is then restored, and the error names the
	// property and the node.
	if (!holds_object(owner->get(property), resource.ptr())) {
		owner->set(property, previous);
		return make_error_result(vformat(NOT_TAKEN_TEXT, property_path, node_path));
	}

	// A loaded resource returns success without save; the scene file takes the change only when
	// something later saves it.
	if (loads) {
		logger->log_info(vformat(LOG_LOADED_ASSIGNED, node_path, property_path, load_path), true);
		return make_success_result(LOADED_ASSIGNED_TEXT);
	}
	logger->log_info(vformat(LOG_CREATED_ASSIGNED, node_path, property_path, source), true);
	// Only a new resource leads to save here, with the created text as its success message.
	return edit.save(CREATED_ASSIGNED_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolAddResource)

} // namespace godot

/*
 * Gives a property of a node in the open scene a resource. The resource is either loaded from the
 * project, when the resource argument begins with RESOURCE_MARKER, or is a new instance of an
 * engine class with properties set from value texts. execute checks the arguments first, then
 * finds the scene root, the node and the object that owns the last property name. It builds or
 * loads the resource and only then assigns it, restoring the old value when the property does not
 * keep it. Only a new resource is followed by a scene save. The logger lives from the constructor
 * to the destructor.
 */
#include "quorl_tool_add_resource.h"

#include "quorl_tool_helpers.h"

#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/json.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/core/memory.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {

namespace {

const char *NAME = "add_resource";
// This and the other parameter descriptions below, except the node path one, go through
// fill_shared_texts before clients see them.
const char *DESCRIPTION = "Gives a property of a node in the scene open in the editor a resource: a new resource of an engine class, with its own properties set from value texts, "
						  "or an existing resource of the project ({marker}res://...). A new resource is saved with the scene; a loaded one is assigned in the editor only, without saving the scene.";
const char *NODE_PATH_DESCRIPTION = "Path of the node, relative to the scene root (e.g. \"Player/CollisionShape2D\"); the root's own name names the root.";
const char *PROPERTY_PATH_DESCRIPTION = "Property that receives the resource (e.g. \"shape\", \"texture\", \"mesh\", \"material_override\"); "
										"for a property of a resource held by the node, join the names with \"{separator}\" (e.g. \"material_override{separator}next_pass\").";
const char *RESOURCE_DESCRIPTION = "Either the engine class of a new resource, case-sensitive (e.g. RectangleShape2D, CircleShape2D, StandardMaterial3D, BoxMesh), "
								   "or {marker}res://path/to/resource.tres to assign an existing resource of the project.";
const char *RESOURCE_PROPERTIES_DESCRIPTION = "Only for a new resource: a JSON object text of its properties, each value a Godot value text, "
											  "e.g. {\"size\": \"Vector2(32, 32)\"} or {\"albedo_texture\": \"{marker}res://icon.png\"}.";
const char *PROPERTIES_NOT_OBJECT_TEXT = " must be the text of a JSON object mapping property names to value texts, e.g. {\"size\": \"Vector2(32, 32)\"}.";
const char *PROPERTIES_WRONG_TYPE_TEXT = " must be a JSON object (sent as text) mapping property names to value texts, e.g. {\"radius\": \"16.0\"}.";
const char *NOT_TAKEN_TEXT = "The property did not take the resource, so it was left as it was: it holds resources of another class "
							 "(e.g. a Texture2D for texture, a Shape2D for shape). Send a resource class that it holds for ";
const char *NOT_TAKEN_NODE_TEXT = " on node ";
const char *LOADED_ASSIGNED_TEXT = "Resource loaded and assigned to the property in the editor. The scene file was not saved: the next tool that saves the scene, or a save in the editor, writes it.";
const char *CREATED_ASSIGNED_TEXT = "Resource created, assigned to the property and the scene saved.";

// Pieces of the log lines.
const char *LOG_LOADED_NODE = "Loaded resource assigned: node ";
const char *LOG_LOADED_PROPERTY = ", property ";
const char *LOG_LOADED_PATH = ", from ";
const char *LOG_SUB_CLASS = "New ";
const char *LOG_SUB_KEY = ": property ";
const char *LOG_SUB_LOADED_CLASS = " set to a loaded ";
const char *LOG_SUB_LOADED_PATH = " (";
const char *LOG_SUB_LOADED_END = ")";
const char *LOG_SUB_VALUE = " = ";
const char *LOG_NEW_NODE = "New resource assigned: node ";
const char *LOG_NEW_PROPERTY = ", property ";
const char *LOG_NEW_CLASS = ", class ";

// Tests identity, not equality: the property must hold this very object. A value of any non-object
// type gives false.
bool holds_object(const Variant &p_value, const Object *p_object) {
	return p_value.get_type() == Variant::OBJECT && static_cast<Object *>(p_value) == p_object;
}

} // namespace

// Each tool instance creates its own logger under LOGGER_NAME.
QUORLToolAddResource::QUORLToolAddResource() :
		logger(make_logger(LOGGER_NAME)) {
}

QUORLToolAddResource::~QUORLToolAddResource() {
	// Releases the logger reference when the tool is destroyed.
	logger.unref();
}

String QUORLToolAddResource::get_name() const {
	return NAME;
}

String QUORLToolAddResource::get_description() const {
	return fill_shared_texts(DESCRIPTION);
}

TypedArray<QUORLToolParameter> QUORLToolAddResource::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(NODE_PATH)->set_required()->set_description(NODE_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(PROPERTY_PATH)->set_required()->set_description(fill_shared_texts(PROPERTY_PATH_DESCRIPTION)));
	parameters.push_back(make_parameter(RESOURCE)->set_required()->set_description(fill_shared_texts(RESOURCE_DESCRIPTION)));
	parameters.push_back(make_parameter(RESOURCE_PROPERTIES)->set_description(fill_shared_texts(RESOURCE_PROPERTIES_DESCRIPTION)));
	return parameters;
}

Ref<Resource> QUORLToolAddResource::load_resource_reference(const String &p_path) {
	// An invalid path yields a null Ref without touching the loader, which callers report as a
	// load error.
	if (is_invalid_project_path(p_path)) {
		return Ref<Resource>();
	}
	// CACHE_MODE_REUSE returns an already-loaded instance, so the property shares the resource the
	// editor already holds.
	return ResourceLoader::get_singleton()->load(p_path, String(), ResourceLoader::CACHE_MODE_REUSE);
}

Ref<QUORLToolCallResult> QUORLToolAddResource::execute(const Dictionary &p_arguments) {
	const String node_path = p_arguments[NODE_PATH];
	const String property_path = p_arguments[PROPERTY_PATH];
	const String source = p_arguments[RESOURCE];
	Dictionary properties;

	// A missing argument leaves properties empty. JSON text and a dictionary are accepted; any
	// other type is an error.
	if (p_arguments.has(RESOURCE_PROPERTIES)) {
		const Variant argument = p_arguments[RESOURCE_PROPERTIES];
		if (argument.get_type() == Variant::STRING) {
			const Variant parsed = JSON::parse_string(argument);
			// A failed parse, or JSON that is not an object such as "[1]", is refused here.
			if (parsed.get_type() != Variant::DICTIONARY) {
				return make_error_result(String(RESOURCE_PROPERTIES) + String(PROPERTIES_NOT_OBJECT_TEXT));
			}
			properties = parsed;
		} else if (argument.get_type() == Variant::DICTIONARY) {
			properties = argument;
		} else {
			return make_error_result(String(RESOURCE_PROPERTIES) + String(PROPERTIES_WRONG_TYPE_TEXT));
		}
	}
	// Value texts go through str_to_var, which must not build objects, load files or recurse without end.
	const Array keys = properties.keys();
	// Every key and value is checked before the scene is looked at, so a refused argument leaves
	// the scene unchanged.
	for (int64_t i = 0; i < keys.size(); i++) {
		if (is_protected_property(keys[i])) {
			return make_protected_property_error(keys[i]);
		}
		const Ref<QUORLToolCallResult> form_check = check_value_text_form(properties[keys[i]]);
		if (form_check->is_error()) {
			return form_check;
		}
	}

	Node *root = EditorInterface::get_singleton()->get_edited_scene_root();
	if (root == nullptr) {
		return make_no_open_scene_error();
	}
	Node *node = find_node_by_path(root, node_path);
	if (node == nullptr) {
		return explain_missing_node(root, node_path, make_node_not_found_error(node_path));
	}
	// With the empty parts kept, split returns at least one element even for an empty path, so the
	// last-element read below always has an element.
	const PackedStringArray parts = property_path.split(PROPERTY_PATH_SEPARATOR, true, 0);
	for (const String &part : parts) {
		if (is_protected_property(part)) {
			return make_protected_property_error(part);
		}
	}
	const String property = parts[parts.size() - 1];
	// The earlier parts lead to the object that owns the property. The last part is the property
	// itself.
	Object *owner = resolve_property_path(node, parts.slice(0, parts.size() - 1));
	if (owner == nullptr) {
		return make_property_not_found_error(property_path, node_path);
	}

	// The marker prefix alone decides between loading a project resource and creating a new one.
	const bool loads = source.begins_with(RESOURCE_MARKER);
	Ref<Resource> resource;
	if (loads) {
		const String path = source.trim_prefix(RESOURCE_MARKER);
		resource = load_resource_reference(path);
		if (resource.is_null()) {
			return make_resource_load_error(path);
		}
	} else {
		const Ref<QUORLToolCallResult> type_check = validate_resource_type(source);
		if (type_check->is_error()) {
			return type_check;
		}
		// The instance is read both as a raw pointer and as a Ref, so an instance that is not a
		// Resource can still be freed.
		const Variant instance = ClassDBSingleton::get_singleton()->instantiate(source);
		Object *object = instance;
		resource = instance;
		if (resource.is_null()) {
			// A reference-counted instance goes with the variant; any other object is freed here.
			if (object != nullptr && Object::cast_to<RefCounted>(object) == nullptr) {
				memdelete(object);
			}
			return make_resource_type_not_instantiable_error(source);
		}

		// Properties are set in dictionary key order. On the first failure the call returns, and
		// the unassigned resource is dropped with its Ref while the owner stays untouched.
		for (int64_t i = 0; i < keys.size(); i++) {
			const String key = keys[i];
			const String value_text = properties[keys[i]];
			// A value with the marker names a project resource to load rather than a value text.
			if (value_text.begins_with(RESOURCE_MARKER)) {
				const String path = value_text.trim_prefix(RESOURCE_MARKER);
				const Ref<Resource> loaded = load_resource_reference(path);
				if (loaded.is_null()) {
					return make_resource_load_error(path);
				}
				Variant value;
				// check_property_value decides whether the loaded resource fits the key and writes
				// the value to set.
				const Ref<QUORLToolCallResult> type_check = check_property_value(resource.ptr(), key, loaded, value);
				if (type_check->is_error()) {
					return type_check;
				}
				resource->set(key, value);
				logger->log_info(String(LOG_SUB_CLASS) + source + String(LOG_SUB_KEY) + key + String(LOG_SUB_LOADED_CLASS) + loaded->get_class() +
								String(LOG_SUB_LOADED_PATH) + loaded->get_path() + String(LOG_SUB_LOADED_END),
						true);
			} else {
				// A value of another type would reach the file converted (text that does not parse as 0 or null).
				Variant value;
				// The value text is turned into a Variant first; check_property_value then decides
				// what is set.
				const Ref<QUORLToolCallResult> type_check = check_property_value(resource.ptr(), key, UtilityFunctions::str_to_var(value_text), value);
				if (type_check->is_error()) {
					return type_check;
				}
				resource->set(key, value);
				logger->log_info(String(LOG_SUB_CLASS) + source + String(LOG_SUB_KEY) + key + String(LOG_SUB_VALUE) + UtilityFunctions::var_to_str(value), true);
			}
		}
	}

	// The owner must list the property and must hold the resource afterwards; otherwise nothing is kept.
	if (!has_listed_property(owner, property)) {
		return make_property_not_found_error(property, node_path);
	}
	// This check runs after the resource is built; a refused node discards it.
	if (!is_saved_with_scene(root, node)) {
		return make_instanced_node_error(node_path);
	}
	// The old value is kept so a rejected assignment can be undone.
	const Variant previous = owner->get(property);
	owner->set(property, resource);
	// For example, a BoxMesh sent for "shape" is refused by the property, which then reads back
	// its old value, so the previous value is set again.
	if (!holds_object(owner->get(property), resource.ptr())) {
		owner->set(property, previous);
		return make_error_result(String(NOT_TAKEN_TEXT) + property_path + String(NOT_TAKEN_NODE_TEXT) + node_path);
	}

	// A loaded resource is only assigned; the scene is not saved.
	if (loads) {
		logger->log_info(String(LOG_LOADED_NODE) + node_path + String(LOG_LOADED_PROPERTY) + property_path + String(LOG_LOADED_PATH) +
						source.trim_prefix(RESOURCE_MARKER),
				true);
		return make_success_result(LOADED_ASSIGNED_TEXT);
	}
	logger->log_info(String(LOG_NEW_NODE) + node_path + String(LOG_NEW_PROPERTY) + property_path + String(LOG_NEW_CLASS) + source, true);
	// If the save fails, its error is returned while the new resource stays assigned in the
	// editor.
	const Ref<QUORLToolCallResult> saved = save_edited_scene();
	if (saved->is_error()) {
		return saved;
	}
	return make_success_result(CREATED_ASSIGNED_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolAddResource)

} // namespace godot

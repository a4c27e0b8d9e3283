/*
 * Checks what tool calls set on objects: nested object properties, protected names, and values
 * matched against the type each property declares. find_listed_property and has_listed_property
 * skip the inspector's category and group headers, so only real properties match.
 * check_property_value converts the value through convert_like_inspector and, for object
 * properties, checks the class hint with object_suits_property. check_resource_type checks a class
 * name against ClassDB. Each check returns an error result when it refuses, and null when it
 * accepts.
 */
#include "tool_support/quorl_property_checks.h"

#include "tool_support/quorl_tool_errors.h"

#include <cmath>
#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/variant/node_path.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

namespace godot {

namespace {

// Entries of a property list that only head a category or group of the inspector.
const int64_t PROPERTY_HEADER_USAGE = PROPERTY_USAGE_CATEGORY | PROPERTY_USAGE_GROUP | PROPERTY_USAGE_SUBGROUP;

// Properties that set an owner, a file path of a scene or resource, or a scene's packed structure.
const char *PROTECTED_PROPERTIES[] = { "owner", "scene_file_path", "resource_path", "_bundled", "_import_path" };

// When no entry matches, the empty dictionary makes check_property_value read the type as NIL and
// accept any value.
Dictionary find_listed_property(Object *p_object, const String &p_name) {
	const TypedArray<Dictionary> list = p_object->get_property_list();
	for (int64_t i = 0; i < list.size(); i++) {
		const Dictionary entry = list[i];
		const int64_t usage = entry.get("usage", int64_t(0));
		// Header entries carry category and group titles in "name", which could otherwise equal a
		// property's name.
		if (!(usage & PROPERTY_HEADER_USAGE) && String(entry.get("name", String())) == p_name) {
			return entry;
		}
	}
	return Dictionary();
}

// The value converted to the declared type as the inspector would take it, or nil when it would not.
Variant convert_like_inspector(const Variant &p_value, Variant::Type p_type) {
	const Variant::Type from = p_value.get_type();
	if (from == p_type) {
		return p_value;
	}
	if (from == Variant::INT && p_type == Variant::FLOAT) {
		return double(int64_t(p_value));
	}
	// Only a finite whole float becomes an integer. 2.0 gives 2, while 2.5 and infinity give nil,
	// which the caller reports as the wrong type.
	if (from == Variant::FLOAT && p_type == Variant::INT) {
		const double number = p_value;
		return std::isfinite(number) && number == std::floor(number) ? Variant(int64_t(number)) : Variant();
	}
	if (from == Variant::STRING && p_type == Variant::STRING_NAME) {
		return StringName(String(p_value));
	}
	if (from == Variant::STRING_NAME && p_type == Variant::STRING) {
		return String(StringName(p_value));
	}
	if (from == Variant::STRING && p_type == Variant::NODE_PATH) {
		return NodePath(String(p_value));
	}
	// Every other pair of types gives nil. Object properties never use this result:
	// check_property_value checks them apart.
	return Variant();
}

// Whether an object value suits an object property: null, or an object of a class that the hint names.
bool object_suits_property(const Variant &p_value, const Dictionary &p_entry) {
	const Object *object = p_value;
	if (object == nullptr) {
		return true;
	}
	const int64_t hint = p_entry.get("hint", int64_t(0));
	const String hint_string = p_entry.get("hint_string", String());
	const String class_name = p_entry.get("class_name", String());
	PackedStringArray accepted;
	// These hints list classes separated by commas (for example "Texture2D,Mesh"); otherwise the
	// entry's class_name alone is required.
	if (hint == PROPERTY_HINT_RESOURCE_TYPE || hint == PROPERTY_HINT_NODE_TYPE) {
		accepted = hint_string.split(",", false);
	} else if (!class_name.is_empty()) {
		accepted.push_back(class_name);
	}
	// With no class named, any object suits.
	if (accepted.is_empty()) {
		return true;
	}
	for (const String &accepted_class : accepted) {
		// strip_edges allows spaces after the commas, and is_class also accepts subclasses of a
		// listed class.
		if (object->is_class(accepted_class.strip_edges())) {
			return true;
		}
	}
	return false;
}

} // namespace

Variant resolve_property_path(Object *p_object, const Variant &p_path) {
	PackedStringArray parts;
	if (p_path.get_type() == Variant::STRING) {
		const String text = p_path;
		// Empty parts are kept, so each "/" separates exactly one step.
		parts = text.split("/", true, 0);
	} else {
		parts = p_path;
	}
	Object *current = p_object;
	// Each step must give an object. For "material/shader", the object's material is read, then
	// that material's shader. A non-object or null at any step gives nil. An empty list of steps
	// returns p_object itself.
	for (const String &part : parts) {
		if (current == nullptr) {
			return Variant();
		}
		const Variant value = current->get(StringName(part));
		if (value.get_type() != Variant::OBJECT) {
			return Variant();
		}
		current = value;
	}
	if (current == nullptr) {
		return Variant();
	}
	return Variant(current);
}

bool is_protected_property(const String &p_name) {
	for (const char *name : PROTECTED_PROPERTIES) {
		if (p_name == String(name)) {
			return true;
		}
	}
	return false;
}

Ref<QUORLToolCallResult> make_protected_property_error(const String &p_name) {
	return make_error_result(vformat("The property %s cannot be set here: it changes a node's owner, the file that a scene or resource is "
									 "saved to, or the structure of the scene. Use the scene and node tools to change those.",
			p_name));
}

Ref<QUORLToolCallResult> check_property_value(Object *p_object, const String &p_property, const Variant &p_value, Variant &r_value) {
	const Dictionary entry = find_listed_property(p_object, p_property);
	const Variant::Type type = Variant::Type(int64_t(entry.get("type", int64_t(Variant::NIL))));
	if (type == Variant::NIL) {
		// A property of any type (a script variable without one, for example).
		r_value = p_value;
		return Ref<QUORLToolCallResult>();
	}
	const Variant value = convert_like_inspector(p_value, type);
	// For object properties the value is used as given: it must hold an object and pass the class
	// hint.
	const bool suits = type == Variant::OBJECT ? p_value.get_type() == Variant::OBJECT && object_suits_property(p_value, entry)
											   : value.get_type() == type;
	if (!suits) {
		String expected = Variant::get_type_name(type);
		if (type == Variant::OBJECT) {
			const String hint_string = entry.get("hint_string", String());
			const String class_name = entry.get("class_name", String());
			// The expected type shown is the hint's class list if there is one, else class_name,
			// else the type name.
			expected = hint_string.is_empty() ? (class_name.is_empty() ? expected : class_name) : hint_string;
		}
		String given = Variant::get_type_name(p_value.get_type());
		if (p_value.get_type() == Variant::OBJECT && p_value.operator Object *() != nullptr) {
			given = p_value.operator Object *()->get_class();
		}
		return make_error_result(vformat("The property %s holds a %s, and the value given is a %s; nothing was changed. Give a value of the "
										 "property's type (e.g. Vector2(1, 1) for a Vector2, 1.0 for a float, \"text\" for a String, "
										 "load:res://path/to/resource.tres for a resource).",
				p_property, expected, given));
	}
	// Other types get the converted value, so an integer given for a float property is set as a
	// float.
	r_value = type == Variant::OBJECT ? p_value : value;
	return Ref<QUORLToolCallResult>();
}

bool has_listed_property(Object *p_object, const String &p_name) {
	const TypedArray<Dictionary> list = p_object->get_property_list();
	for (int64_t i = 0; i < list.size(); i++) {
		const Dictionary entry = list[i];
		const int64_t usage = entry.get("usage", int64_t(0));
		if (usage & PROPERTY_HEADER_USAGE) {
			continue;
		}
		const String name = entry.get("name", String());
		if (name == p_name) {
			return true;
		}
	}
	return false;
}

// Existence is checked first, so an unknown name gets its own error rather than the one about
// creating it.
Ref<QUORLToolCallResult> check_resource_type(const String &p_class_name) {
	ClassDBSingleton *class_db = ClassDBSingleton::get_singleton();
	if (!class_db->class_exists(p_class_name)) {
		return make_unknown_resource_type_error(p_class_name);
	}
	if (!class_db->can_instantiate(p_class_name)) {
		return make_resource_type_not_instantiable_error(p_class_name);
	}
	return Ref<QUORLToolCallResult>();
}

} // namespace godot

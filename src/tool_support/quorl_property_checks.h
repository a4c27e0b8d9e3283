#ifndef QUORL_PROPERTY_CHECKS_H
#define QUORL_PROPERTY_CHECKS_H

#include "tool_support/quorl_tool_call_result.h"

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

class Object;

// Joins the names of a nested property path ("shape:size"); property names themselves may hold "/".
constexpr const char *PROPERTY_PATH_SEPARATOR = ":";

// The properties that calls set, the values they may take, and the resources made for them.

// The object that a "/"-separated path of object properties leads to from p_object, or nil.
Variant resolve_property_path(Object *p_object, const Variant &p_path);
// Whether a property may not be set through the tools: it changes an object's owner, the file path of a scene or
// resource, or the structure of a scene.
bool is_protected_property(const String &p_name);
Ref<QUORLToolCallResult> make_protected_property_error(const String &p_name);
// Checks a value against the type that the object's property list declares for the property, converting only
// where the editor's inspector would (an integer for a float, a whole float for an integer, text for a name or
// node path): the error, or null with r_value holding the value to set.
Ref<QUORLToolCallResult> check_property_value(Object *p_object, const String &p_property, const Variant &p_value, Variant &r_value);
// Whether the object's property list has a property (not a category or group) of that exact name.
bool has_listed_property(Object *p_object, const String &p_name);
// A resource class that a call gives: the error for an unknown class or one that cannot be created, otherwise null.
Ref<QUORLToolCallResult> check_resource_type(const String &p_class_name);

} // namespace godot

#endif // QUORL_PROPERTY_CHECKS_H

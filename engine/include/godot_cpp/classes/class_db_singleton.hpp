/*
 * Declares ClassDBSingleton, an Object reached through a static get_singleton that answers
 * questions about registered classes. It covers class lists and inheritance, instantiation,
 * signals, properties, methods, integer constants and enums. Every query method is const and names
 * a class by StringName, except the two property calls, which act on a live Object. The list
 * queries take no_inheritance, which defaults to false, to choose between a class's own members
 * and those including ancestors.
 */
#ifndef GODOT_CLASS_DB_SINGLETON_HPP
#define GODOT_CLASS_DB_SINGLETON_HPP

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/typed_array.hpp>

namespace godot {

// The engine's ClassDB singleton as scripts see it (the engine reports the class as "ClassDB").
class ClassDBSingleton : public Object {
	GDEXTENSION_CLASS(ClassDBSingleton, Object)

protected:
	static void _bind_methods() {}

public:
	// This is static, so it is reached without an instance.
	static ClassDBSingleton *get_singleton();

	PackedStringArray get_class_list() const;
	PackedStringArray get_inheriters_from_class(const StringName &_class) const;
	StringName get_parent_class(const StringName &_class) const;
	bool class_exists(const StringName &_class) const;
	bool is_parent_class(const StringName &_class, const StringName &inherits) const;
	bool can_instantiate(const StringName &_class) const;
	// The result is a Variant, so it can carry an instance of any class the name refers to.
	Variant instantiate(const StringName &_class) const;
	bool class_has_signal(const StringName &_class, const StringName &signal) const;
	Dictionary class_get_signal(const StringName &_class, const StringName &signal) const;
	// Each signal, property or method is described as a Dictionary inside a TypedArray.
	TypedArray<Dictionary> class_get_signal_list(const StringName &_class, bool no_inheritance = false) const;
	TypedArray<Dictionary> class_get_property_list(const StringName &_class, bool no_inheritance = false) const;
	Variant class_get_property(Object *object, const StringName &property) const;
	// Unlike the getter, this returns an Error, so a failed assignment can be detected.
	Error class_set_property(Object *object, const StringName &property, const Variant &value) const;
	bool class_has_method(const StringName &_class, const StringName &method, bool no_inheritance = false) const;
	TypedArray<Dictionary> class_get_method_list(const StringName &_class, bool no_inheritance = false) const;
	PackedStringArray class_get_integer_constant_list(const StringName &_class, bool no_inheritance = false) const;
	bool class_has_integer_constant(const StringName &_class, const StringName &name) const;
	// This returns only an int64_t, so it can't signal an unknown name. class_has_integer_constant
	// is the call that tells whether the name exists.
	int64_t class_get_integer_constant(const StringName &_class, const StringName &name) const;
	bool class_has_enum(const StringName &_class, const StringName &name, bool no_inheritance = false) const;
	PackedStringArray class_get_enum_list(const StringName &_class, bool no_inheritance = false) const;
	PackedStringArray class_get_enum_constants(const StringName &_class, const StringName &_enum, bool no_inheritance = false) const;
	StringName class_get_integer_constant_enum(const StringName &_class, const StringName &name, bool no_inheritance = false) const;
	bool is_class_enabled(const StringName &_class) const;
};

} // namespace godot

#endif // GODOT_CLASS_DB_SINGLETON_HPP

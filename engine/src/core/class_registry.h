#ifndef GODOT_STANDIN_CLASS_REGISTRY_H
#define GODOT_STANDIN_CLASS_REGISTRY_H

#include <gdextension_interface.h>
#include <godot_cpp/core/class_db.hpp>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace godot::internal {

// A method that the engine can call by name on instances of a class.
using MethodCall = std::function<Variant(Object *p_self, const Variant **p_args, int p_argcount, GDExtensionCallError &r_error)>;

struct MethodRecord {
	StringName name;
	MethodCall call;
	int min_args = 0;
	int max_args = 0; // -1 for varargs
	bool is_static = false; // called without an instance (self is null)
};

// A property as the class database lists it.
struct PropertyRecord {
	PropertyInfo info;
	Variant default_value;
	bool has_default = false;
};

struct SignalRecord {
	MethodInfo info;
};

// Adjusts a property entry as an instance lists it (the engine's _validate_property): usage that
// depends on the instance's state, for example.
using PropertyValidator = std::function<void(const Object *p_object, PropertyInfo &r_property)>;
// Entries that an instance lists after its class's own properties (the engine's _get_property_list).
using PropertyListExtender = std::function<void(const Object *p_object, std::vector<PropertyInfo> &r_list)>;

// The variables and signals that an object's script adds (the script support installs these): set
// and get answer true when the script has the property; list appends them after the script slot;
// signals appends the signals that the script and its base scripts declare.
struct ScriptPropertyHooks {
	std::function<bool(Object *p_object, const StringName &p_name, const Variant &p_value)> set;
	std::function<bool(const Object *p_object, const StringName &p_name, Variant &r_value)> get;
	std::function<void(const Object *p_object, std::vector<PropertyInfo> &r_list)> list;
	std::function<void(const Object *p_object, std::vector<MethodInfo> &r_signals)> signals;
};

// The functions of an object's script, ahead of its class's methods: call answers true when the
// script has the method (and has run it).
struct ScriptCallHooks {
	std::function<bool(Object *p_object, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, GDExtensionCallError &r_error)> call;
	std::function<bool(const Object *p_object, const StringName &p_method)> has_method;
};

// One class known to the engine: its own, or one registered by a loaded library.
struct ClassRecord {
	StringName name;
	StringName parent_name;
	ClassRecord *parent = nullptr;
	GDExtensionClassLibraryPtr library = nullptr; // null for the engine's own classes
	GDExtensionInitializationLevel level = GDEXTENSION_INITIALIZATION_CORE;
	bool is_virtual = false;
	bool is_abstract = false;
	bool is_exposed = true;
	bool editor_only = false; // a class of the editor: only the editor creates it
	std::function<Object *()> create;
	std::set<StringName> overridden_virtuals;
	std::map<StringName, MethodRecord> methods;
	std::vector<PropertyRecord> properties;
	std::vector<SignalRecord> signals;
	std::vector<std::pair<StringName, int64_t>> constants;
	std::map<StringName, StringName> constant_enums;
	// Run for every property an instance of this class (or of a subclass) lists.
	std::vector<PropertyValidator> property_validators;
	std::vector<PropertyListExtender> property_list_extenders;
};

// The engine's class database.
class ClassRegistry {
public:
	static ClassRecord *get(const StringName &p_name);
	static bool exists(const StringName &p_name);
	// Adds a class; the parent must already be known. Returns nullptr (after an error print) on a duplicate.
	static ClassRecord *add(const ClassRegistration &p_registration, GDExtensionClassLibraryPtr p_library, GDExtensionInitializationLevel p_level);
	static void remove(const StringName &p_name);
	// Classes in registration order.
	static std::vector<ClassRecord *> list();
	static bool is_parent_class(const StringName &p_class, const StringName &p_inherits);
	// Whether the class makes instances here: not for an abstract class, nor for a class of the editor
	// outside the editor.
	static bool can_instantiate(const StringName &p_name);
	// A new instance; outside the editor a class of the editor is refused with the engine's error.
	static Object *instantiate(const StringName &p_name);
	static bool is_editor_only(const StringName &p_name);
	// Whether this process is the editor, where the editor's classes can be created (set with the editor hint).
	static void set_editor_classes_enabled(bool p_enabled);
	// Whether a class, or one of its library ancestors, overrides an engine virtual.
	static bool is_virtual_overridden(const StringName &p_class, const StringName &p_virtual);
	// Lookups that walk from a class up through its parents.
	static const MethodRecord *find_method(const StringName &p_class, const StringName &p_method);
	static const PropertyRecord *find_property(const StringName &p_class, const StringName &p_property);
	static const SignalRecord *find_signal(const StringName &p_class, const StringName &p_signal);

	// The library whose initialise callback is running, and its level; registrations are attributed to it.
	static void set_registering_library(GDExtensionClassLibraryPtr p_library, GDExtensionInitializationLevel p_level);
	static GDExtensionClassLibraryPtr get_registering_library();
	static GDExtensionInitializationLevel get_registering_level();

	// Registers one of the engine's own C++ classes.
	template <class T>
	static ClassRecord *register_engine_class(bool p_abstract = false) {
		ClassRegistration registration;
		registration.name = T::get_class_static();
		registration.parent_name = T::get_parent_class_static();
		registration.is_abstract = p_abstract;
		if (!p_abstract) {
			registration.create = []() -> Object * { return memnew(T); };
		}
		return add(registration, nullptr, GDEXTENSION_INITIALIZATION_CORE);
	}

	static void add_property(const StringName &p_class, const PropertyInfo &p_info, const Variant &p_default, bool p_has_default = true);
	static void add_property_validator(const StringName &p_class, PropertyValidator p_validator);
	static void set_script_property_hooks(const ScriptPropertyHooks &p_hooks);
	static const ScriptPropertyHooks &get_script_property_hooks();
	static void set_script_call_hooks(const ScriptCallHooks &p_hooks);
	static const ScriptCallHooks &get_script_call_hooks();
	static void add_property_list_extender(const StringName &p_class, PropertyListExtender p_extender);
	static void add_signal(const StringName &p_class, const MethodInfo &p_signal);
	// Binds a method that can be called by name (Object::call, call_deferred, Callable by name).
	static void bind_method(const StringName &p_class, const StringName &p_name, int p_min_args, int p_max_args, MethodCall p_call);
	// Binds a static method: scripts call it on the class (FileAccess.open), with a null self.
	static void bind_static_method(const StringName &p_class, const StringName &p_name, int p_min_args, int p_max_args, MethodCall p_call);
};

} // namespace godot::internal

#endif // GODOT_STANDIN_CLASS_REGISTRY_H

/*
 * Holds the process-wide class database: records keyed by name, each linked to its parent record,
 * plus the order in which they were added. add attaches a class under an already registered
 * parent. The lookups for methods, properties, signals and overridden virtuals walk from a class
 * up its parent chain. A thread-local "registering library" tags each class a library registers,
 * and ClassDB::deinitialize uses that tag to remove those classes in reverse order. Script hooks
 * and the editor flag are global settings read by other code.
 */
#include "core/class_registry.h"

#include <godot_cpp/classes/editor_plugin_registration.hpp>
#include <godot_cpp/core/class_db.hpp>

#include <memory>
#include <unordered_map>

namespace godot::internal {

namespace {

// records owns every ClassRecord; order only points into it.
struct Registry {
	// Looked up by name on every property access: hashed by the interned name.
	std::unordered_map<StringName, std::unique_ptr<ClassRecord>> records;
	// Registration order, kept for list() and for reverse-order teardown.
	std::vector<ClassRecord *> order;
};

// Allocated on first use and never deleted, so it stays usable during static destruction.
Registry &registry() {
	static Registry *r = new Registry();
	return *r;
}

// Process-wide, false until set_editor_classes_enabled; while false, editor_only classes are
// refused.
bool editor_classes_enabled = false;

// Each thread keeps its own value. The default is null and CORE until set_registering_library runs
// on that thread.
thread_local GDExtensionClassLibraryPtr registering_library = nullptr;
thread_local GDExtensionInitializationLevel registering_level = GDEXTENSION_INITIALIZATION_CORE;

} // namespace

// Returns nullptr for an unknown name. The pointer stays valid until remove erases that class.
ClassRecord *ClassRegistry::get(const StringName &p_name) {
	auto it = registry().records.find(p_name);
	return it == registry().records.end() ? nullptr : it->second.get();
}

bool ClassRegistry::exists(const StringName &p_name) {
	return get(p_name) != nullptr;
}

ClassRecord *ClassRegistry::add(const ClassRegistration &p_registration, GDExtensionClassLibraryPtr p_library, GDExtensionInitializationLevel p_level) {
	if (exists(p_registration.name)) {
		ERR_PRINT(String("Class '") + String(p_registration.name) + String("' is already registered."));
		return nullptr;
	}
	// Object is the root: any parent it declares is dropped, so parent chains end there.
	StringName parent_name = p_registration.name == StringName("Object") ? StringName() : p_registration.parent_name;
	ClassRecord *parent = nullptr;
	// An empty parent name on another class makes that class a further root, with no parent.
	if (!parent_name.is_empty()) {
		parent = get(parent_name);
		if (parent == nullptr) {
			ERR_PRINT(String("Parent class '") + String(parent_name) + String("' of '") + String(p_registration.name) + String("' is not registered."));
			return nullptr;
		}
	}
	std::unique_ptr<ClassRecord> record(new ClassRecord());
	record->name = p_registration.name;
	record->parent_name = parent_name;
	record->parent = parent;
	record->library = p_library;
	record->level = p_level;
	record->is_virtual = p_registration.is_virtual;
	record->is_abstract = p_registration.is_abstract;
	record->is_exposed = p_registration.is_exposed;
	record->create = p_registration.create;
	// Taken before the move, which empties the unique_ptr.
	ClassRecord *raw = record.get();
	registry().records[p_registration.name] = std::move(record);
	registry().order.push_back(raw);
	return raw;
}

// An unknown name is a no-op. The order entry goes first, then erasing from records destroys the
// record.
void ClassRegistry::remove(const StringName &p_name) {
	ClassRecord *record = get(p_name);
	if (record == nullptr) {
		return;
	}
	std::vector<ClassRecord *> &order = registry().order;
	// Each record appears once in order, so the scan stops at the first match.
	for (size_t i = 0; i < order.size(); i++) {
		if (order[i] == record) {
			order.erase(order.begin() + i);
			break;
		}
	}
	registry().records.erase(p_name);
}

// Returns a copy, so callers may remove classes while looping over the result.
std::vector<ClassRecord *> ClassRegistry::list() {
	return registry().order;
}

// Includes the class itself: ("Node","Node") is true. An unknown class gives false.
bool ClassRegistry::is_parent_class(const StringName &p_class, const StringName &p_inherits) {
	for (ClassRecord *record = get(p_class); record; record = record->parent) {
		if (record->name == p_inherits) {
			return true;
		}
	}
	return false;
}

bool ClassRegistry::can_instantiate(const StringName &p_name) {
	ClassRecord *record = get(p_name);
	// Every condition must hold: known, has a factory, neither abstract nor virtual, and not
	// editor-only outside the editor.
	return record != nullptr && record->create && !record->is_abstract && !record->is_virtual && (!record->editor_only || editor_classes_enabled);
}

// Unknown, factory-less or abstract classes give nullptr silently; only the editor-only refusal
// prints an error.
Object *ClassRegistry::instantiate(const StringName &p_name) {
	ClassRecord *record = get(p_name);
	if (record == nullptr || !record->create || record->is_abstract) {
		return nullptr;
	}
	ERR_FAIL_COND_V_MSG(record->editor_only && !editor_classes_enabled, nullptr, String("Class '") + String(p_name) + String("' can only be instantiated by editor."));
	return record->create();
}

bool ClassRegistry::is_editor_only(const StringName &p_name) {
	ClassRecord *record = get(p_name);
	return record != nullptr && record->editor_only;
}

void ClassRegistry::set_editor_classes_enabled(bool p_enabled) {
	editor_classes_enabled = p_enabled;
}

// Checks the class's own overridden_virtuals set and then each ancestor's.
bool ClassRegistry::is_virtual_overridden(const StringName &p_class, const StringName &p_virtual) {
	for (ClassRecord *record = get(p_class); record; record = record->parent) {
		if (record->overridden_virtuals.count(p_virtual)) {
			return true;
		}
	}
	return false;
}

// The nearest class wins, so a subclass binding shadows a parent's method of the same name.
const MethodRecord *ClassRegistry::find_method(const StringName &p_class, const StringName &p_method) {
	for (ClassRecord *record = get(p_class); record; record = record->parent) {
		auto it = record->methods.find(p_method);
		if (it != record->methods.end()) {
			return &it->second;
		}
	}
	return nullptr;
}

// Linear scan per class; the first match in the nearest class wins. The pointer refers into a
// vector, so a later add_property on that class can invalidate it.
const PropertyRecord *ClassRegistry::find_property(const StringName &p_class, const StringName &p_property) {
	for (ClassRecord *record = get(p_class); record; record = record->parent) {
		for (const PropertyRecord &property : record->properties) {
			if (property.info.name == p_property) {
				return &property;
			}
		}
	}
	return nullptr;
}

const SignalRecord *ClassRegistry::find_signal(const StringName &p_class, const StringName &p_signal) {
	for (ClassRecord *record = get(p_class); record; record = record->parent) {
		for (const SignalRecord &signal : record->signals) {
			if (signal.info.name == p_signal) {
				return &signal;
			}
		}
	}
	return nullptr;
}

// An unknown class prints an error and adds nothing. Duplicate names are appended, and
// find_property returns the earlier one.
void ClassRegistry::add_property(const StringName &p_class, const PropertyInfo &p_info, const Variant &p_default, bool p_has_default) {
	ClassRecord *record = get(p_class);
	ERR_FAIL_NULL(record);
	PropertyRecord property;
	property.info = p_info;
	property.default_value = p_default;
	property.has_default = p_has_default;
	record->properties.push_back(property);
}

void ClassRegistry::add_property_validator(const StringName &p_class, PropertyValidator p_validator) {
	ClassRecord *record = get(p_class);
	ERR_FAIL_NULL(record);
	// Validators accumulate in call order; none are replaced.
	record->property_validators.push_back(std::move(p_validator));
}

namespace {

// Default-constructed, so every hook function is empty until a setter runs.
ScriptPropertyHooks &script_property_hooks() {
	static ScriptPropertyHooks *hooks = new ScriptPropertyHooks();
	return *hooks;
}

ScriptCallHooks &script_call_hooks() {
	static ScriptCallHooks *hooks = new ScriptCallHooks();
	return *hooks;
}

} // namespace

void ClassRegistry::set_script_property_hooks(const ScriptPropertyHooks &p_hooks) {
	// Replaces all hooks at once: any member left empty in p_hooks clears the previous one.
	script_property_hooks() = p_hooks;
}

const ScriptPropertyHooks &ClassRegistry::get_script_property_hooks() {
	return script_property_hooks();
}

void ClassRegistry::set_script_call_hooks(const ScriptCallHooks &p_hooks) {
	script_call_hooks() = p_hooks;
}

const ScriptCallHooks &ClassRegistry::get_script_call_hooks() {
	return script_call_hooks();
}

void ClassRegistry::add_property_list_extender(const StringName &p_class, PropertyListExtender p_extender) {
	ClassRecord *record = get(p_class);
	ERR_FAIL_NULL(record);
	record->property_list_extenders.push_back(std::move(p_extender));
}

void ClassRegistry::add_signal(const StringName &p_class, const MethodInfo &p_signal) {
	ClassRecord *record = get(p_class);
	ERR_FAIL_NULL(record);
	// No duplicate check; find_signal returns the first entry with the name.
	record->signals.push_back({ p_signal });
}

// Must be set on the thread that runs a library's initialise callback, before it registers
// classes.
void ClassRegistry::set_registering_library(GDExtensionClassLibraryPtr p_library, GDExtensionInitializationLevel p_level) {
	registering_library = p_library;
	registering_level = p_level;
}

GDExtensionClassLibraryPtr ClassRegistry::get_registering_library() {
	return registering_library;
}

GDExtensionInitializationLevel ClassRegistry::get_registering_level() {
	return registering_level;
}

void ClassRegistry::bind_method(const StringName &p_class, const StringName &p_name, int p_min_args, int p_max_args, MethodCall p_call) {
	ClassRecord *record = get(p_class);
	ERR_FAIL_NULL(record);
	MethodRecord method;
	method.name = p_name;
	method.min_args = p_min_args;
	method.max_args = p_max_args;
	method.call = std::move(p_call);
	// Rebinding a name in the same class replaces the record, which also resets is_static to
	// false.
	record->methods[p_name] = std::move(method);
}

void ClassRegistry::bind_static_method(const StringName &p_class, const StringName &p_name, int p_min_args, int p_max_args, MethodCall p_call) {
	// bind_method returns nothing, so the record is looked up again. For an unknown class both
	// calls print an error.
	bind_method(p_class, p_name, p_min_args, p_max_args, std::move(p_call));
	ClassRecord *record = get(p_class);
	ERR_FAIL_NULL(record);
	record->methods[p_name].is_static = true;
}

} // namespace godot::internal

namespace godot {

// ---------------------------------------------------------------- the library-side registration helper

void ClassDB::_register_class(const internal::ClassRegistration &p_registration) {
	// The class is tagged with this thread's registering library and level. The result is
	// discarded, so a duplicate only prints.
	internal::ClassRegistry::add(p_registration, internal::ClassRegistry::get_registering_library(), internal::ClassRegistry::get_registering_level());
}

void ClassDB::add_signal(const StringName &p_class, const MethodInfo &p_signal) {
	internal::ClassRegistry::add_signal(p_class, p_signal);
}

void ClassDB::bind_integer_constant(const StringName &p_class_name, const StringName &p_enum_name, const StringName &p_constant_name, int64_t p_constant_value, bool p_is_bitfield) {
	internal::ClassRecord *record = internal::ClassRegistry::get(p_class_name);
	ERR_FAIL_NULL(record);
	// Constants accumulate in order. The enum is recorded only for a non-empty enum name, and the
	// same constant name later overwrites its enum.
	record->constants.emplace_back(p_constant_name, p_constant_value);
	if (!p_enum_name.is_empty()) {
		record->constant_enums[p_constant_name] = p_enum_name;
	}
}

void ClassDB::_bind_virtual(const StringName &p_class, const StringName &p_virtual) {
	internal::ClassRecord *record = internal::ClassRegistry::get(p_class);
	ERR_FAIL_NULL(record);
	// A set: binding the same virtual twice has no further effect.
	record->overridden_virtuals.insert(p_virtual);
}

void ClassDB::initialize(GDExtensionInitializationLevel p_level) {
}

// Unregisters, in reverse order, the classes that the current library registered at this level.
void ClassDB::deinitialize(GDExtensionInitializationLevel p_level) {
	// Reads this thread's registering library, so the library being unloaded must still be set
	// here.
	GDExtensionClassLibraryPtr library = internal::ClassRegistry::get_registering_library();
	// A copy, so remove() inside the loop leaves this iteration undisturbed.
	std::vector<internal::ClassRecord *> classes = internal::ClassRegistry::list();
	// Reverse order removes subclasses, added after their parents, before those parents.
	for (auto it = classes.rbegin(); it != classes.rend(); ++it) {
		internal::ClassRecord *record = *it;
		// The null check keeps the engine's own classes, whose library is null, even when no
		// library is set.
		if (record->library != nullptr && record->library == library && record->level == p_level) {
			internal::ClassRegistry::remove(record->name);
		}
	}
}

} // namespace godot

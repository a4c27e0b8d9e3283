/*
 * Answers the ClassDB singleton's queries by combining two sources: the embedded class catalogue,
 * which supplies the listed properties, methods with argument defaults, constants and enums of
 * catalogue classes, and the class registry, which knows which classes are registered, their
 * parent chain and what library classes add. Every per-class query goes through walk, which climbs
 * the registry's parent links from the asked class and calls a visitor that can stop the climb.
 * The helpers own_constants, own_enums and own_signals gather one class's data. They put catalogue
 * entries first and add registry entries after them, skipping names already taken. The singleton
 * object is created on first use and reused afterwards.
 */
#include <godot_cpp/classes/class_db_singleton.hpp>

#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "resources/class_catalogue.h"

#include <algorithm>
#include <set>

namespace godot {

namespace {

using internal::CatalogueClass;
using internal::ClassCatalogue;
using internal::ClassRecord;
using internal::ClassRegistry;

// Builds the method's dictionary from its MethodInfo and adds default_args, parsed from the
// catalogue's value texts in the order they are recorded. A registry-only method never passes
// through here, so it gets no default_args key.
Dictionary method_dictionary(const internal::CatalogueMethod &p_method) {
	Dictionary d = p_method.info;
	Array defaults;
	for (const String &text : p_method.default_texts) {
		defaults.push_back(ClassCatalogue::parse_value(text));
	}
	d["default_args"] = defaults;
	return d;
}

// Constants of one class: the catalogue's, then those the registry adds (libraries' classes).
std::vector<internal::CatalogueConstant> own_constants(const StringName &p_class) {
	std::vector<internal::CatalogueConstant> list;
	// Names the catalogue already gave are remembered so a registry constant with the same name is
	// skipped, and the catalogue's value and enum win for duplicates.
	std::set<StringName> names;
	if (const CatalogueClass *entry = ClassCatalogue::get(p_class)) {
		for (const internal::CatalogueConstant &constant : entry->constants) {
			list.push_back(constant);
			names.insert(constant.name);
		}
	}
	if (ClassRecord *record = ClassRegistry::get(p_class)) {
		for (const auto &constant : record->constants) {
			if (names.count(constant.first)) {
				continue;
			}
			internal::CatalogueConstant entry;
			entry.name = constant.first;
			entry.value = constant.second;
			// Enum membership is kept in a separate map keyed by constant name; a constant without
			// an entry keeps an empty enum_name and counts as a plain integer constant.
			auto it = record->constant_enums.find(constant.first);
			if (it != record->constant_enums.end()) {
				entry.enum_name = it->second;
			}
			list.push_back(entry);
		}
	}
	return list;
}

// Lists catalogue enums in catalogue order, then every enum name that a constant points to and
// that is not yet listed. For example, a library class whose constants map to "Mode" adds "Mode"
// once, however many constants it has.
std::vector<StringName> own_enums(const StringName &p_class) {
	std::vector<StringName> list;
	if (const CatalogueClass *entry = ClassCatalogue::get(p_class)) {
		for (const internal::CatalogueEnum &item : entry->enums) {
			list.push_back(item.name);
		}
	}
	for (const internal::CatalogueConstant &constant : own_constants(p_class)) {
		if (!constant.enum_name.is_empty() && std::find(list.begin(), list.end(), constant.enum_name) == list.end()) {
			list.push_back(constant.enum_name);
		}
	}
	return list;
}

// Signals come from the registry record only, so a class that is not registered yields an empty
// list even when the catalogue knows it.
std::vector<MethodInfo> own_signals(const StringName &p_class) {
	std::vector<MethodInfo> list;
	if (ClassRecord *record = ClassRegistry::get(p_class)) {
		for (const internal::SignalRecord &signal : record->signals) {
			list.push_back(signal.info);
		}
	}
	return list;
}

// Visits the class and then each registry parent up to the root, stopping as soon as the visitor
// returns true. With p_no_inheritance only the class itself is visited, whatever the visitor
// returns, and an unregistered class is not visited at all.
template <class F>
void walk(const StringName &p_class, bool p_no_inheritance, F p_visit) {
	for (ClassRecord *record = ClassRegistry::get(p_class); record; record = record->parent) {
		if (p_visit(record->name)) {
			return;
		}
		if (p_no_inheritance) {
			return;
		}
	}
}

} // namespace

ClassDBSingleton *ClassDBSingleton::get_singleton() {
	// A function-local static is initialised once, on the first call, and later calls return the
	// same object.
	static ClassDBSingleton *singleton = []() {
		ClassDBSingleton *s = memnew(ClassDBSingleton);
		// Setting the engine class name makes the object report itself as ClassDB.
		s->_set_engine_class_name("ClassDB");
		return s;
	}();
	return singleton;
}

PackedStringArray ClassDBSingleton::get_class_list() const {
	std::vector<String> names;
	for (ClassRecord *record : ClassRegistry::list()) {
		names.push_back(String(record->name));
	}
	// Sorting by String comparison makes the result independent of the registry's internal order.
	std::sort(names.begin(), names.end(), [](const String &a, const String &b) { return a < b; });
	PackedStringArray result;
	for (const String &name : names) {
		result.push_back(name);
	}
	return result;
}

PackedStringArray ClassDBSingleton::get_inheriters_from_class(const StringName &_class) const {
	std::vector<String> names;
	for (ClassRecord *record : ClassRegistry::list()) {
		// The class itself is excluded explicitly, so only the other registered classes for which
		// is_parent_class holds are returned.
		if (record->name != _class && ClassRegistry::is_parent_class(record->name, _class)) {
			names.push_back(String(record->name));
		}
	}
	std::sort(names.begin(), names.end(), [](const String &a, const String &b) { return a < b; });
	PackedStringArray result;
	for (const String &name : names) {
		result.push_back(name);
	}
	return result;
}

StringName ClassDBSingleton::get_parent_class(const StringName &_class) const {
	ClassRecord *record = ClassRegistry::get(_class);
	// An unknown class answers with an empty StringName instead of an error.
	return record ? record->parent_name : StringName();
}

bool ClassDBSingleton::class_exists(const StringName &_class) const {
	return ClassRegistry::exists(_class);
}

bool ClassDBSingleton::is_parent_class(const StringName &_class, const StringName &inherits) const {
	return ClassRegistry::is_parent_class(_class, inherits);
}

bool ClassDBSingleton::can_instantiate(const StringName &_class) const {
	// An unknown class is reported as an error and answers false, unlike class_exists, which
	// answers quietly.
	ERR_FAIL_COND_V_MSG(!ClassRegistry::exists(_class), false, String("Cannot get class '") + String(_class) + String("'."));
	return ClassRegistry::can_instantiate(_class);
}

Variant ClassDBSingleton::instantiate(const StringName &_class) const {
	ClassRecord *record = ClassRegistry::get(_class);
	ERR_FAIL_NULL_V_MSG(record, Variant(), String("Cannot get class '") + String(_class) + String("'."));
	// Outside the editor, creating a class of the editor fails with an error of its own.
	ERR_FAIL_COND_V_MSG(!ClassRegistry::can_instantiate(_class) && !ClassRegistry::is_editor_only(_class), Variant(), String("Class '") + String(_class) + String("' or its base class cannot be instantiated."));
	Object *object = ClassRegistry::instantiate(_class);
	// A failed creation returns a nil Variant without a further error here.
	if (object == nullptr) {
		return Variant();
	}
	// A Variant holding a ref-counted object keeps it alive, as the engine's Ref does.
	return Variant(object);
}

bool ClassDBSingleton::class_has_signal(const StringName &_class, const StringName &signal) const {
	return ClassRegistry::find_signal(_class, signal) != nullptr;
}

Dictionary ClassDBSingleton::class_get_signal(const StringName &_class, const StringName &signal) const {
	const internal::SignalRecord *record = ClassRegistry::find_signal(_class, signal);
	// A missing signal yields an empty Dictionary.
	return record ? Dictionary(record->info) : Dictionary();
}

TypedArray<Dictionary> ClassDBSingleton::class_get_signal_list(const StringName &_class, bool no_inheritance) const {
	TypedArray<Dictionary> result;
	// Results run from the class itself up to the root, each class contributing its signals in
	// registry order.
	walk(_class, no_inheritance, [&](const StringName &p_name) {
		for (const MethodInfo &signal : own_signals(p_name)) {
			result.push_back(Dictionary(signal));
		}
		return false;
	});
	return result;
}

TypedArray<Dictionary> ClassDBSingleton::class_get_property_list(const StringName &_class, bool no_inheritance) const {
	TypedArray<Dictionary> result;
	walk(_class, no_inheritance, [&](const StringName &p_name) {
		// For catalogue classes the catalogue's list comes first, in the class database's order.
		if (const CatalogueClass *entry = ClassCatalogue::get(p_name)) {
			for (const internal::CatalogueProperty &property : entry->properties) {
				result.push_back(Dictionary(property.info));
			}
			// Properties a C++ class adds beyond the catalogue's list.
			if (ClassRecord *record = ClassRegistry::get(p_name)) {
				for (const internal::PropertyRecord &property : record->properties) {
					bool listed = false;
					for (const internal::CatalogueProperty &known : entry->properties) {
						if (known.info.name == property.info.name) {
							listed = true;
							break;
						}
					}
					// Properties the catalogue records as dynamic are left out because the
					// catalogue lists them only on instances, not on the class.
					bool dynamic = false;
					for (const internal::CatalogueProperty &known : entry->dynamic_properties) {
						if (known.info.name == property.info.name) {
							dynamic = true;
							break;
						}
					}
					// Only registry properties that the catalogue lists neither way are appended,
					// so no name appears twice for one class.
					if (!listed && !dynamic) {
						result.push_back(Dictionary(property.info));
					}
				}
			}
		} else if (ClassRecord *record = ClassRegistry::get(p_name)) {
			for (const internal::PropertyRecord &property : record->properties) {
				result.push_back(Dictionary(property.info));
			}
		}
		return false;
	});
	return result;
}

Variant ClassDBSingleton::class_get_property(Object *object, const StringName &property) const {
	// The value is read through the object itself, so the object's own getters and dynamic
	// properties apply; the class is not checked.
	ERR_FAIL_NULL_V(object, Variant());
	return object->get(property);
}

Error ClassDBSingleton::class_set_property(Object *object, const StringName &property, const Variant &value) const {
	ERR_FAIL_NULL_V(object, ERR_INVALID_PARAMETER);
	bool found = false;
	// A property counts as present only when the object's property list names it; otherwise
	// nothing is set and ERR_UNAVAILABLE is returned.
	TypedArray<Dictionary> list = object->get_property_list();
	for (int64_t i = 0; i < list.size(); i++) {
		Dictionary info = list[i];
		if (StringName(info.get("name", StringName())) == property) {
			found = true;
			break;
		}
	}
	if (!found) {
		return ERR_UNAVAILABLE;
	}
	Variant before = object->get(property);
	object->set(property, value);
	// The value is read back after setting to see whether the object accepted a value of that
	// type.
	Variant after = object->get(property);
	// A nil value skips the check. Otherwise a stored type that differs from the given type and
	// cannot be strictly converted from it is reported as ERR_INVALID_DATA, even though the set
	// call has already run.
	if (value.get_type() != Variant::NIL && after.get_type() != value.get_type() && !Variant::can_convert_strict(value.get_type(), after.get_type())) {
		return ERR_INVALID_DATA;
	}
	return OK;
}

bool ClassDBSingleton::class_has_method(const StringName &_class, const StringName &method, bool no_inheritance) const {
	bool found = false;
	walk(_class, no_inheritance, [&](const StringName &p_name) {
		// Per class, catalogue methods are checked before registry methods; the first hit stops
		// the walk.
		if (const CatalogueClass *entry = ClassCatalogue::get(p_name)) {
			for (const internal::CatalogueMethod &m : entry->methods) {
				if (m.info.name == method) {
					found = true;
					return true;
				}
			}
		}
		ClassRecord *record = ClassRegistry::get(p_name);
		if (record && record->methods.count(method)) {
			found = true;
			return true;
		}
		return false;
	});
	return found;
}

TypedArray<Dictionary> ClassDBSingleton::class_get_method_list(const StringName &_class, bool no_inheritance) const {
	TypedArray<Dictionary> result;
	walk(_class, no_inheritance, [&](const StringName &p_name) {
		// The name set is rebuilt for each class, so a method overridden in a subclass is listed
		// once for the subclass and again for each ancestor that declares it.
		std::set<StringName> names;
		if (const CatalogueClass *entry = ClassCatalogue::get(p_name)) {
			for (const internal::CatalogueMethod &m : entry->methods) {
				result.push_back(method_dictionary(m));
				names.insert(m.info.name);
			}
		}
		if (ClassRecord *record = ClassRegistry::get(p_name)) {
			for (const auto &entry : record->methods) {
				if (!names.count(entry.first)) {
					// Registry methods the catalogue does not list carry only their name, with no
					// arguments, return type or default_args.
					result.push_back(Dictionary(MethodInfo(entry.first)));
				}
			}
		}
		return false;
	});
	return result;
}

PackedStringArray ClassDBSingleton::class_get_integer_constant_list(const StringName &_class, bool no_inheritance) const {
	PackedStringArray result;
	// Constant names are listed from the class itself upward, each class in own_constants order.
	walk(_class, no_inheritance, [&](const StringName &p_name) {
		for (const internal::CatalogueConstant &constant : own_constants(p_name)) {
			result.push_back(String(constant.name));
		}
		return false;
	});
	return result;
}

bool ClassDBSingleton::class_has_integer_constant(const StringName &_class, const StringName &name) const {
	bool found = false;
	// Ancestors are always searched here, since this query has no no_inheritance switch.
	walk(_class, false, [&](const StringName &p_name) {
		for (const internal::CatalogueConstant &constant : own_constants(p_name)) {
			if (constant.name == name) {
				found = true;
				return true;
			}
		}
		return false;
	});
	return found;
}

int64_t ClassDBSingleton::class_get_integer_constant(const StringName &_class, const StringName &name) const {
	bool found = false;
	int64_t value = 0;
	// The nearest class that defines the name wins, so a subclass constant hides an ancestor's
	// constant of the same name.
	walk(_class, false, [&](const StringName &p_name) {
		for (const internal::CatalogueConstant &constant : own_constants(p_name)) {
			if (constant.name == name) {
				found = true;
				value = constant.value;
				return true;
			}
		}
		return false;
	});
	// A missing constant is reported as an error and answers 0, which cannot be told apart from a
	// real constant of value 0 without class_has_integer_constant.
	ERR_FAIL_COND_V_MSG(!found, 0, String("Cannot get integer constant '") + String(name) + String("' of class '") + String(_class) + String("'."));
	return value;
}

bool ClassDBSingleton::class_has_enum(const StringName &_class, const StringName &name, bool no_inheritance) const {
	bool found = false;
	walk(_class, no_inheritance, [&](const StringName &p_name) {
		for (const StringName &item : own_enums(p_name)) {
			if (item == name) {
				found = true;
				return true;
			}
		}
		return false;
	});
	return found;
}

PackedStringArray ClassDBSingleton::class_get_enum_list(const StringName &_class, bool no_inheritance) const {
	PackedStringArray result;
	walk(_class, no_inheritance, [&](const StringName &p_name) {
		for (const StringName &item : own_enums(p_name)) {
			result.push_back(String(item));
		}
		return false;
	});
	return result;
}

PackedStringArray ClassDBSingleton::class_get_enum_constants(const StringName &_class, const StringName &_enum, bool no_inheritance) const {
	PackedStringArray result;
	// Classes that do not declare the enum are skipped. The walk stops at the nearest class that
	// does, so constants come only from that class.
	walk(_class, no_inheritance, [&](const StringName &p_name) {
		bool has_enum = false;
		for (const StringName &item : own_enums(p_name)) {
			// The loop does not stop early; has_enum just becomes true once any listed enum
			// matches.
			has_enum = has_enum || item == _enum;
		}
		if (!has_enum) {
			return false;
		}
		for (const internal::CatalogueConstant &constant : own_constants(p_name)) {
			if (constant.enum_name == _enum) {
				result.push_back(String(constant.name));
			}
		}
		return true;
	});
	return result;
}

StringName ClassDBSingleton::class_get_integer_constant_enum(const StringName &_class, const StringName &name, bool no_inheritance) const {
	// Stays empty when no visited class has the constant, or when the constant found belongs to no
	// enum.
	StringName result;
	walk(_class, no_inheritance, [&](const StringName &p_name) {
		for (const internal::CatalogueConstant &constant : own_constants(p_name)) {
			if (constant.name == name) {
				result = constant.enum_name;
				return true;
			}
		}
		return false;
	});
	return result;
}

bool ClassDBSingleton::is_class_enabled(const StringName &_class) const {
	// Catalogue classes answer from their recorded enabled flag; any other class counts as enabled
	// exactly when it is registered.
	const CatalogueClass *entry = ClassCatalogue::get(_class);
	if (entry) {
		return entry->is_class_enabled;
	}
	return ClassRegistry::exists(_class);
}

} // namespace godot

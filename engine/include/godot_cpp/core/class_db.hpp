#ifndef GODOT_CLASS_DB_HPP
#define GODOT_CLASS_DB_HPP

#include <gdextension_interface.h>
#include <godot_cpp/core/object.hpp>
#include <godot_cpp/core/property_info.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include <functional>
#include <type_traits>

namespace godot {

namespace internal {
// What a library tells the engine about one class it registers.
struct ClassRegistration {
	StringName name;
	StringName parent_name;
	bool is_virtual = false;
	bool is_abstract = false;
	bool is_exposed = true;
	std::function<Object *()> create; // empty when the class cannot be instantiated
};
} // namespace internal

// Registers a library's classes with the engine.
class ClassDB {
	static void _register_class(const internal::ClassRegistration &p_registration);

	template <class T, bool is_abstract>
	static void _register_class(bool p_virtual, bool p_exposed) {
		static_assert(std::is_base_of_v<Object, T>, "A registered class must derive from Object.");
		internal::ClassRegistration registration;
		registration.name = T::get_class_static();
		registration.parent_name = T::get_parent_class_static();
		registration.is_virtual = p_virtual;
		registration.is_abstract = is_abstract;
		registration.is_exposed = p_exposed;
		if constexpr (!is_abstract) {
			registration.create = []() -> Object * { return memnew(T); };
		}
		_register_class(registration);
		// As in the bindings, a class that does not declare its own _bind_methods gets no virtuals bound.
		if (T::_get_bind_methods() != T::parent_type::_get_bind_methods()) {
			T::_get_bind_methods()();
			T::template register_virtuals<T, typename T::parent_type>();
		}
	}

public:
	template <class T, bool is_abstract = false>
	static void register_class(bool p_virtual = false) {
		_register_class<T, is_abstract>(p_virtual, true);
	}

	template <class T>
	static void register_abstract_class() {
		_register_class<T, true>(false, true);
	}

	template <class T>
	static void register_internal_class() {
		_register_class<T, false>(false, false);
	}

	static void add_signal(const StringName &p_class, const MethodInfo &p_signal);
	static void bind_integer_constant(const StringName &p_class_name, const StringName &p_enum_name, const StringName &p_constant_name, int64_t p_constant_value, bool p_is_bitfield = false);

	static void initialize(GDExtensionInitializationLevel p_level);
	static void deinitialize(GDExtensionInitializationLevel p_level);

	// Records that a class overrides the engine virtual of this name.
	static void _bind_virtual(const StringName &p_class, const StringName &p_virtual);
};

} // namespace godot

#define GDREGISTER_CLASS(m_class) ::godot::ClassDB::register_class<m_class>();
#define GDREGISTER_VIRTUAL_CLASS(m_class) ::godot::ClassDB::register_class<m_class>(true);
#define GDREGISTER_ABSTRACT_CLASS(m_class) ::godot::ClassDB::register_abstract_class<m_class>();
#define GDREGISTER_INTERNAL_CLASS(m_class) ::godot::ClassDB::register_internal_class<m_class>();

// Inside an engine class's register_virtuals<T, B>(): records T's override of m_name when T declares its own.
#define GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(m_name)                                              \
	if constexpr (!std::is_same_v<decltype(&B::m_name), decltype(&T::m_name)>) {              \
		::godot::ClassDB::_bind_virtual(T::get_class_static(), ::godot::StringName(#m_name)); \
	}

#endif // GODOT_CLASS_DB_HPP

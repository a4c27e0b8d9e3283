/*
 * Adapts C++ member and static functions into registry entries that take a Variant argument array.
 * bind() wraps the function in a lambda that fills missing trailing arguments from the defaults.
 * It then expands the array into typed parameters through VariantCaster and returns the result
 * through to_variant, or nil for void. The registry receives min_args and the parameter count, and
 * its caller (Object::_callp) enforces those bounds before the lambda runs.
 */
#ifndef GODOT_STANDIN_METHOD_BIND_H
#define GODOT_STANDIN_METHOD_BIND_H

#include <godot_cpp/variant/callable_method_pointer.hpp>

#include "core/class_registry.h"

#include <utility>
#include <vector>

namespace godot::internal {

// Binds a C++ member function so that it can be called by name; trailing defaults fill missing arguments.
template <class T, class M, class R, class... P>
class SceneMethodBinder {
	template <size_t... Is>
	static Variant _invoke(T *p_self, M p_method, const Variant **p_args, std::index_sequence<Is...>) {
		if constexpr (std::is_void_v<R>) {
			(p_self->*p_method)(VariantCaster<P>::cast(*p_args[Is])...);
			return Variant();
		} else {
			return to_variant((p_self->*p_method)(VariantCaster<P>::cast(*p_args[Is])...));
		}
	}

public:
	static void bind(const StringName &p_class, const StringName &p_name, M p_method, std::vector<Variant> p_defaults) {
		const int count = int(sizeof...(P));
		// Example: three parameters with one default give min_args 2, so only the last parameter
		// may be omitted.
		const int min_args = count - int(p_defaults.size());
		ClassRegistry::bind_method(p_class, p_name, min_args, count, [p_method, p_defaults, count](Object *p_self, const Variant **p_args, int p_argcount, GDExtensionCallError &r_error) -> Variant {
			// A receiver that is not a T reports INSTANCE_IS_NULL instead of calling.
			T *self = Object::cast_to<T>(p_self);
			if (self == nullptr) {
				r_error.error = GDEXTENSION_CALL_ERROR_INSTANCE_IS_NULL;
				return Variant();
			}
			// The extra slot keeps the vector non-empty, so data() points at storage even for a
			// function with no parameters.
			std::vector<const Variant *> args(size_t(count) + 1, nullptr);
			for (int i = 0; i < count; i++) {
				if (i < p_argcount) {
					args[size_t(i)] = p_args[i];
				} else {
					// Index of the default for parameter i: with three parameters, one default and
					// two arguments given, i = 2 reads p_defaults[2 - (3 - 1)] = p_defaults[0].
					// This needs p_argcount >= min_args.
					args[size_t(i)] = &p_defaults[size_t(i - (count - int(p_defaults.size())))];
				}
			}
			return _invoke(self, p_method, args.data(), std::index_sequence_for<P...>{});
		});
	}
};

template <class T, class R, class... P>
void bind_scene_method(const StringName &p_class, const StringName &p_name, R (T::*p_method)(P...), std::vector<Variant> p_defaults = {}) {
	SceneMethodBinder<T, R (T::*)(P...), R, P...>::bind(p_class, p_name, p_method, std::move(p_defaults));
}

template <class T, class R, class... P>
void bind_scene_method(const StringName &p_class, const StringName &p_name, R (T::*p_method)(P...) const, std::vector<Variant> p_defaults = {}) {
	SceneMethodBinder<T, R (T::*)(P...) const, R, P...>::bind(p_class, p_name, p_method, std::move(p_defaults));
}

// Binds a static C++ function so that scripts call it on the class (FileAccess.open(...)).
template <class R, class... P>
class StaticMethodBinder {
	template <size_t... Is>
	static Variant _invoke(R (*p_function)(P...), const Variant **p_args, std::index_sequence<Is...>) {
		if constexpr (std::is_void_v<R>) {
			p_function(VariantCaster<P>::cast(*p_args[Is])...);
			return Variant();
		} else {
			return to_variant(p_function(VariantCaster<P>::cast(*p_args[Is])...));
		}
	}

public:
	static void bind(const StringName &p_class, const StringName &p_name, R (*p_function)(P...), std::vector<Variant> p_defaults) {
		const int count = int(sizeof...(P));
		const int min_args = count - int(p_defaults.size());
		// Unlike the member binder, no receiver is used and the error record is left untouched.
		ClassRegistry::bind_static_method(p_class, p_name, min_args, count, [p_function, p_defaults, count](Object *, const Variant **p_args, int p_argcount, GDExtensionCallError &) -> Variant {
			std::vector<const Variant *> args(size_t(count) + 1, nullptr);
			for (int i = 0; i < count; i++) {
				args[size_t(i)] = i < p_argcount ? p_args[i] : &p_defaults[size_t(i - (count - int(p_defaults.size())))];
			}
			return _invoke(p_function, args.data(), std::index_sequence_for<P...>{});
		});
	}
};

template <class R, class... P>
void bind_static_function(const StringName &p_class, const StringName &p_name, R (*p_function)(P...), std::vector<Variant> p_defaults = {}) {
	StaticMethodBinder<R, P...>::bind(p_class, p_name, p_function, std::move(p_defaults));
}

} // namespace godot::internal

// Binds the static Class::method under its own name.
#define STATIC_BIND(m_class, m_method, ...) ::godot::internal::bind_static_function(m_class::get_class_static(), #m_method, &m_class::m_method, ##__VA_ARGS__)

// Binds Class::method under its own name.
#define SCENE_BIND(m_class, m_method, ...) ::godot::internal::bind_scene_method(m_class::get_class_static(), #m_method, &m_class::m_method, ##__VA_ARGS__)

#endif // GODOT_STANDIN_METHOD_BIND_H

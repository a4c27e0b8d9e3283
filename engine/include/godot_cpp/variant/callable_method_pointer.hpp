/*
 * Turns C++ member and free functions into engine Callables. The callable_mp macros choose a
 * create_custom_callable_* overload from the function's signature, which allocates a
 * CallableCustomMethodPointer or CallableCustomStaticMethodPointer and wraps it in a Callable.
 * Each object stores a lambda that converts every incoming Variant to its parameter type through
 * VariantCaster, invokes the function and turns the result back into a Variant with to_variant.
 * The shared base keeps the instance id, the arity and identity bytes for hashing and comparison.
 */
#ifndef GODOT_CALLABLE_METHOD_POINTER_HPP
#define GODOT_CALLABLE_METHOD_POINTER_HPP

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/core/object.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace godot {

namespace internal {

// Detects Ref<T>, so VariantCaster can build the reference straight from the Variant instead of
// going through assignment.
template <class T>
struct is_ref : std::false_type {};
template <class T>
struct is_ref<Ref<T>> : std::true_type {};

// Converts a call argument to the parameter type of a bound C++ method.
template <class P>
struct VariantCaster {
	using D = std::remove_cv_t<std::remove_reference_t<P>>;
	// The branches are tried in order. An int parameter falls through to the last branch and uses
	// the Variant's conversion to int. A const Node * parameter keeps D as const Node * and casts
	// the held Object to Node.
	static D cast(const Variant &p_variant) {
		if constexpr (std::is_same_v<D, Variant>) {
			return p_variant;
		} else if constexpr (std::is_enum_v<D>) {
			// Enums pass through int64_t because VARIANT_ENUM_CAST adds no direct conversion; a
			// Variant holding 2 becomes the enumerator whose value is 2.
			return D(int64_t(p_variant));
		} else if constexpr (std::is_pointer_v<D>) {
			using O = std::remove_cv_t<std::remove_pointer_t<D>>;
			// A Variant that does not hold an O, or a subclass of O, yields nullptr here rather
			// than an error.
			return Object::cast_to<O>(p_variant.operator Object *());
		} else if constexpr (is_ref<D>::value) {
			return D(p_variant);
		} else {
			// Copy-initialisation, so only implicit Variant conversions are used.
			D value = p_variant;
			return value;
		}
	}
};

template <class R>
Variant to_variant(R &&p_value) {
	using D = std::remove_cv_t<std::remove_reference_t<R>>;
	// Enums are widened to int64_t first, so the Variant holds a plain integer.
	if constexpr (std::is_enum_v<D>) {
		return Variant(int64_t(p_value));
	} else {
		return Variant(p_value);
	}
}

// A callable bound to a member function of a live object.
class CallableCustomMethodPointerBase : public CallableCustom {
	uint64_t _object_id = 0;
	bool _is_static = false; // a free function: no instance to outlive
	std::string _identity; // instance and member-pointer bytes
	// This is the bound function's arity; the invoke lambda reads p_args[0] through p_args[n - 1]
	// with no bounds check of its own.
	int _arg_count = 0;
	// Type-erased call: the templates below capture their instance and function in it, so the base
	// needs no template parameters.
	std::function<void(const Variant **, Variant &)> _invoke;

	static bool _compare_equal(const CallableCustom *p_a, const CallableCustom *p_b);
	static bool _compare_less(const CallableCustom *p_a, const CallableCustom *p_b);

protected:
	// p_method_bytes points at the function or member pointer itself, read for p_method_size
	// bytes, because member pointers cannot be converted to void * or compared across types.
	CallableCustomMethodPointerBase(const Object *p_instance, const void *p_method_bytes, size_t p_method_size, int p_arg_count, std::function<void(const Variant **, Variant &)> p_invoke);

public:
	uint32_t hash() const override;
	String get_as_text() const override;
	CompareEqualFunc get_compare_equal_func() const override { return &_compare_equal; }
	CompareLessFunc get_compare_less_func() const override { return &_compare_less; }
	bool is_valid() const override;
	ObjectID get_object() const override { return ObjectID(_object_id); }
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, GDExtensionCallError &r_call_error) const override;
};

template <class T, class M, class R, class... P>
class CallableCustomMethodPointer : public CallableCustomMethodPointerBase {
	template <size_t... Is>
	static void _invoke(T *p_instance, M p_method, const Variant **p_args, Variant &r_ret, std::index_sequence<Is...>) {
		if constexpr (std::is_void_v<R>) {
			(p_instance->*p_method)(VariantCaster<P>::cast(*p_args[Is])...);
			// Void methods still overwrite r_ret, so the caller gets a nil result instead of a
			// stale value.
			r_ret = Variant();
		} else {
			r_ret = to_variant((p_instance->*p_method)(VariantCaster<P>::cast(*p_args[Is])...));
		}
	}

public:
	// Both arguments are captured by value; the lambda holds a raw instance pointer with no
	// ownership, so it does not keep the object alive.
	CallableCustomMethodPointer(T *p_instance, M p_method) :
			CallableCustomMethodPointerBase(p_instance, &p_method, sizeof(M), int(sizeof...(P)),
					[p_instance, p_method](const Variant **p_args, Variant &r_ret) {
						_invoke(p_instance, p_method, p_args, r_ret, std::index_sequence_for<P...>{});
					}) {}
};

// A callable bound to a free (or static member) function.
template <class R, class... P>
class CallableCustomStaticMethodPointer : public CallableCustomMethodPointerBase {
	template <size_t... Is>
	static void _invoke(R (*p_method)(P...), const Variant **p_args, Variant &r_ret, std::index_sequence<Is...>) {
		if constexpr (std::is_void_v<R>) {
			p_method(VariantCaster<P>::cast(*p_args[Is])...);
			r_ret = Variant();
		} else {
			r_ret = to_variant(p_method(VariantCaster<P>::cast(*p_args[Is])...));
		}
	}

public:
	// No instance exists here, so nullptr goes to the base and the lambda captures only the
	// function pointer.
	explicit CallableCustomStaticMethodPointer(R (*p_method)(P...)) :
			CallableCustomMethodPointerBase(nullptr, &p_method, sizeof(p_method), int(sizeof...(P)),
					[p_method](const Variant **p_args, Variant &r_ret) {
						_invoke(p_method, p_args, r_ret, std::index_sequence_for<P...>{});
					}) {}
};

} // namespace internal

// When both overloads are viable for a void function, partial ordering picks this more specialised
// one.
template <class... P>
Callable create_custom_callable_static_function_pointer(void (*p_method)(P...)) {
	return Callable(new internal::CallableCustomStaticMethodPointer<void, P...>(p_method));
}

template <class R, class... P>
Callable create_custom_callable_static_function_pointer(R (*p_method)(P...)) {
	return Callable(new internal::CallableCustomStaticMethodPointer<R, P...>(p_method));
}

template <class T, class... P>
Callable create_custom_callable_function_pointer(T *p_instance, void (T::*p_method)(P...)) {
	return Callable(new internal::CallableCustomMethodPointer<T, void (T::*)(P...), void, P...>(p_instance, p_method));
}

template <class T, class R, class... P>
Callable create_custom_callable_function_pointer(T *p_instance, R (T::*p_method)(P...)) {
	return Callable(new internal::CallableCustomMethodPointer<T, R (T::*)(P...), R, P...>(p_instance, p_method));
}

// Const methods bind through a const instance, so the stored class type is const T and only const
// members can be called.
template <class T, class... P>
Callable create_custom_callable_function_pointer(const T *p_instance, void (T::*p_method)(P...) const) {
	return Callable(new internal::CallableCustomMethodPointer<const T, void (T::*)(P...) const, void, P...>(p_instance, p_method));
}

template <class T, class R, class... P>
Callable create_custom_callable_function_pointer(const T *p_instance, R (T::*p_method)(P...) const) {
	return Callable(new internal::CallableCustomMethodPointer<const T, R (T::*)(P...) const, R, P...>(p_instance, p_method));
}

} // namespace godot

#define callable_mp(I, M) ::godot::create_custom_callable_function_pointer(I, M)
#define callable_mp_static(M) ::godot::create_custom_callable_static_function_pointer(M)

#endif // GODOT_CALLABLE_METHOD_POINTER_HPP

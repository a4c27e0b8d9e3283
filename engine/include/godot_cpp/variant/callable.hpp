/*
 * Declares the engine's callable value and the C++ hook behind custom callables. A Callable either
 * names a method on an object, kept as an object id plus a method name, or holds a CallableCustom
 * through a shared pointer, so copies of a custom callable share one implementation object. callp,
 * _call_deferredp and _bindp take arguments as an array of Variant pointers with a count, the
 * counterparts of the variadic call, call_deferred and bind.
 */
#ifndef GODOT_CALLABLE_HPP
#define GODOT_CALLABLE_HPP

#include <gdextension_interface.h>
#include <godot_cpp/core/object_id.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/string_name.hpp>

#include <memory>

namespace godot {

class Object;
class Variant;
class CallableCustom;

// A reference to a method: by name on an object, or a custom call (such as a bound member pointer).
class Callable {
	// Holds the custom implementation; shared ownership destroys the CallableCustom along with the
	// last Callable copy that holds it.
	std::shared_ptr<CallableCustom> _custom;
	// Stores an id rather than a pointer, so it stays a plain number after the target is freed.
	uint64_t _object_id = 0;
	StringName _method;

public:
	Callable();
	Callable(const Callable &p_from);
	Callable(Object *p_object, const StringName &p_method);
	// The create_custom_callable_* helpers pass objects here straight from new.
	Callable(CallableCustom *p_custom);
	~Callable();

	Callable &operator=(const Callable &p_other);

	Variant callv(const Array &p_arguments) const;
	bool is_null() const;
	bool is_custom() const;
	bool is_standard() const;
	bool is_valid() const;
	Object *get_object() const;
	int64_t get_object_id() const;
	StringName get_method() const;
	int64_t get_bound_arguments_count() const;
	Array get_bound_arguments() const;
	int64_t hash() const;
	Callable bindv(const Array &p_arguments);
	Callable unbind(int64_t p_argcount) const;
	CallableCustom *get_custom() const;

	template <class... Args>
	Variant call(const Args &...p_args) const;
	template <class... Args>
	void call_deferred(const Args &...p_args) const;
	template <class... Args>
	Callable bind(const Args &...p_args) const;

	void callp(const Variant **p_arguments, int p_argcount, Variant &r_return_value, GDExtensionCallError &r_call_error) const;
	void _call_deferredp(const Variant **p_arguments, int p_argcount) const;
	Callable _bindp(const Variant **p_arguments, int p_argcount) const;

	bool operator==(const Callable &p_other) const;
	bool operator!=(const Callable &p_other) const;
	bool operator==(const Variant &p_other) const;
	bool operator!=(const Variant &p_other) const;
};

// Base of callables whose call is implemented in C++.
class CallableCustom {
public:
	typedef bool (*CompareEqualFunc)(const CallableCustom *p_a, const CallableCustom *p_b);
	typedef bool (*CompareLessFunc)(const CallableCustom *p_a, const CallableCustom *p_b);

	virtual uint32_t hash() const = 0;
	virtual String get_as_text() const = 0;
	virtual CompareEqualFunc get_compare_equal_func() const = 0;
	virtual CompareLessFunc get_compare_less_func() const = 0;
	// Unlike its neighbours this is not pure, so subclasses may keep the default validity.
	virtual bool is_valid() const;
	virtual ObjectID get_object() const = 0;
	// Results come back through r_return_value and r_call_error rather than as a return value.
	virtual void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, GDExtensionCallError &r_call_error) const = 0;

	CallableCustom() {}
	// The destructor is virtual, so deleting through a CallableCustom pointer, as a shared owner
	// does, runs the subclass's destructor.
	virtual ~CallableCustom() {}
};

} // namespace godot

#endif // GODOT_CALLABLE_HPP

/*
 * Implements Callable, Signal and the custom callables behind bind, unbind and member-pointer
 * wrappers. A standard Callable is an object id plus a method name, resolved through ObjectDB at
 * call time; a custom one delegates to the CallableCustom held in _custom. CallableBind appends
 * stored arguments after the caller's and CallableUnbind drops trailing ones, and each wraps
 * another Callable, so layers can nest. Custom callables compare equal only when they share a
 * compare function and that function agrees. Signal is an object id plus a signal name that
 * forwards connection calls to the live object.
 */
#include <godot_cpp/core/object.hpp>
#include <godot_cpp/variant/callable.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>
#include <godot_cpp/variant/signal.hpp>
#include <godot_cpp/variant/variant.hpp>

#include "core/message_queue.h"

#include <cstring>
#include <vector>

namespace godot {

// ---------------------------------------------------------------- bound arguments

namespace {

// A callable with extra arguments appended after the call's own.
class CallableBind : public CallableCustom {
	Callable _callable;
	std::vector<Variant> _binds;

	// Reached only after Callable::operator== has matched compare functions, so both casts see
	// CallableBind; equal means the same wrapped callable and element-wise equal binds.
	static bool _equal(const CallableCustom *p_a, const CallableCustom *p_b) {
		const CallableBind *a = static_cast<const CallableBind *>(p_a);
		const CallableBind *b = static_cast<const CallableBind *>(p_b);
		if (a->_callable != b->_callable || a->_binds.size() != b->_binds.size()) {
			return false;
		}
		for (size_t i = 0; i < a->_binds.size(); i++) {
			if (a->_binds[i] != b->_binds[i]) {
				return false;
			}
		}
		return true;
	}

	// Orders by object address, not by content.
	static bool _less(const CallableCustom *p_a, const CallableCustom *p_b) {
		return p_a < p_b;
	}

public:
	CallableBind(const Callable &p_callable, std::vector<Variant> p_binds) :
			_callable(p_callable), _binds(std::move(p_binds)) {}

	// Hashes only the wrapped callable, so binds with different arguments on one target share a
	// hash while equality still tells them apart.
	uint32_t hash() const override { return uint32_t(_callable.hash()); }
	String get_as_text() const override { return Variant(_callable).stringify(); }
	CompareEqualFunc get_compare_equal_func() const override { return &_equal; }
	CompareLessFunc get_compare_less_func() const override { return &_less; }
	bool is_valid() const override { return _callable.is_valid(); }
	ObjectID get_object() const override { return ObjectID(uint64_t(_callable.get_object_id())); }
	// Caller arguments come first, then the binds, e.g. binds (3) called with (1, 2) invoke the
	// target with (1, 2, 3).
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, GDExtensionCallError &r_call_error) const override {
		std::vector<const Variant *> args(p_arguments, p_arguments + p_argcount);
		for (const Variant &v : _binds) {
			args.push_back(&v);
		}
		_callable.callp(args.data(), int(args.size()), r_return_value, r_call_error);
	}
	const Callable &get_callable() const { return _callable; }
	const std::vector<Variant> &get_binds() const { return _binds; }
};

// A callable that drops the last arguments of a call.
class CallableUnbind : public CallableCustom {
	Callable _callable;
	int _argcount;

	static bool _equal(const CallableCustom *p_a, const CallableCustom *p_b) {
		const CallableUnbind *a = static_cast<const CallableUnbind *>(p_a);
		const CallableUnbind *b = static_cast<const CallableUnbind *>(p_b);
		return a->_callable == b->_callable && a->_argcount == b->_argcount;
	}

	static bool _less(const CallableCustom *p_a, const CallableCustom *p_b) {
		return p_a < p_b;
	}

public:
	CallableUnbind(const Callable &p_callable, int p_argcount) :
			_callable(p_callable), _argcount(p_argcount) {}

	// Mixes in the dropped count, so unbinds of one target with different counts usually hash
	// apart.
	uint32_t hash() const override { return uint32_t(_callable.hash()) ^ uint32_t(_argcount); }
	String get_as_text() const override { return Variant(_callable).stringify(); }
	CompareEqualFunc get_compare_equal_func() const override { return &_equal; }
	CompareLessFunc get_compare_less_func() const override { return &_less; }
	bool is_valid() const override { return _callable.is_valid(); }
	ObjectID get_object() const override { return ObjectID(uint64_t(_callable.get_object_id())); }
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, GDExtensionCallError &r_call_error) const override {
		// Drops trailing arguments by passing a shorter count over the same pointers, e.g.
		// unbind(1) called with (a, b) calls the target with (a) alone.
		int count = p_argcount - _argcount;
		if (count < 0) {
			r_call_error.error = GDEXTENSION_CALL_ERROR_TOO_FEW_ARGUMENTS;
			r_call_error.expected = _argcount;
			return;
		}
		_callable.callp(p_arguments, count, r_return_value, r_call_error);
	}
};

} // namespace

// The default test: the object reported by get_object is still live in ObjectDB.
bool CallableCustom::is_valid() const {
	return ObjectDB::get_instance(get_object()) != nullptr;
}

// ---------------------------------------------------------------- Callable

Callable::Callable() {}
Callable::Callable(const Callable &p_from) = default;
Callable::~Callable() {}
Callable &Callable::operator=(const Callable &p_other) = default;

// Keeps only the instance id, so a freed object is detected through ObjectDB; a null object gives
// id 0.
Callable::Callable(Object *p_object, const StringName &p_method) :
		_object_id(p_object ? p_object->get_instance_id() : 0), _method(p_method) {}

Callable::Callable(CallableCustom *p_custom) :
		_custom(p_custom) {}

bool Callable::is_null() const {
	// A custom callable is never null; a standard one is null with id 0 or an empty method.
	return !_custom && (_object_id == 0 || _method.is_empty());
}

bool Callable::is_custom() const {
	return bool(_custom);
}

bool Callable::is_standard() const {
	return !_custom;
}

bool Callable::is_valid() const {
	if (_custom) {
		return _custom->is_valid();
	}
	Object *obj = get_object();
	// A standard callable needs both a live object and a method of that name on it.
	return obj != nullptr && obj->has_method(_method);
}

Object *Callable::get_object() const {
	if (_custom) {
		return ObjectDB::get_instance(_custom->get_object());
	}
	return ObjectDB::get_instance(_object_id);
}

int64_t Callable::get_object_id() const {
	if (_custom) {
		return int64_t(uint64_t(_custom->get_object()));
	}
	return int64_t(_object_id);
}

StringName Callable::get_method() const {
	if (_custom) {
		// A bind reports its wrapped callable's method, recursing through nested binds; every
		// other custom callable, unbinds included, reports an empty name.
		if (const CallableBind *bind = dynamic_cast<const CallableBind *>(_custom.get())) {
			return bind->get_callable().get_method();
		}
		return StringName();
	}
	return _method;
}

int64_t Callable::get_bound_arguments_count() const {
	if (const CallableBind *bind = dynamic_cast<const CallableBind *>(_custom.get())) {
		// Adds nested binds' counts, e.g. 2 bound around a bind of 1 gives 3; the recursion stops
		// at the first layer that is not a bind.
		return int64_t(bind->get_binds().size()) + bind->get_callable().get_bound_arguments_count();
	}
	return 0;
}

Array Callable::get_bound_arguments() const {
	Array result;
	// Returns only the outermost bind's arguments, unlike the count above, which includes nested
	// binds.
	if (const CallableBind *bind = dynamic_cast<const CallableBind *>(_custom.get())) {
		for (const Variant &v : bind->get_binds()) {
			result.push_back(v);
		}
	}
	return result;
}

int64_t Callable::hash() const {
	if (_custom) {
		return _custom->hash();
	}
	return int64_t(String(_method).hash() ^ _object_id);
}

CallableCustom *Callable::get_custom() const {
	return _custom.get();
}

void Callable::callp(const Variant **p_arguments, int p_argcount, Variant &r_return_value, GDExtensionCallError &r_call_error) const {
	// Error fields are reset first, so a callee only needs to set them on failure.
	r_call_error.error = GDEXTENSION_CALL_OK;
	r_call_error.argument = 0;
	r_call_error.expected = 0;
	if (_custom) {
		_custom->call(p_arguments, p_argcount, r_return_value, r_call_error);
		return;
	}
	Object *obj = get_object();
	// A freed or unset object reports INSTANCE_IS_NULL and leaves a nil return.
	if (obj == nullptr) {
		r_call_error.error = GDEXTENSION_CALL_ERROR_INSTANCE_IS_NULL;
		r_return_value = Variant();
		return;
	}
	r_return_value = obj->_callp(_method, p_arguments, p_argcount, r_call_error);
}

Variant Callable::callv(const Array &p_arguments) const {
	// Copies items into local storage that outlives the call, so the pointer list stays valid; the
	// call error is not checked.
	std::vector<Variant> args;
	for (int64_t i = 0; i < p_arguments.size(); i++) {
		args.push_back(p_arguments[int(i)]);
	}
	std::vector<const Variant *> ptrs;
	for (const Variant &v : args) {
		ptrs.push_back(&v);
	}
	Variant ret;
	GDExtensionCallError error;
	callp(ptrs.data(), int(ptrs.size()), ret, error);
	return ret;
}

void Callable::_call_deferredp(const Variant **p_arguments, int p_argcount) const {
	// Queues the call through MessageQueue instead of running it now.
	internal::MessageQueue::push_callable(*this, p_arguments, p_argcount);
}

Callable Callable::_bindp(const Variant **p_arguments, int p_argcount) const {
	std::vector<Variant> binds;
	for (int i = 0; i < p_argcount; i++) {
		// Stores each argument by value, so the bind does not depend on the caller's storage.
		binds.push_back(*p_arguments[i]);
	}
	return Callable(new CallableBind(*this, std::move(binds)));
}

Callable Callable::bindv(const Array &p_arguments) {
	std::vector<Variant> binds;
	for (int64_t i = 0; i < p_arguments.size(); i++) {
		binds.push_back(p_arguments[int(i)]);
	}
	return Callable(new CallableBind(*this, std::move(binds)));
}

Callable Callable::unbind(int64_t p_argcount) const {
	return Callable(new CallableUnbind(*this, int(p_argcount)));
}

bool Callable::operator==(const Callable &p_other) const {
	// A standard and a custom callable never compare equal.
	if (bool(_custom) != bool(p_other._custom)) {
		return false;
	}
	if (_custom) {
		if (_custom == p_other._custom) {
			return true;
		}
		// Different custom kinds differ in their compare function, so the typed compare only ever
		// sees two objects of one kind.
		if (_custom->get_compare_equal_func() != p_other._custom->get_compare_equal_func()) {
			return false;
		}
		return _custom->get_compare_equal_func()(_custom.get(), p_other._custom.get());
	}
	return _object_id == p_other._object_id && _method == p_other._method;
}

bool Callable::operator!=(const Callable &p_other) const {
	return !(*this == p_other);
}

bool Callable::operator==(const Variant &p_other) const {
	return p_other.get_type() == Variant::CALLABLE && *this == p_other.operator Callable();
}

bool Callable::operator!=(const Variant &p_other) const {
	return !(*this == p_other);
}

// ---------------------------------------------------------------- member-pointer callables

namespace internal {

// Identity is the instance pointer's bytes followed by the method pointer's bytes, so two wrappers
// of the same method on the same instance compare equal; a null instance marks the callable
// static.
CallableCustomMethodPointerBase::CallableCustomMethodPointerBase(const Object *p_instance, const void *p_method_bytes, size_t p_method_size, int p_arg_count, std::function<void(const Variant **, Variant &)> p_invoke) :
		_object_id(p_instance ? p_instance->get_instance_id() : 0), _is_static(p_instance == nullptr), _arg_count(p_arg_count), _invoke(std::move(p_invoke)) {
	_identity.assign(reinterpret_cast<const char *>(&p_instance), sizeof(p_instance));
	_identity.append(static_cast<const char *>(p_method_bytes), p_method_size);
}

bool CallableCustomMethodPointerBase::_compare_equal(const CallableCustom *p_a, const CallableCustom *p_b) {
	const auto *a = static_cast<const CallableCustomMethodPointerBase *>(p_a);
	const auto *b = static_cast<const CallableCustomMethodPointerBase *>(p_b);
	return a->_object_id == b->_object_id && a->_identity == b->_identity;
}

bool CallableCustomMethodPointerBase::_compare_less(const CallableCustom *p_a, const CallableCustom *p_b) {
	const auto *a = static_cast<const CallableCustomMethodPointerBase *>(p_a);
	const auto *b = static_cast<const CallableCustomMethodPointerBase *>(p_b);
	// Orders by identity bytes compared lexicographically.
	return a->_identity < b->_identity;
}

uint32_t CallableCustomMethodPointerBase::hash() const {
	return uint32_t(std::hash<std::string>()(_identity));
}

String CallableCustomMethodPointerBase::get_as_text() const {
	Object *obj = ObjectDB::get_instance(_object_id);
	// Names the live object's class, or null once the object is gone.
	return (obj ? obj->get_class() : String("null")) + String("::<method>");
}

bool CallableCustomMethodPointerBase::is_valid() const {
	// A static wrapper stays valid with no instance.
	return _is_static || ObjectDB::get_instance(_object_id) != nullptr;
}

void CallableCustomMethodPointerBase::call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, GDExtensionCallError &r_call_error) const {
	// Checks run in order: live instance, then exact argument count; only an exact match reaches
	// _invoke, which writes the return value.
	if (!_is_static && ObjectDB::get_instance(_object_id) == nullptr) {
		r_call_error.error = GDEXTENSION_CALL_ERROR_INSTANCE_IS_NULL;
		ERR_PRINT("Invalid Object id, can't call method.");
		return;
	}
	if (p_argcount < _arg_count) {
		r_call_error.error = GDEXTENSION_CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_call_error.expected = _arg_count;
		return;
	}
	if (p_argcount > _arg_count) {
		r_call_error.error = GDEXTENSION_CALL_ERROR_TOO_MANY_ARGUMENTS;
		r_call_error.expected = _arg_count;
		return;
	}
	r_call_error.error = GDEXTENSION_CALL_OK;
	_invoke(p_arguments, r_return_value);
}

} // namespace internal

// ---------------------------------------------------------------- Signal

Signal::Signal() {}
Signal::Signal(const Signal &p_from) = default;
Signal::~Signal() {}
Signal &Signal::operator=(const Signal &p_other) = default;

Signal::Signal(Object *p_object, const StringName &p_signal) :
		_object_id(p_object ? p_object->get_instance_id() : 0), _name(p_signal) {}

bool Signal::is_null() const {
	// Null with id 0 or an empty signal name.
	return _object_id == 0 || _name.is_empty();
}

Object *Signal::get_object() const {
	return ObjectDB::get_instance(_object_id);
}

int64_t Signal::get_object_id() const {
	return int64_t(_object_id);
}

StringName Signal::get_name() const {
	return _name;
}

int64_t Signal::connect(const Callable &p_callable, int64_t p_flags) {
	Object *obj = get_object();
	// A freed object prints an error and returns ERR_INVALID_PARAMETER.
	ERR_FAIL_NULL_V(obj, ERR_INVALID_PARAMETER);
	return obj->connect(_name, p_callable, uint32_t(p_flags));
}

void Signal::disconnect(const Callable &p_callable) {
	Object *obj = get_object();
	ERR_FAIL_NULL(obj);
	obj->disconnect(_name, p_callable);
}

bool Signal::is_connected(const Callable &p_callable) const {
	Object *obj = get_object();
	// A freed object counts as not connected.
	return obj != nullptr && obj->is_connected(_name, p_callable);
}

Array Signal::get_connections() const {
	Object *obj = get_object();
	if (obj == nullptr) {
		// A freed object yields an empty Array rather than an error.
		return Array();
	}
	return obj->get_signal_connection_list(_name);
}

bool Signal::operator==(const Signal &p_other) const {
	return _object_id == p_other._object_id && _name == p_other._name;
}

bool Signal::operator!=(const Signal &p_other) const {
	return !(*this == p_other);
}

bool Signal::operator==(const Variant &p_other) const {
	return p_other.get_type() == Variant::SIGNAL && *this == p_other.operator Signal();
}

bool Signal::operator!=(const Variant &p_other) const {
	return !(*this == p_other);
}

void _signal_emit(Object *p_object, const StringName &p_signal, const Array &p_args) {
	// Flattens the Array into a pointer list over a local copy that lives until _emit_signalp
	// returns.
	std::vector<Variant> args;
	for (int64_t i = 0; i < p_args.size(); i++) {
		args.push_back(p_args[int(i)]);
	}
	std::vector<const Variant *> ptrs;
	for (const Variant &v : args) {
		ptrs.push_back(&v);
	}
	p_object->_emit_signalp(p_signal, ptrs.data(), int(ptrs.size()));
}

} // namespace godot

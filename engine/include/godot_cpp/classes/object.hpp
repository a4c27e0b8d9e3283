/*
 * Declares the root wrapper class. Per-object engine state is owned through a unique_ptr and freed
 * with the object. The class provides property, metadata, signal and script access, plus variadic
 * call, call_deferred and emit_signal helpers. Each helper converts its arguments to Variants,
 * builds a pointer array over them and passes the array and a count to _call_internal,
 * _call_deferred_internal or _emit_signalp, so every dynamic call funnels through those three.
 * cast_to checks the runtime class before any static_cast. The two friend functions get access to
 * private state at post-initialize and pre-delete time.
 */
#ifndef GODOT_OBJECT_CLASS_HPP
#define GODOT_OBJECT_CLASS_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/wrapped.hpp>
#include <godot_cpp/variant/typed_array.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <memory>

namespace godot {

namespace internal {
struct ObjectData;
}

class Object : public Wrapped {
	GDCLASS(Object, Wrapped)

	std::unique_ptr<internal::ObjectData> _od;

	friend void _postinitialize_object(Wrapped *p_obj);
	friend bool _predelete_object(Wrapped *p_obj);

	Variant _call_internal(const StringName &p_method, const Variant **p_args, int p_argcount);
	Variant _call_deferred_internal(const StringName &p_method, const Variant **p_args, int p_argcount);

protected:
	static void _bind_methods() {}

public:
	// Powers of two that may be ORed into connect's p_flags; for example, CONNECT_DEFERRED |
	// CONNECT_ONE_SHOT gives 5, and the default 0 sets no flag.
	enum ConnectFlags {
		CONNECT_DEFERRED = 1,
		CONNECT_PERSIST = 2,
		CONNECT_ONE_SHOT = 4,
		CONNECT_REFERENCE_COUNTED = 8,
	};

	// Codes 0 to 2 sit below every Node and Node3D notification value, so they never collide with
	// them.
	static const int NOTIFICATION_POSTINITIALIZE = 0;
	static const int NOTIFICATION_PREDELETE = 1;
	static const int NOTIFICATION_EXTENSION_RELOADED = 2;

	Object();
	virtual ~Object();

	String get_class() const;
	bool is_class(const String &p_class) const;
	void set(const StringName &p_property, const Variant &p_value);
	Variant get(const StringName &p_property) const;
	void set_indexed(const NodePath &p_property_path, const Variant &p_value);
	Variant get_indexed(const NodePath &p_property_path) const;
	TypedArray<Dictionary> get_property_list() const;
	TypedArray<Dictionary> get_method_list() const;
	bool property_can_revert(const StringName &p_property) const;
	Variant property_get_revert(const StringName &p_property) const;
	void notification(int32_t p_what, bool p_reversed = false);
	String to_string();
	uint64_t get_instance_id() const;
	void set_script(const Variant &p_script);
	Variant get_script() const;
	void set_meta(const StringName &p_name, const Variant &p_value);
	void remove_meta(const StringName &p_name);
	// p_default converts nullptr to a Variant, so an omitted default is nil.
	Variant get_meta(const StringName &p_name, const Variant &p_default = nullptr) const;
	bool has_meta(const StringName &p_name) const;
	TypedArray<StringName> get_meta_list() const;
	void add_user_signal(const String &p_signal, const Array &p_arguments = Array());
	bool has_user_signal(const StringName &p_signal) const;
	Variant callv(const StringName &p_method, const Array &p_arg_array);
	bool has_method(const StringName &p_method) const;
	bool has_signal(const StringName &p_signal) const;
	TypedArray<Dictionary> get_signal_list() const;
	TypedArray<Dictionary> get_signal_connection_list(const StringName &p_signal) const;
	TypedArray<Dictionary> get_incoming_connections() const;
	Error connect(const StringName &p_signal, const Callable &p_callable, uint32_t p_flags = 0);
	void disconnect(const StringName &p_signal, const Callable &p_callable);
	bool is_connected(const StringName &p_signal, const Callable &p_callable) const;
	void set_block_signals(bool p_enable);
	bool is_blocking_signals() const;
	void notify_property_list_changed();
	void set_deferred(const StringName &p_property, const Variant &p_value);
	bool is_queued_for_deletion() const;
	void cancel_free();

	template <class... Args>
	Error emit_signal(const StringName &p_signal, const Args &...p_args) {
		// Each argument becomes a local Variant that lives until this function returns, so the
		// pointers passed on are valid only for the length of the call.
		std::array<Variant, sizeof...(Args)> vargs = { Variant(p_args)... };
		// One slot larger than the argument count, so the array is never zero-length and data()
		// points at real storage even with no arguments. The extra slot stays nullptr.
		std::array<const Variant *, sizeof...(Args) + 1> argptrs = {};
		for (size_t i = 0; i < vargs.size(); i++) {
			argptrs[i] = &vargs[i];
		}
		// The count passed is the real argument count, so the trailing null slot is not counted.
		return _emit_signalp(p_signal, argptrs.data(), int(vargs.size()));
	}

	template <class... Args>
	Variant call(const StringName &p_method, const Args &...p_args) {
		std::array<Variant, sizeof...(Args)> vargs = { Variant(p_args)... };
		std::array<const Variant *, sizeof...(Args) + 1> argptrs = {};
		for (size_t i = 0; i < vargs.size(); i++) {
			argptrs[i] = &vargs[i];
		}
		// Same packing as emit_signal; the Variant from _call_internal is returned unchanged.
		return _call_internal(p_method, argptrs.data(), int(vargs.size()));
	}

	template <class... Args>
	Variant call_deferred(const StringName &p_method, const Args &...p_args) {
		std::array<Variant, sizeof...(Args)> vargs = { Variant(p_args)... };
		std::array<const Variant *, sizeof...(Args) + 1> argptrs = {};
		for (size_t i = 0; i < vargs.size(); i++) {
			argptrs[i] = &vargs[i];
		}
		return _call_deferred_internal(p_method, argptrs.data(), int(vargs.size()));
	}

	template <class T>
	static T *cast_to(Object *p_object) {
		// Null in gives null out, so chained casts need no separate null check.
		if (p_object == nullptr) {
			return nullptr;
		}
		// _is_class_ptr is asked about T's static class pointer, so the static_cast happens only
		// after the runtime class is accepted. For example, cast_to<Node3D> on a Node2D yields
		// nullptr.
		return p_object->_is_class_ptr(T::_get_class_ptr_static()) ? static_cast<T *>(p_object) : nullptr;
	}

	// Const overload with the same null and class rules.
	template <class T>
	static const T *cast_to(const Object *p_object) {
		if (p_object == nullptr) {
			return nullptr;
		}
		return p_object->_is_class_ptr(T::_get_class_ptr_static()) ? static_cast<const T *>(p_object) : nullptr;
	}

	// Stand-in internals.
	// The class as the engine reports it: the registered name, or the catalogue class an instance stands for.
	StringName _get_engine_class_name() const;
	// Sets the name that _get_engine_class_name reports.
	void _set_engine_class_name(const StringName &p_name);
	// The engine's per-object state.
	internal::ObjectData &_data() const { return *_od; }
	// Calls a method by name with already-built arguments; r_error tells why a call failed.
	Variant _callp(const StringName &p_method, const Variant **p_args, int p_argcount, GDExtensionCallError &r_error);
	// Takes the same pointer-array layout as _callp but returns an Error rather than a Variant.
	Error _emit_signalp(const StringName &p_signal, const Variant **p_args, int p_argcount);
	// Text used by str(): "<Class#id>" unless a class says otherwise.
	virtual String _to_string_internal() const;
};

} // namespace godot

#endif // GODOT_OBJECT_CLASS_HPP

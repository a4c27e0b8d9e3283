/*
 * Defines the root of the object model and the GDCLASS macro, which gives each class a name, an
 * identity tag and hook chains that run up the hierarchy. The name is a function-local static
 * StringName. The tag is the address of a function-local static int, so an is-a test compares
 * addresses class by class up to Wrapped. Notification, set and get calls enter through the
 * virtual _notificationv, _setv and _getv. These reach the parent's chain first (or last for
 * reversed notifications). They then call the class's own hook only when a member-pointer
 * comparison shows the class declares one.
 */
#ifndef GODOT_WRAPPED_HPP
#define GODOT_WRAPPED_HPP

#include <godot_cpp/core/memory.hpp>
#include <godot_cpp/variant/string_name.hpp>

#include <type_traits>

namespace godot {

// ClassDB is friended here and by GDCLASS so that registration can call each class's protected
// _get_bind_methods and register_virtuals.
class ClassDB;
// Variant appears only by reference in the hook signatures, so a declaration is enough.
class Variant;

// Root of every object class: the class-identity and notification hooks that GDCLASS fills in.
class Wrapped {
	friend class ClassDB;

protected:
	// Empty baseline. GDCLASS returns each class's own _bind_methods through _get_bind_methods,
	// and ClassDB calls it only when that pointer differs from the parent's.
	static void _bind_methods() {}
	// Does nothing. For a class derived directly from Wrapped, this address is what GDCLASS
	// compares the class's own handler pointer against.
	void _notification(int p_what) {}
	// Returning false means the name was not handled, so _setv reports it as unhandled too.
	bool _set(const StringName &p_name, const Variant &p_property) { return false; }
	// Same contract as _set: false leaves r_property untouched and marks the name as not handled.
	bool _get(const StringName &p_name, Variant &r_property) const { return false; }

	// No-op default. When ClassDB calls T::register_virtuals<T, parent> and the nearest definition
	// is this one, no overrides are recorded.
	template <class T, class B>
	static void register_virtuals() {}

	// Each GDCLASS class redeclares this to return its _notification cast to a Wrapped member
	// pointer. Suppose B derives from A and declares no _notification. Then &B::_notification
	// names A's function, so B's pointer equals A's, and B's _notificationv runs A's handler only
	// once, through the parent chain. If B declares its own handler, the pointers differ and B's
	// handler also runs.
	static void (Wrapped::*_get_notification())(int) { return &Wrapped::_notification; }
	// Same pointer comparison for _set: _setv calls a class's _set only when it differs from the
	// parent's.
	static bool (Wrapped::*_get_set())(const StringName &, const Variant &) { return &Wrapped::_set; }
	// Same comparison for _get, used by _getv.
	static bool (Wrapped::*_get_get())(const StringName &, Variant &) const { return &Wrapped::_get; }

public:
	// The function-local static is built on the first call, with thread-safe initialization, and
	// every caller gets a reference to that one StringName.
	static const StringName &get_class_static() {
		static const StringName string_name = StringName("Wrapped");
		return string_name;
	}
	// Visible by default so that the engine and a library built with hidden symbols share one tag per class.
	__attribute__((visibility("default"))) static void *_get_class_ptr_static() {
		// Only the address matters. Each class that uses GDCLASS has its own static int, so the
		// addresses differ and identify the class.
		static int ptr;
		return &ptr;
	}
	// Virtual counterpart of get_class_static. Called through any base pointer, the GDCLASS
	// override returns the most-derived class's name.
	virtual const StringName &_get_class_namev() const { return get_class_static(); }
	// Bottom of the is-a chain: each GDCLASS override matches its own tag or asks its parent. Take
	// C derived from B derived from Wrapped. A C object asked with B's tag misses C's tag, matches
	// B's and returns true. The tag of an unrelated class falls through to here and returns false.
	virtual bool _is_class_ptr(void *p_ptr) const { return p_ptr == _get_class_ptr_static(); }
	// With p_reversed false, each GDCLASS override runs its ancestors before the class's own
	// handler; with true, it runs them after. This empty base ends both recursions.
	virtual void _notificationv(int p_what, bool p_reversed = false) {}
	// End of the set chain. GDCLASS overrides ask the parent first, so an ancestor that returns
	// true keeps its descendants' _set from running.
	virtual bool _setv(const StringName &p_name, const Variant &p_value) { return false; }
	// Mirror of _setv for reads, ending the parent-first chain with false.
	virtual bool _getv(const StringName &p_name, Variant &r_value) const { return false; }

	Wrapped() {}
	// Virtual so that deleting an object through a Wrapped pointer runs the derived destructors.
	virtual ~Wrapped() {}
};

} // namespace godot

// Declares a class of the object model: its name, its parent, and the hooks through which the engine
// finds its notification handler, its property hooks and the engine virtuals it overrides.
#define GDCLASS(m_class, m_inherits)                                                                               \
private:                                                                                                           \
	void operator=(const m_class & /*p_rval*/) {}                                                                  \
	friend class ::godot::ClassDB;                                                                                 \
	friend class ::godot::Wrapped;                                                                                 \
                                                                                                                   \
protected:                                                                                                         \
	static void (*_get_bind_methods())() {                                                                         \
		return &m_class::_bind_methods;                                                                            \
	}                                                                                                              \
                                                                                                                   \
public:                                                                                                            \
	typedef m_class self_type;                                                                                     \
	typedef m_inherits parent_type;                                                                                \
	static const ::godot::StringName &get_class_static() {                                                         \
		static const ::godot::StringName string_name = ::godot::StringName(#m_class);                              \
		return string_name;                                                                                        \
	}                                                                                                              \
	static const ::godot::StringName &get_parent_class_static() {                                                  \
		return m_inherits::get_class_static();                                                                     \
	}                                                                                                              \
	__attribute__((visibility("default"))) static void *_get_class_ptr_static() {                                  \
		static int ptr;                                                                                            \
		return &ptr;                                                                                               \
	}                                                                                                              \
	virtual const ::godot::StringName &_get_class_namev() const override {                                         \
		return get_class_static();                                                                                 \
	}                                                                                                              \
	virtual bool _is_class_ptr(void *p_ptr) const override {                                                       \
		return p_ptr == _get_class_ptr_static() ? true : m_inherits::_is_class_ptr(p_ptr);                         \
	}                                                                                                              \
	virtual void _notificationv(int p_what, bool p_reversed = false) override {                                    \
		if (!p_reversed) {                                                                                         \
			m_inherits::_notificationv(p_what, p_reversed);                                                        \
		}                                                                                                          \
		if (m_class::_get_notification() != m_inherits::_get_notification()) {                                     \
			m_class::_notification(p_what);                                                                        \
		}                                                                                                          \
		if (p_reversed) {                                                                                          \
			m_inherits::_notificationv(p_what, p_reversed);                                                        \
		}                                                                                                          \
	}                                                                                                              \
	virtual bool _setv(const ::godot::StringName &p_name, const ::godot::Variant &p_value) override {              \
		if (m_inherits::_setv(p_name, p_value)) {                                                                  \
			return true;                                                                                           \
		}                                                                                                          \
		if (m_class::_get_set() != m_inherits::_get_set()) {                                                       \
			return m_class::_set(p_name, p_value);                                                                 \
		}                                                                                                          \
		return false;                                                                                              \
	}                                                                                                              \
	virtual bool _getv(const ::godot::StringName &p_name, ::godot::Variant &r_value) const override {              \
		if (m_inherits::_getv(p_name, r_value)) {                                                                  \
			return true;                                                                                           \
		}                                                                                                          \
		if (m_class::_get_get() != m_inherits::_get_get()) {                                                       \
			return m_class::_get(p_name, r_value);                                                                 \
		}                                                                                                          \
		return false;                                                                                              \
	}                                                                                                              \
                                                                                                                   \
protected:                                                                                                         \
	static void (::godot::Wrapped::*_get_notification())(int) {                                                    \
		return (void(::godot::Wrapped::*)(int)) & m_class::_notification;                                          \
	}                                                                                                              \
	static bool (::godot::Wrapped::*_get_set())(const ::godot::StringName &, const ::godot::Variant &) {           \
		return (bool(::godot::Wrapped::*)(const ::godot::StringName &, const ::godot::Variant &)) & m_class::_set; \
	}                                                                                                              \
	static bool (::godot::Wrapped::*_get_get())(const ::godot::StringName &, ::godot::Variant &) const {           \
		return (bool(::godot::Wrapped::*)(const ::godot::StringName &, ::godot::Variant &) const) & m_class::_get; \
	}                                                                                                              \
                                                                                                                   \
private:

// Engine classes use the same declaration; each defines register_virtuals() for the virtuals it introduces.
#define GDEXTENSION_CLASS(m_class, m_inherits) GDCLASS(m_class, m_inherits)

#endif // GODOT_WRAPPED_HPP

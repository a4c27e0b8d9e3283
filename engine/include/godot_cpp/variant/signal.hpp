/*
 * Declares a reference to a named signal on an object, kept as an object id plus a StringName. It
 * offers connection management, emit for any argument list, and comparison with another Signal or
 * with a Variant.
 */
#ifndef GODOT_SIGNAL_HPP
#define GODOT_SIGNAL_HPP

#include <godot_cpp/variant/callable.hpp>

namespace godot {

class Signal {
	uint64_t _object_id = 0;
	StringName _name;

public:
	Signal();
	Signal(const Signal &p_from);
	Signal(Object *p_object, const StringName &p_signal);
	~Signal();

	Signal &operator=(const Signal &p_other);

	bool is_null() const;
	Object *get_object() const;
	int64_t get_object_id() const;
	StringName get_name() const;
	int64_t connect(const Callable &p_callable, int64_t p_flags = 0);
	void disconnect(const Callable &p_callable);
	bool is_connected(const Callable &p_callable) const;
	Array get_connections() const;
	// emit takes its arguments by const reference and, being a template, is instantiated for each
	// argument list used.
	template <class... Args>
	void emit(const Args &...p_args) const;

	bool operator==(const Signal &p_other) const;
	bool operator!=(const Signal &p_other) const;
	bool operator==(const Variant &p_other) const;
	bool operator!=(const Variant &p_other) const;
};

} // namespace godot

#endif // GODOT_SIGNAL_HPP

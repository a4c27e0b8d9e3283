/*
 * Declares a reference-counted handle for running a Callable on another thread. Its run state is
 * held in a separately defined structure through a shared pointer, not in the object itself.
 */
#ifndef GODOT_THREAD_HPP
#define GODOT_THREAD_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/variant/callable.hpp>

#include <memory>

namespace godot {

namespace internal {
struct ThreadState;
}

class Thread : public RefCounted {
	GDEXTENSION_CLASS(Thread, RefCounted)

	std::shared_ptr<internal::ThreadState> _state;

protected:
	static void _bind_methods() {}

public:
	enum Priority {
		PRIORITY_LOW = 0,
		PRIORITY_NORMAL = 1,
		PRIORITY_HIGH = 2,
	};

	Thread();
	~Thread();

	// The default (Thread::Priority)1 is PRIORITY_NORMAL.
	Error start(const Callable &callable, Thread::Priority priority = (Thread::Priority)1);
	String get_id() const;
	bool is_started() const;
	bool is_alive() const;
	Variant wait_to_finish();
	static void set_thread_safety_checks_enabled(bool enabled);
};

} // namespace godot

#endif // GODOT_THREAD_HPP

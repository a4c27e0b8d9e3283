/*
 * Declares a reference-counted lock around a std::recursive_mutex, so the thread holding it may
 * lock again, and each lock needs a matching unlock.
 */
#ifndef GODOT_MUTEX_HPP
#define GODOT_MUTEX_HPP

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>

#include <mutex>

namespace godot {

class Mutex : public RefCounted {
	GDEXTENSION_CLASS(Mutex, RefCounted)

	std::recursive_mutex _mutex;

protected:
	static void _bind_methods() {}

public:
	Mutex();
	~Mutex();

	void lock();
	bool try_lock();
	void unlock();
};

} // namespace godot

#endif // GODOT_MUTEX_HPP

/*
 * Forwards lock, try_lock and unlock to the wrapped _mutex member.
 */
#include <godot_cpp/classes/mutex.hpp>

namespace godot {

Mutex::Mutex() {}
Mutex::~Mutex() {}

void Mutex::lock() {
	_mutex.lock();
}

bool Mutex::try_lock() {
	return _mutex.try_lock();
}

void Mutex::unlock() {
	_mutex.unlock();
}

} // namespace godot

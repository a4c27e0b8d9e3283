/*
 * Runs one Callable on a std::thread and keeps its return value for wait_to_finish. The Thread
 * object and the running lambda share a ThreadState through shared_ptr, so either one may outlive
 * the other. start fills the state, and wait_to_finish joins the thread and drops the state, which
 * makes is_started false again and allows another start.
 */
#include <godot_cpp/classes/thread.hpp>

#include <godot_cpp/variant/variant.hpp>

#include <atomic>
#include <sstream>
#include <thread>

namespace godot {

namespace internal {

// State shared between a Thread and its running function. alive goes false only after result is
// stored, and id holds the std::thread id as text.
struct ThreadState {
	std::thread thread;
	std::atomic<bool> alive{ false };
	Variant result;
	String id;
};

} // namespace internal

Thread::Thread() {}

Thread::~Thread() {
	// A joinable thread that nobody waited on is detached with a warning, because destroying a
	// joinable std::thread terminates the program.
	if (_state && _state->thread.joinable()) {
		WARN_PRINT("A Thread object is being destroyed without its completion having been realized.\nPlease call wait_to_finish() on it to ensure correct cleanup.");
		_state->thread.detach();
	}
}

Error Thread::start(const Callable &callable, Thread::Priority priority) {
	ERR_FAIL_COND_V_MSG(is_started(), ERR_ALREADY_IN_USE, "Thread already started.");
	ERR_FAIL_COND_V(!callable.is_valid(), ERR_INVALID_PARAMETER);
	// Priority must be 0, 1 or 2.
	ERR_FAIL_INDEX_V(int(priority), 3, ERR_INVALID_PARAMETER);

	std::shared_ptr<internal::ThreadState> state = std::make_shared<internal::ThreadState>();
	state->alive = true;
	Callable target = callable;
	// The thread keeps its state alive, so a detached thread never touches freed memory.
	state->thread = std::thread([state, target]() {
		Variant result;
		GDExtensionCallError error;
		target.callp(nullptr, 0, result, error);
		if (error.error != GDEXTENSION_CALL_OK) {
			ERR_PRINT("Could not call function on thread.");
		}
		// result is stored before alive drops, and wait_to_finish reads it only after join, which
		// orders the two threads.
		state->result = result;
		state->alive = false;
	});
	std::ostringstream id;
	id << state->thread.get_id();
	state->id = String(id.str().c_str());
	_state = state;
	return OK;
}

String Thread::get_id() const {
	return _state ? _state->id : String();
}

bool Thread::is_started() const {
	return _state && _state->thread.joinable();
}

bool Thread::is_alive() const {
	return _state && _state->alive;
}

Variant Thread::wait_to_finish() {
	ERR_FAIL_COND_V_MSG(!is_started(), Variant(), "Thread must have been started to wait for its completion.");
	// A thread that joined itself would deadlock; std::thread::join throws in that case.
	ERR_FAIL_COND_V_MSG(std::this_thread::get_id() == _state->thread.get_id(), Variant(), "A Thread can't wait for itself to finish.");
	_state->thread.join();
	Variant result = _state->result;
	// Dropping the state lets this Thread be started again.
	_state.reset();
	return result;
}

void Thread::set_thread_safety_checks_enabled(bool enabled) {}

} // namespace godot

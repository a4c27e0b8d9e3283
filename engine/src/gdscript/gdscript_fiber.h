#ifndef GODOT_STANDIN_GDSCRIPT_FIBER_H
#define GODOT_STANDIN_GDSCRIPT_FIBER_H

#include <ucontext.h>

#include <cstddef>
#include <functional>

namespace godot::internal {

// A stack of its own on which a body runs, on the thread that resumes it: resume() runs the body
// until it suspends or ends, suspend() (inside the body) goes back to the one that resumed it. A
// coroutine keeps its frames here while it waits at an await.
class GDScriptFiber {
public:
	explicit GDScriptFiber(std::function<void()> p_body);
	// The body must have ended, or never started.
	~GDScriptFiber();

	GDScriptFiber(const GDScriptFiber &) = delete;
	GDScriptFiber &operator=(const GDScriptFiber &) = delete;

	// Runs the body until it suspends or ends.
	void resume();
	bool is_finished() const { return finished; }
	bool is_running() const { return running; }

	// The fiber whose body runs now, or null on the thread's own stack.
	static GDScriptFiber *current();
	// Inside a body: back to the one that resumed it, until it resumes this fiber again.
	static void suspend();

private:
	std::function<void()> body;
	ucontext_t context{};
	ucontext_t caller{};
	void *stack = nullptr;
	size_t stack_size = 0;
	GDScriptFiber *resumed_from = nullptr;
	bool started = false;
	bool running = false;
	bool finished = false;
	// The bounds of the stack that resumed this fiber, and the sanitizer's saved state of it.
	const void *caller_stack_bottom = nullptr;
	size_t caller_stack_size = 0;
	void *caller_fake_stack = nullptr;

	static void entry();
	void switch_out();
};

} // namespace godot::internal

#endif // GODOT_STANDIN_GDSCRIPT_FIBER_H

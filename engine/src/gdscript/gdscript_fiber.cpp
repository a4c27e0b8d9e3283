/*
 * Switches the thread between its own stack and fiber stacks with ucontext. resume() maps a
 * guarded stack on the first call, marks the fiber running and swaps into it, and switch_out()
 * swaps back to the saved caller context. Two thread-local pointers carry state across switches:
 * running_fiber names the fiber whose body runs, and starting_fiber hands a new fiber to entry(),
 * which is made with no arguments. Every swap is wrapped in the sanitizer's start and finish calls
 * so that the stack bounds stay known.
 */
#include "gdscript/gdscript_fiber.h"

#include <godot_cpp/core/error_macros.hpp>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define GODOT_STANDIN_FIBER_ANNOTATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GODOT_STANDIN_FIBER_ANNOTATIONS 1
#endif
#endif

#ifdef GODOT_STANDIN_FIBER_ANNOTATIONS
#include <sanitizer/common_interface_defs.h>
#endif

namespace godot::internal {

namespace {

// As much as the thread's own stack; pages are only backed once touched.
constexpr size_t STACK_SIZE = size_t(8) << 20;

thread_local GDScriptFiber *running_fiber = nullptr;
// Set by resume() just before the first swap into a new fiber, and cleared by entry() once it has
// read it.
thread_local GDScriptFiber *starting_fiber = nullptr;

// AddressSanitizer must know which stack the thread runs on: these tell it around every switch.
void start_switch(void **r_fake_stack, const void *p_bottom, size_t p_size) {
#ifdef GODOT_STANDIN_FIBER_ANNOTATIONS
	__sanitizer_start_switch_fiber(r_fake_stack, p_bottom, p_size);
#else
	(void)r_fake_stack;
	(void)p_bottom;
	(void)p_size;
#endif
}

void finish_switch(void *p_fake_stack, const void **r_bottom, size_t *r_size) {
#ifdef GODOT_STANDIN_FIBER_ANNOTATIONS
	__sanitizer_finish_switch_fiber(p_fake_stack, r_bottom, r_size);
#else
	(void)p_fake_stack;
	(void)r_bottom;
	(void)r_size;
#endif
}

} // namespace

GDScriptFiber::GDScriptFiber(std::function<void()> p_body) :
		body(std::move(p_body)) {}

GDScriptFiber::~GDScriptFiber() {
	if (running) {
		CRASH_NOW_MSG("A fiber was destroyed while its body runs.");
	}
	if (stack != nullptr) {
		munmap(stack, stack_size);
	}
}

GDScriptFiber *GDScriptFiber::current() {
	return running_fiber;
}

void GDScriptFiber::entry() {
	GDScriptFiber *fiber = starting_fiber;
	starting_fiber = nullptr;
	// Completes the switch that resume() began and records the bounds of the resumer's stack for
	// the switches back.
	finish_switch(nullptr, &fiber->caller_stack_bottom, &fiber->caller_stack_size);
	fiber->body();
	// Set before switching out so that resume() returns with is_finished() true; resume() refuses
	// a finished fiber, so this last swap never comes back.
	fiber->finished = true;
	fiber->switch_out();
}

void GDScriptFiber::switch_out() {
	if (finished) {
		// This stack is left for good: the sanitizer keeps nothing of it.
		start_switch(nullptr, caller_stack_bottom, caller_stack_size);
		swapcontext(&context, &caller);
		return;
	}
	void *fake_stack = nullptr;
	start_switch(&fake_stack, caller_stack_bottom, caller_stack_size);
	swapcontext(&context, &caller);
	// Resumed, perhaps from another stack than before.
	finish_switch(fake_stack, &caller_stack_bottom, &caller_stack_size);
}

void GDScriptFiber::resume() {
	ERR_FAIL_COND_MSG(finished || running, "A fiber can only be resumed while it waits.");
	if (!started) {
		// The extra page is the guard: with 4096-byte pages the mapping is 8 MiB plus 4 KiB, and
		// the body gets the 8 MiB above the guard.
		const size_t guard = size_t(sysconf(_SC_PAGESIZE));
		stack_size = STACK_SIZE + guard;
		stack = mmap(nullptr, stack_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
		if (stack == MAP_FAILED) {
			stack = nullptr;
			ERR_FAIL_MSG("No memory for a coroutine's stack.");
		}
		// The lowest page stays unmapped for access: an overflow faults there.
		mprotect(stack, guard, PROT_NONE);
		getcontext(&context);
		context.uc_stack.ss_sp = stack;
		context.uc_stack.ss_size = stack_size;
		// No link context: entry() never returns, it switches out for the last time instead.
		context.uc_link = nullptr;
		makecontext(&context, &GDScriptFiber::entry, 0);
		started = true;
		starting_fiber = this;
	}
	// Saved and restored around the swap, so a fiber resumed from inside another fiber's body
	// hands running_fiber back to that fiber afterwards.
	resumed_from = running_fiber;
	running_fiber = this;
	running = true;
	void *fake_stack = nullptr;
	start_switch(&fake_stack, stack, stack_size);
	swapcontext(&caller, &context);
	finish_switch(fake_stack, nullptr, nullptr);
	running = false;
	running_fiber = resumed_from;
	resumed_from = nullptr;
}

void GDScriptFiber::suspend() {
	GDScriptFiber *fiber = running_fiber;
	ERR_FAIL_NULL_MSG(fiber, "Only a fiber's body can suspend.");
	fiber->switch_out();
}

} // namespace godot::internal

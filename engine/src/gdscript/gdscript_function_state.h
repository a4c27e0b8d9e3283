#ifndef GODOT_STANDIN_GDSCRIPT_FUNCTION_STATE_H
#define GODOT_STANDIN_GDSCRIPT_FUNCTION_STATE_H

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/variant/callable.hpp>
#include <godot_cpp/variant/signal.hpp>

#include "gdscript/gdscript_ast.h"

#include <memory>
#include <utility>
#include <vector>

namespace godot::internal {

class GDScriptFiber;
struct GDScriptInstanceState;

// A call of a coroutine that waits at an await, as the engine returns it to the caller. The call
// runs on a fiber of its own; a signal that it awaits resumes it, and when its body ends it emits
// "completed" with the value the function returned. The call is abandoned, and the rest of it never
// runs, when the object it runs on goes (or drops its script) or nothing is left that could resume it.
class GDScriptFunctionState : public RefCounted {
	GDEXTENSION_CLASS(GDScriptFunctionState, RefCounted)

public:
	using Captures = std::vector<std::pair<StringName, Variant>>;

	// Calls a coroutine: its value when the body ends without waiting, else a new state of the call.
	static Variant call(Object *p_self, GDScriptInstanceState *p_instance, std::shared_ptr<const GDScriptClass> p_script, const GDScriptFunction &p_function, const Variant **p_args, int p_argcount, const Captures *p_captures);
	// Inside a coroutine's body: waits for a signal, or for the end of another coroutine's call, and
	// gives what it brings; any other value is given back at once. False when the call is abandoned
	// while it waits, or the signal cannot be awaited (r_error says why).
	static bool await(const Variant &p_awaited, Variant &r_value, String &r_error);
	// Whether an await failed because the call was abandoned (nothing is reported then).
	static bool is_current_abandoned();

	GDScriptFunctionState();
	~GDScriptFunctionState();

	// True while the call waits to be resumed.
	bool is_valid(bool p_extended_check = false) const;
	// Resumes the call with the value that the await gives.
	void resume(const Variant &p_value);
	// Stops the call for good: the rest of it does not run and "completed" is never emitted.
	void abandon();

protected:
	static void _bind_methods() {}

private:
	std::unique_ptr<GDScriptFiber> fiber;
	std::shared_ptr<const GDScriptClass> script; // keeps the function's code while the call lives
	uint64_t self_id = 0;
	GDScriptInstanceState *instance = nullptr; // null once the call no longer belongs to it
	Variant resume_value;
	Variant result;
	Signal awaited;
	Callable resumer;
	bool abandoned = false;

	void run_fiber();
	void finish();
	void forget_instance();
	void disconnect_awaited();
};

} // namespace godot::internal

#endif // GODOT_STANDIN_GDSCRIPT_FUNCTION_STATE_H

/*
 * Runs coroutine calls on fibers and parks them at awaits. call() starts the body at once and
 * returns its value if it ends without waiting; otherwise the state is listed in the instance's
 * pending calls by object ID and returned. await() connects a one-shot resumer to the awaited
 * signal and suspends, and the resumer later calls resume(), which runs the fiber again and emits
 * "completed" when the body ends. running_calls lets await find the innermost running call. An
 * abandoned call's fiber is resumed once with abandoned set, so the await fails and the body
 * unwinds.
 */
#include "gdscript/gdscript_function_state.h"

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/object.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/typed_array.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "core/method_bind.h"
#include "core/object_data.h"
#include "gdscript/gdscript_executor.h"
#include "gdscript/gdscript_fiber.h"
#include "gdscript/gdscript_runtime.h"

#include <algorithm>
#include <functional>

namespace godot::internal {

namespace {

// The coroutine calls whose bodies run now, innermost last.
thread_local std::vector<GDScriptFunctionState *> running_calls;

// Connected (once) to the signal that a call awaits: resumes the call with what the signal brings.
// It holds the call, as the engine's connection does, so a waiting call lives as long as its signal
// can still come.
class GDScriptAwaitResumer : public CallableCustom {
public:
	explicit GDScriptAwaitResumer(GDScriptFunctionState *p_state) :
			state(p_state) {}

	// Hashed, ordered and compared by address: no two resumers count as the same callable.
	uint32_t hash() const override { return uint32_t(std::hash<const void *>()(this)); }
	String get_as_text() const override { return "GDScriptFunctionState::_signal_callback"; }
	CompareEqualFunc get_compare_equal_func() const override { return &same; }
	CompareLessFunc get_compare_less_func() const override { return &less; }
	ObjectID get_object() const override { return ObjectID(state.is_valid() ? state->get_instance_id() : 0); }
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, GDExtensionCallError &r_call_error) const override {
		r_call_error.error = GDEXTENSION_CALL_OK;
		r_return_value = Variant();
		// The signal's values as the await gives them: nothing, the one value, or all of them in an array.
		Variant value;
		if (p_argcount == 1) {
			value = *p_arguments[0];
		} else if (p_argcount > 1) {
			Array values;
			for (int i = 0; i < p_argcount; i++) {
				values.push_back(*p_arguments[i]);
			}
			value = values;
		}
		// This local reference keeps the state alive through resume() even if the connection, and
		// the resumer's reference with it, is dropped meanwhile.
		Ref<GDScriptFunctionState> resumed = state;
		resumed->resume(value);
	}

	bool resumes(const GDScriptFunctionState *p_state) const { return state.ptr() == p_state; }

private:
	Ref<GDScriptFunctionState> state;

	static bool same(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a == p_b; }
	static bool less(const CallableCustom *p_a, const CallableCustom *p_b) { return std::less<const CallableCustom *>()(p_a, p_b); }
};

// Counts a resumed body as a call on its object, so that the object is not freed under it.
class ResumedCall {
public:
	explicit ResumedCall(uint64_t p_object_id) :
			object_id(p_object_id) {
		// The object is looked up by ID: when it is already gone nothing is counted, and the
		// destructor undoes nothing.
		if (Object *object = ObjectDB::get_instance(object_id)) {
			object->_data().calls_in_progress++;
		}
	}
	~ResumedCall() {
		if (Object *object = ObjectDB::get_instance(object_id)) {
			object->_data().calls_in_progress--;
		}
	}
	ResumedCall(const ResumedCall &) = delete;
	ResumedCall &operator=(const ResumedCall &) = delete;

private:
	uint64_t object_id;
};

} // namespace

GDScriptFunctionState::GDScriptFunctionState() = default;

GDScriptFunctionState::~GDScriptFunctionState() {
	// A running fiber is on this thread's stack and a finished one has nothing left, so only a
	// waiting call is unwound here.
	if (fiber && !fiber->is_finished() && !fiber->is_running()) {
		// Nothing can resume the call any more: its frames are unwound without running the rest.
		abandoned = true;
		forget_instance();
		run_fiber();
	}
}

Variant GDScriptFunctionState::call(Object *p_self, GDScriptInstanceState *p_instance, std::shared_ptr<const GDScriptClass> p_script, const GDScriptFunction &p_function, const Variant **p_args, int p_argcount, const Captures *p_captures) {
	Ref<GDScriptFunctionState> state(memnew(GDScriptFunctionState));
	GDScriptFunctionState *call = state.ptr();
	call->script = std::move(p_script);
	call->self_id = p_self != nullptr ? p_self->get_instance_id() : 0;
	call->instance = p_instance;
	std::vector<Variant> args;
	// Arguments and captures are copied into the closure, because the body may run on after call()
	// has returned.
	for (int i = 0; i < p_argcount; i++) {
		args.push_back(*p_args[i]);
	}
	const bool is_lambda = p_captures != nullptr;
	Captures captures = is_lambda ? *p_captures : Captures();
	const GDScriptFunction *function = &p_function;
	// The closure holds the raw state pointer: the fiber belongs to the state, so the state
	// outlives every run of the body.
	call->fiber = std::make_unique<GDScriptFiber>([call, p_self, p_instance, function, args = std::move(args), captures = std::move(captures), is_lambda]() {
		std::vector<const Variant *> pointers;
		for (const Variant &arg : args) {
			pointers.push_back(&arg);
		}
		const GDScriptClass &script = *call->script;
		GDScriptExecutor executor(p_self, script, p_instance);
		Variant value = is_lambda ? executor.run_lambda(*function, captures, pointers.data(), int(pointers.size())) : executor.run_function(*function, pointers.data(), int(pointers.size()));
		if (executor.has_error()) {
			// When the call was abandoned, the error comes from the failed await and is not
			// printed.
			if (!call->abandoned) {
				GDScriptRuntime::print_script_error(executor.get_error(), String(function->name), script.path, executor.get_error_line());
			}
			value = Variant();
		}
		call->result = value;
	});
	call->run_fiber();
	// No await suspended the body: its result goes to the caller directly, and the state is
	// dropped with the local Ref.
	if (call->fiber->is_finished()) {
		return call->result;
	}
	if (p_instance != nullptr) {
		// The instance lists the waiting call by object ID so that destroying the instance can
		// abandon the call.
		p_instance->pending_calls.push_back(call->get_instance_id());
	}
	return state;
}

bool GDScriptFunctionState::await(const Variant &p_awaited, Variant &r_value, String &r_error) {
	GDScriptFunctionState *call = running_calls.empty() ? nullptr : running_calls.back();
	Signal signal;
	if (p_awaited.get_type() == Variant::SIGNAL) {
		signal = p_awaited;
	} else if (GDScriptFunctionState *other = Object::cast_to<GDScriptFunctionState>(p_awaited.operator Object *())) {
		if (other->is_valid()) {
			signal = Signal(other, "completed");
		}
	}
	// Waiting needs a running call whose fiber is the one executing now. Otherwise, or for a value
	// with no signal (such as a coroutine state that has already ended), the await yields the
	// value itself.
	if (call == nullptr || GDScriptFiber::current() != call->fiber.get() || signal.is_null()) {
		// Anything but a signal or a waiting call is the await's value at once.
		r_value = p_awaited;
		return true;
	}
	Object *source = signal.get_object();
	Callable resumer(memnew(GDScriptAwaitResumer(call)));
	// One-shot: the engine drops the connection, and with it the resumer's reference to the state,
	// after the first emission.
	if (source == nullptr || source->connect(signal.get_name(), resumer, Object::CONNECT_ONE_SHOT) != OK) {
		r_error = vformat("Error connecting to signal: %s during await.", source == nullptr ? String() : String(signal.get_name()));
		return false;
	}
	call->awaited = signal;
	// Drops this frame's copy, so while the body is suspended the connection holds the only
	// reference to the resumer.
	resumer = Callable();
	GDScriptFiber::suspend();
	// Control returns here either from resume() with a value, or from abandon() or the destructor
	// with abandoned set.
	if (call->abandoned) {
		return false;
	}
	r_value = call->resume_value;
	call->resume_value = Variant();
	return true;
}

bool GDScriptFunctionState::is_current_abandoned() {
	return !running_calls.empty() && running_calls.back()->abandoned;
}

bool GDScriptFunctionState::is_valid(bool) const {
	return fiber && !fiber->is_finished() && !abandoned;
}

void GDScriptFunctionState::run_fiber() {
	// Pushed around the switch so that await() and is_current_abandoned() inside the body see this
	// call as the innermost; nested coroutine calls push above it.
	running_calls.push_back(this);
	fiber->resume();
	running_calls.pop_back();
}

void GDScriptFunctionState::resume(const Variant &p_value) {
	// Ignores a resume of a finished or abandoned call, and one that arrives from inside the
	// running body itself.
	if (!is_valid() || fiber->is_running()) {
		return;
	}
	// Keeps the state alive until after "completed" is emitted, whatever other references drop
	// meanwhile.
	Ref<GDScriptFunctionState> keep(this);
	awaited = Signal();
	resume_value = p_value;
	{
		// Counts the resumed run as a call on the object for exactly the duration of run_fiber.
		const ResumedCall resumed(self_id);
		run_fiber();
	}
	if (fiber->is_finished() && !abandoned) {
		finish();
	}
}

void GDScriptFunctionState::finish() {
	forget_instance();
	emit_signal("completed", result);
}

void GDScriptFunctionState::abandon() {
	if (!is_valid()) {
		return;
	}
	// Keeps this alive through the unwind, because disconnect_awaited may drop the last other
	// reference.
	Ref<GDScriptFunctionState> keep(this);
	abandoned = true;
	forget_instance();
	disconnect_awaited();
	// A running fiber is already on this thread's stack. Only a waiting one is resumed here, so
	// that its await returns false and the body unwinds.
	if (!fiber->is_running()) {
		run_fiber();
	}
}

void GDScriptFunctionState::forget_instance() {
	if (instance == nullptr) {
		return;
	}
	std::vector<uint64_t> &pending = instance->pending_calls;
	pending.erase(std::remove(pending.begin(), pending.end(), get_instance_id()), pending.end());
	instance = nullptr;
}

void GDScriptFunctionState::disconnect_awaited() {
	Object *source = awaited.get_object();
	const StringName name = awaited.get_name();
	// Cleared first. The loop then disconnects each resumer of this call among the signal's
	// connections, matching by resumes() because resumers are told apart only by address.
	awaited = Signal();
	if (source == nullptr) {
		return;
	}
	TypedArray<Dictionary> connections = source->get_signal_connection_list(name);
	for (int64_t i = 0; i < connections.size(); i++) {
		Callable callable = Dictionary(connections[i]).get("callable", Callable());
		auto *resumer = dynamic_cast<GDScriptAwaitResumer *>(callable.get_custom());
		if (resumer != nullptr && resumer->resumes(this)) {
			source->disconnect(name, callable);
		}
	}
}

GDScriptInstanceState::~GDScriptInstanceState() {
	// The object is gone or has another script: the calls that wait in it never go on.
	std::vector<uint64_t> pending;
	// Swapped out first, because each abandon() erases its own ID from pending_calls while this
	// loop walks the list.
	pending.swap(pending_calls);
	for (uint64_t id : pending) {
		// A call freed in the meantime has no object under its ID and is skipped.
		if (auto *call = Object::cast_to<GDScriptFunctionState>(ObjectDB::get_instance(id))) {
			call->abandon();
		}
	}
}

GODOT_STANDIN_REGISTER_TYPES(register_gdscript_function_state, 161) {
	ClassRegistry::register_engine_class<GDScriptFunctionState>();
	ClassRegistry::add_signal("GDScriptFunctionState", MethodInfo("completed", PropertyInfo(Variant::NIL, "result", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NIL_IS_VARIANT)));
	bind_scene_method("GDScriptFunctionState", "is_valid", &GDScriptFunctionState::is_valid, { false });
}

} // namespace godot::internal

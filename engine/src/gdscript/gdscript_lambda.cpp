/*
 * Calls a script lambda through the engine's Callable interface. A call checks that the lambda's
 * object still exists and that the argument count fits. It then runs the function either as a
 * coroutine through GDScriptFunctionState or directly on a new executor, with the captured values
 * in scope. Lambdas hash and compare by address, so each one is a callable distinct from every
 * other.
 */
#include "gdscript/gdscript_lambda.h"

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/object.hpp>

#include "gdscript/gdscript_executor.h"
#include "gdscript/gdscript_function_state.h"
#include "gdscript/gdscript_runtime.h"

#include <functional>

namespace godot::internal {

namespace {

bool same_lambda(const CallableCustom *p_a, const CallableCustom *p_b) {
	return p_a == p_b;
}

bool lambda_less(const CallableCustom *p_a, const CallableCustom *p_b) {
	return std::less<const CallableCustom *>()(p_a, p_b);
}

} // namespace

GDScriptLambda::GDScriptLambda(std::shared_ptr<const GDScriptClass> p_script, std::shared_ptr<const GDScriptFunction> p_function, Object *p_self, Captures p_captures) :
		script(std::move(p_script)), function(std::move(p_function)), has_self(p_self != nullptr), captures(std::move(p_captures)) {
	// Only the ID is kept, so a freed object shows up as a lookup that fails.
	if (p_self != nullptr) {
		self_id = p_self->get_instance_id();
	}
}

uint32_t GDScriptLambda::hash() const {
	return uint32_t(std::hash<const void *>()(this));
}

String GDScriptLambda::get_as_text() const {
	return String(function->name);
}

CallableCustom::CompareEqualFunc GDScriptLambda::get_compare_equal_func() const {
	return same_lambda;
}

CallableCustom::CompareLessFunc GDScriptLambda::get_compare_less_func() const {
	return lambda_less;
}

bool GDScriptLambda::is_valid() const {
	return !has_self || ObjectDB::get_instance(uint64_t(self_id)) != nullptr;
}

ObjectID GDScriptLambda::get_object() const {
	return self_id;
}

void GDScriptLambda::call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, GDExtensionCallError &r_call_error) const {
	r_return_value = Variant();
	Object *self = has_self ? ObjectDB::get_instance(uint64_t(self_id)) : nullptr;
	if (has_self && self == nullptr) {
		r_call_error.error = GDEXTENSION_CALL_ERROR_INSTANCE_IS_NULL;
		return;
	}
	// Parameters without a default count as required. For (a, b = 1) required is 1, so 0 arguments
	// fail with expected 1, and 3 arguments fail with expected 2.
	int required = 0;
	for (const GDScriptParameter &parameter : function->parameters) {
		required += parameter.default_value ? 0 : 1;
	}
	if (p_argcount < required || p_argcount > int(function->parameters.size())) {
		r_call_error.error = p_argcount < required ? GDEXTENSION_CALL_ERROR_TOO_FEW_ARGUMENTS : GDEXTENSION_CALL_ERROR_TOO_MANY_ARGUMENTS;
		r_call_error.expected = p_argcount < required ? required : int32_t(function->parameters.size());
		return;
	}
	r_call_error.error = GDEXTENSION_CALL_OK;
	GDScriptInstanceState *state = self != nullptr ? GDScriptRuntime::get_instance(self) : nullptr;
	// A coroutine gets its own state and fiber; the result is either its value or that waiting
	// state.
	if (function->is_coroutine) {
		r_return_value = GDScriptFunctionState::call(self, state, script, *function, p_arguments, p_argcount, &captures);
		return;
	}
	GDScriptExecutor executor(self, *script, state);
	r_return_value = executor.run_lambda(*function, captures, p_arguments, p_argcount);
	if (executor.has_error()) {
		// A runtime error is printed and the call returns null, while the engine still sees a
		// successful call.
		GDScriptRuntime::print_script_error(executor.get_error(), String(function->name), script->path, executor.get_error_line());
		r_return_value = Variant();
	}
}

} // namespace godot::internal

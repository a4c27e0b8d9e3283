/*
 * Compiles GDScript sources into shared, read-only class descriptions and runs them inside
 * objects. compile parses, analyzes and evaluates constants once per source. get_instance keeps a
 * per-object state in the object's script_instance slot; on first creation it adds the script's
 * signals, initializes variables and runs _init. call checks the argument count, limits nesting
 * depth per thread and hands the function to an executor or, for coroutines, to
 * GDScriptFunctionState. install routes the class registry's call and has_method hooks to call and
 * has_function, which is how objects reach this code.
 */
#include "gdscript/gdscript_runtime.h"

#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/classes/script.hpp>

#include "core/class_registry.h"
#include "core/object_data.h"
#include "core/print.h"
#include "gdscript/gdscript_analyzer.h"
#include "gdscript/gdscript_executor.h"
#include "gdscript/gdscript_function_state.h"
#include "gdscript/gdscript_parser.h"

namespace godot::internal {

namespace {

const int MAX_CALL_DEPTH = 1024;
thread_local int call_depth = 0;

// The object's script when it is a GDScript, or null.
Script *gdscript_of(const Object *p_object) {
	Object *script = p_object->get_script().operator Object *();
	return script != nullptr && script->is_class("GDScript") ? static_cast<Script *>(script) : nullptr;
}

// Inside the editor only tool scripts run; elsewhere every script does.
bool runs_here(const GDScriptClass &p_script) {
	return p_script.tool || !Engine::get_singleton()->is_editor_hint();
}

// Gives each variable that the state lacks its initial value, in declaration order.
void initialize(Object *p_object, GDScriptInstanceState &r_state) {
	const GDScriptClass &script = *r_state.script;
	for (const GDScriptMember &member : script.members) {
		// Variables already in the state keep their values, so when an object moves to a
		// recompiled class only newly declared variables are set.
		if (r_state.members.count(member.name)) {
			continue;
		}
		// Starting from the type's default means the variable always gets a value. When the
		// initializer fails to evaluate, or its result does not convert, the error is reported
		// under @implicit_new and the default stays.
		Variant value = GDScriptExecutor::default_value(member.type_name);
		GDScriptExecutor executor(p_object, script, &r_state);
		Variant initial;
		if (member.initializer && executor.evaluate(*member.initializer, initial)) {
			if (GDScriptExecutor::convert_to_declared(member.type_name, initial)) {
				value = initial;
			} else {
				GDScriptRuntime::print_script_error(vformat("Trying to assign value of type '%s' to a variable of type '%s'.", Variant::get_type_name(initial.get_type()), member.type_name), "@implicit_new", script.path, member.line);
			}
		} else if (member.initializer) {
			GDScriptRuntime::print_script_error(executor.get_error(), "@implicit_new", script.path, executor.get_error_line());
		}
		r_state.members[member.name] = value;
	}
}

} // namespace

// Stops at the first failing stage. A null parse result reports the parser's error; otherwise the
// analyzer's is reported. Constants are then evaluated with no object and no instance state, and
// the first failing constant aborts with its own line. On failure r_error and r_error_line are set
// and null is returned.
std::shared_ptr<const GDScriptClass> GDScriptRuntime::compile(const String &p_source, const String &p_path, int &r_error_line, String &r_error) {
	GDScriptParser parser;
	std::unique_ptr<GDScriptClass> script = parser.parse(p_source);
	GDScriptAnalyzer analyzer;
	if (!script || !analyzer.analyze(*script)) {
		r_error = script ? analyzer.get_error() : parser.get_error();
		r_error_line = script ? analyzer.get_error_line() : parser.get_error_line();
		print_script_error(String("Parse Error: ") + r_error, "GDScript::reload", p_path, r_error_line);
		return nullptr;
	}
	script->path = p_path;
	for (auto &constant : script->constant_exprs) {
		GDScriptExecutor executor(nullptr, *script, nullptr);
		Variant value;
		if (!executor.evaluate(*constant.second, value)) {
			r_error = executor.get_error();
			r_error_line = constant.second->line;
			print_script_error(String("Parse Error: ") + r_error, "GDScript::reload", p_path, r_error_line);
			return nullptr;
		}
		script->constants[constant.first] = value;
	}
	return std::shared_ptr<const GDScriptClass>(std::move(script));
}

GDScriptInstanceState *GDScriptRuntime::get_instance(Object *p_object) {
	Script *script = p_object == nullptr ? nullptr : gdscript_of(p_object);
	if (script == nullptr) {
		return nullptr;
	}
	std::shared_ptr<const GDScriptClass> compiled = script->_get_compiled();
	if (!compiled || !runs_here(*compiled)) {
		return nullptr;
	}
	std::shared_ptr<void> &slot = p_object->_data().script_instance;
	auto state = std::static_pointer_cast<GDScriptInstanceState>(slot);
	// The same compiled class as before needs no refresh. A different one, after a recompile or a
	// new script, keeps the old state and its values and is refreshed below.
	if (state && state->script == compiled) {
		return state.get();
	}
	bool fresh = !state;
	if (fresh) {
		state = std::make_shared<GDScriptInstanceState>();
		// The state goes into the slot before variables are initialized and _init runs. Calls from
		// initializers or _init that reach get_instance therefore find this state instead of
		// creating another.
		slot = state;
	}
	state->script = compiled;
	// The script's own signals, as the object then has them.
	for (const StringName &signal : compiled->signals) {
		if (!p_object->has_signal(signal)) {
			p_object->add_user_signal(signal);
		}
	}
	initialize(p_object, *state);
	// _init runs only for a new state, not when an existing state switches to another compiled
	// class. Its result and call error are dropped.
	if (fresh && compiled->find_function("_init") != nullptr) {
		Variant ignored;
		GDExtensionCallError error;
		call(p_object, "_init", nullptr, 0, ignored, error);
	}
	return state.get();
}

bool GDScriptRuntime::has_function(const Object *p_object, const StringName &p_method) {
	Script *script = gdscript_of(p_object);
	if (script == nullptr) {
		return false;
	}
	std::shared_ptr<const GDScriptClass> compiled = script->_get_compiled();
	return compiled && runs_here(*compiled) && compiled->find_function(p_method) != nullptr;
}

bool GDScriptRuntime::call(Object *p_object, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, GDExtensionCallError &r_error) {
	if (!has_function(p_object, p_method)) {
		return false;
	}
	GDScriptInstanceState *state = get_instance(p_object);
	if (state == nullptr) {
		return false;
	}
	std::shared_ptr<const GDScriptClass> script = state->script;
	const GDScriptFunction *function = script->find_function(p_method);
	r_ret = Variant();
	// Counts the parameters without defaults. Example: func f(a, b = 1) gives required 1, so 0
	// arguments reports TOO_FEW with expected 1, and 3 arguments reports TOO_MANY with expected 2.
	int required = 0;
	for (const GDScriptParameter &parameter : function->parameters) {
		required += parameter.default_value ? 0 : 1;
	}
	if (p_argcount < required || p_argcount > int(function->parameters.size())) {
		r_error.error = p_argcount < required ? GDEXTENSION_CALL_ERROR_TOO_FEW_ARGUMENTS : GDEXTENSION_CALL_ERROR_TOO_MANY_ARGUMENTS;
		r_error.expected = p_argcount < required ? required : int32_t(function->parameters.size());
		return true;
	}
	r_error.error = GDEXTENSION_CALL_OK;
	// Past the limit the call is refused with a printed error, while r_error stays OK and r_ret
	// stays nil.
	if (call_depth >= MAX_CALL_DEPTH) {
		print_script_error(vformat("Stack overflow (stack size: %d). Check for infinite recursion in your script.", int64_t(MAX_CALL_DEPTH)), String(p_method), script->path, function->line);
		return true;
	}
	call_depth++;
	// The result of GDScriptFunctionState::call is returned as is. The depth counter covers only
	// the part of the call that runs before it returns.
	if (function->is_coroutine) {
		r_ret = GDScriptFunctionState::call(p_object, state, script, *function, p_args, p_argcount, nullptr);
		call_depth--;
		return true;
	}
	GDScriptExecutor executor(p_object, *script, state);
	r_ret = executor.run_function(*function, p_args, p_argcount);
	call_depth--;
	if (executor.has_error()) {
		print_script_error(executor.get_error(), String(p_method), script->path, executor.get_error_line());
		r_ret = Variant();
	}
	return true;
}

void GDScriptRuntime::print_script_error(const String &p_message, const String &p_function, const String &p_path, int p_line) {
	print_script_error_report(p_function, p_path, p_line, p_message);
}

void GDScriptRuntime::install() {
	ScriptCallHooks hooks;
	hooks.call = [](Object *p_object, const StringName &p_method, const Variant **p_args, int p_argcount, Variant &r_ret, GDExtensionCallError &r_error) {
		return GDScriptRuntime::call(p_object, p_method, p_args, p_argcount, r_ret, r_error);
	};
	hooks.has_method = [](const Object *p_object, const StringName &p_method) {
		return GDScriptRuntime::has_function(p_object, p_method);
	};
	ClassRegistry::set_script_call_hooks(hooks);
}

} // namespace godot::internal

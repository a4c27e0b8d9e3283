/*
 * Compiles GDScript given by the caller as a tool script, runs its run() once on a temporary Node
 * under the editor plugin, and answers through a completion callable. execute_async calls
 * start_run and answers at once unless run() returned a coroutine state. In that case wait_for_run
 * records the run in waiting_runs by the runner's instance id and listens for the state's
 * completed signal. check_waiting_runs, hooked to every process frame through frame_check, answers
 * runs whose node is gone or whose time is up. finish_waiting_run answers and removes each waiting
 * run and drops the frame hook once none remain.
 */
#include "tools/quorl_tool_execute_editor_script.h"

#include "editor/quorl_mcp_editor_plugin.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/script.hpp>
#include <godot_cpp/classes/time.hpp>
#include <godot_cpp/core/memory.hpp>
#include <godot_cpp/core/object.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {

namespace {

// The contract: the code begins with the opening, is compiled after the preamble as a tool script on a
// plain Node, and the entry method's return value is the answer.
const char *OPENING = "func run()";
const char *PREAMBLE = "@tool\nextends Node\n\n";
const char *ENTRY_METHOD = "run";
const char *RUNNER_NAME = "QUORLEditorScriptRunner";

const char *TOOL_DESCRIPTION = "Runs GDScript inside the editor and answers with the text of the value that its run() function "
							   "returns (str() of it; <null> when it returns nothing). The code must begin with \"func run()\" "
							   "(for example \"func run():\\n\\tvar root = EditorInterface.get_edited_scene_root()\\n\\treturn "
							   "root.get_child_count()\"); it may define more functions, variables and constants after run(). It is "
							   "compiled after \"@tool\" and \"extends Node\" lines, runs once on a temporary Node under the editor "
							   "plugin (so get_tree(), get_node() and self work), and may use the editor's singletons "
							   "(EditorInterface, ProjectSettings, ResourceLoader, FileAccess, ...). Indent with tabs or spaces, the same way throughout. "
							   "run() may await (for example \"await get_tree().process_frame\"): the answer then comes when run() returns, "
							   "and a run() still waiting after %d seconds is stopped there with an error. Changes it makes "
							   "are not saved unless the code saves them. An error while it runs stops it: the answer is then "
							   "<null>, and the editor's Output panel shows the error.";
const char *CODE_DESCRIPTION = "GDScript beginning with \"func run()\" at the very start (no blank line or space before it).";
const char *NO_OPENING_TEXT = "The code must begin with \"func run()\" (at its very first character) and define run() there; nothing was run.";
const char *COMPILE_ERROR_TEXT = "The code does not compile (the editor's Output panel shows the line and the reason); nothing was "
								 "run: %s(%d)";
const char *NO_PLUGIN_TEXT = "The editor plugin is not available, so there is nowhere to run the code; nothing was run.";
const char *RESULT_TEXT = "Result: %s";
const char *RUNNER_FREED_TEXT = "Result: %s\nThe code freed the temporary node it ran on; the editor went on without it.";
const char *AWAIT_TIMEOUT_TEXT = "run() did not return within %d seconds: it still waited at an await. It was stopped there; the "
								 "rest of it did not run (changes it made before are kept).";
const char *RUNNER_FREED_WHILE_WAITING_TEXT = "The temporary node that run() ran on was freed while run() waited at an await, so "
											  "the rest of run() did not run (changes it made before are kept).";
// The class of what a call of a coroutine returns while the coroutine waits.
const char *COROUTINE_STATE_CLASS = "GDScriptFunctionState";
const char *COMPLETED_SIGNAL = "completed";
const char *PROCESS_FRAME_SIGNAL = "process_frame";

Ref<QUORLToolCallResult> make_compile_error(Error p_error) {
	// The answer carries both the error's name and its numeric value.
	return make_error_result(vformat(COMPILE_ERROR_TEXT, UtilityFunctions::error_string(p_error), int64_t(p_error)));
}

} // namespace

String QUORLToolExecuteEditorScript::get_name() const {
	return TOOL_NAME;
}

String QUORLToolExecuteEditorScript::get_description() const {
	return vformat(TOOL_DESCRIPTION, int64_t(AWAIT_LIMIT_SECONDS));
}

TypedArray<QUORLToolParameter> QUORLToolExecuteEditorScript::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(CODE)->set_required()->set_description(CODE_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolExecuteEditorScript::start_run(const String &p_code, uint64_t &r_runner_id, Variant &r_value) {
	// The check is on the very first characters, so a leading blank line or space is refused.
	if (!p_code.begins_with(OPENING)) {
		return make_error_result(NO_OPENING_TEXT);
	}
	const Ref<Script> script = ClassDBSingleton::get_singleton()->instantiate("GDScript");
	if (script.is_null()) {
		return make_compile_error(ERR_UNAVAILABLE);
	}
	script->set_source_code(String(PREAMBLE) + p_code);
	// reload compiles the script with the preamble in front, so the caller's run() becomes a
	// method of a Node script. A compile error returns before any node exists.
	const Error error = script->reload(false);
	if (error != OK) {
		return make_compile_error(error);
	}
	// The plugin is checked after compiling, so broken code is reported even without it, and no
	// refusal above leaves a node to free.
	if (editor_plugin == nullptr) {
		return make_error_result(NO_PLUGIN_TEXT);
	}
	Object *created = ClassDBSingleton::get_singleton()->instantiate("Node");
	Node *runner = Object::cast_to<Node>(created);
	runner->set_name(RUNNER_NAME);
	runner->set_script(script);
	// Adding the runner under the plugin puts it in the editor's scene tree before run() is
	// called, which is what lets get_tree() and get_node() work in the code.
	editor_plugin->add_child(runner, false, Node::INTERNAL_MODE_DISABLED);
	// The code may free its own runner: it is looked up again by its id before anything touches it.
	r_runner_id = runner->get_instance_id();
	r_value = runner->call(ENTRY_METHOD);
	return Ref<QUORLToolCallResult>();
}

void QUORLToolExecuteEditorScript::execute_async(const Dictionary &p_arguments, const Callable &p_completion) {
	const String code = p_arguments[CODE];
	uint64_t runner_id = 0;
	Variant value;
	const Ref<QUORLToolCallResult> refused = start_run(code, runner_id, value);
	if (refused.is_valid()) {
		p_completion.call(refused);
		return;
	}
	// A null lookup means run() freed its own node. The value is then reported at once, with no
	// waiting even if it is a coroutine state.
	Node *remaining = Object::cast_to<Node>(ObjectDB::get_instance(runner_id));
	if (remaining == nullptr) {
		p_completion.call(make_success_result(vformat(RUNNER_FREED_TEXT, value.stringify())));
		return;
	}
	// A run() that awaits returns the state of its call at its first await: the answer waits for its end.
	Object *state = value;
	if (state != nullptr && state->is_class(COROUTINE_STATE_CLASS)) {
		wait_for_run(int64_t(runner_id), state, p_completion);
		return;
	}
	// A run that did not await is finished, so its node is queued for freeing before the answer
	// goes out.
	remaining->queue_free();
	p_completion.call(make_success_result(vformat(RESULT_TEXT, value.stringify())));
}

void QUORLToolExecuteEditorScript::wait_for_run(int64_t p_runner_id, Object *p_state, const Callable &p_completion) {
	waiting_runs[p_runner_id] = WaitingRun{ p_completion, Time::get_singleton()->get_ticks_msec() };
	// The runner id is bound after the signal's own argument, the value run() returns, matching
	// on_run_completed's parameter order. The one-shot flag drops the connection after the single
	// completion.
	p_state->connect(COMPLETED_SIGNAL, callable_mp(this, &QUORLToolExecuteEditorScript::on_run_completed).bind(p_runner_id), CONNECT_ONE_SHOT);
	// Only the first waiting run connects the frame check, and later ones share it.
	if (frame_check.is_null()) {
		frame_check = callable_mp(this, &QUORLToolExecuteEditorScript::check_waiting_runs);
		editor_plugin->get_tree()->connect(PROCESS_FRAME_SIGNAL, frame_check);
	}
}

void QUORLToolExecuteEditorScript::on_run_completed(const Variant &p_value, int64_t p_runner_id) {
	// A run already answered by check_waiting_runs is no longer in the map, so a late completion
	// does not answer it twice.
	if (waiting_runs.count(p_runner_id) == 0) {
		return;
	}
	// The call is still unwinding on the node: it goes at the end of the frame.
	if (Node *runner = Object::cast_to<Node>(ObjectDB::get_instance(uint64_t(p_runner_id)))) {
		runner->queue_free();
	}
	finish_waiting_run(p_runner_id, make_success_result(vformat(RESULT_TEXT, p_value.stringify())));
}

void QUORLToolExecuteEditorScript::check_waiting_runs() {
	// Example: a run recorded at 5000 ms is stopped once now reaches 35000 ms, since 35000 - 5000
	// equals 30 * 1000.
	const uint64_t now = Time::get_singleton()->get_ticks_msec();
	// Ended runs are collected first and answered after the loop, because finish_waiting_run
	// erases from waiting_runs, which would invalidate the loop's iteration.
	std::map<int64_t, Ref<QUORLToolCallResult>> ended;
	for (const auto &entry : waiting_runs) {
		Node *runner = Object::cast_to<Node>(ObjectDB::get_instance(uint64_t(entry.first)));
		if (runner == nullptr) {
			ended[entry.first] = make_error_result(RUNNER_FREED_WHILE_WAITING_TEXT);
		} else if (now - entry.second.started_msec >= AWAIT_LIMIT_SECONDS * 1000) {
			// Freeing the node drops the waiting call with it: nothing more of run() can run after this answer.
			if (Node *parent = runner->get_parent()) {
				parent->remove_child(runner);
			}
			memdelete(runner);
			ended[entry.first] = make_error_result(vformat(AWAIT_TIMEOUT_TEXT, int64_t(AWAIT_LIMIT_SECONDS)));
		}
	}
	for (const auto &entry : ended) {
		finish_waiting_run(entry.first, entry.second);
	}
}

void QUORLToolExecuteEditorScript::finish_waiting_run(int64_t p_runner_id, const Ref<QUORLToolCallResult> &p_result) {
	// The completion is copied before its entry is erased and called last, so the map and the
	// frame hook are already up to date when it runs.
	const Callable completion = waiting_runs[p_runner_id].completion;
	waiting_runs.erase(p_runner_id);
	if (waiting_runs.empty() && !frame_check.is_null()) {
		// The tree is reached only through a plugin still inside it, so the disconnect is skipped
		// once the plugin has left. frame_check is cleared either way, so the next wait connects
		// again.
		SceneTree *tree = editor_plugin != nullptr && editor_plugin->is_inside_tree() ? editor_plugin->get_tree() : nullptr;
		if (tree != nullptr && tree->is_connected(PROCESS_FRAME_SIGNAL, frame_check)) {
			tree->disconnect(PROCESS_FRAME_SIGNAL, frame_check);
		}
		frame_check = Callable();
	}
	completion.call(p_result);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolExecuteEditorScript)

} // namespace godot

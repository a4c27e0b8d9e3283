#include "tools/quorl_tool_execute_editor_script.h"

#include "editor/quorl_mcp_editor_plugin.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/script.hpp>
#include <godot_cpp/core/object.hpp>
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
							   "(EditorInterface, ProjectSettings, ResourceLoader, FileAccess, ...). Indent with tabs or spaces, the same way throughout. Changes it makes "
							   "are not saved unless the code saves them. An error while it runs stops it: the answer is then "
							   "<null>, and the editor's Output panel shows the error.";
const char *CODE_DESCRIPTION = "GDScript beginning with \"func run()\" at the very start (no blank line or space before it).";
const char *NO_OPENING_TEXT = "The code must begin with \"func run()\" (at its very first character) and define run() there; nothing was run.";
const char *COMPILE_ERROR_TEXT = "The code does not compile (the editor's Output panel shows the line and the reason); nothing was "
								 "run: %s(%d)";
const char *NO_PLUGIN_TEXT = "The editor plugin is not available, so there is nowhere to run the code; nothing was run.";
const char *RESULT_TEXT = "Result: %s";
const char *RUNNER_FREED_TEXT = "Result: %s\nThe code freed the temporary node it ran on; the editor went on without it.";

Ref<QUORLToolCallResult> make_compile_error(Error p_error) {
	return make_error_result(vformat(COMPILE_ERROR_TEXT, UtilityFunctions::error_string(p_error), int64_t(p_error)));
}

} // namespace

String QUORLToolExecuteEditorScript::get_name() const {
	return TOOL_NAME;
}

String QUORLToolExecuteEditorScript::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolExecuteEditorScript::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(CODE)->set_required()->set_description(CODE_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolExecuteEditorScript::execute(const Dictionary &p_arguments) {
	const String code = p_arguments[CODE];
	if (!code.begins_with(OPENING)) {
		return make_error_result(NO_OPENING_TEXT);
	}
	const Ref<Script> script = ClassDBSingleton::get_singleton()->instantiate("GDScript");
	if (script.is_null()) {
		return make_compile_error(ERR_UNAVAILABLE);
	}
	script->set_source_code(String(PREAMBLE) + code);
	const Error error = script->reload(false);
	if (error != OK) {
		return make_compile_error(error);
	}
	if (editor_plugin == nullptr) {
		return make_error_result(NO_PLUGIN_TEXT);
	}
	Object *created = ClassDBSingleton::get_singleton()->instantiate("Node");
	Node *runner = Object::cast_to<Node>(created);
	runner->set_name(RUNNER_NAME);
	runner->set_script(script);
	editor_plugin->add_child(runner, false, Node::INTERNAL_MODE_DISABLED);
	// The code may free its own runner: it is looked up again by its id before anything touches it.
	const uint64_t runner_id = runner->get_instance_id();
	const Variant value = runner->call(ENTRY_METHOD);
	Node *remaining = Object::cast_to<Node>(ObjectDB::get_instance(runner_id));
	if (remaining == nullptr) {
		return make_success_result(vformat(RUNNER_FREED_TEXT, value.stringify()));
	}
	remaining->queue_free();
	return make_success_result(vformat(RESULT_TEXT, value.stringify()));
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolExecuteEditorScript)

} // namespace godot

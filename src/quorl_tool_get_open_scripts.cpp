/*
 * Lists every script open in the script editor, in the order get_open_scripts returns them. Each
 * script becomes a block with its path and its source inside a code fence.
 */
#include "quorl_tool_get_open_scripts.h"

#include "quorl_tool_helpers.h"

#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/script.hpp>
#include <godot_cpp/classes/script_editor.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Lists the scripts open in the editor's script editor, in its order, with each one's path and "
							   "current source code (which may hold edits not yet saved to the file).";
const char *NO_SCRIPT_EDITOR_TEXT = "The editor has no script editor, so no script is open.";
const char *NO_OPEN_SCRIPT_TEXT = "No script is open in the script editor.";
const char *ENTRY_HEADING = "=== Script ===\n";
const char *PATH_LEAD = "Path: ";
const char *PATH_CLOSE = "\n";
const char *SOURCE_LEAD = "```gdscript\n";
const char *SOURCE_CLOSE = "\n```\n\n";

} // namespace

String QUORLToolGetOpenScripts::get_name() const {
	return TOOL_NAME;
}

String QUORLToolGetOpenScripts::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolGetOpenScripts::get_parameters() const {
	return TypedArray<QUORLToolParameter>();
}

// The arguments are ignored, since the tool has no parameters.
Ref<QUORLToolCallResult> QUORLToolGetOpenScripts::execute(const Dictionary &p_arguments) {
	ScriptEditor *script_editor = EditorInterface::get_singleton()->get_script_editor();
	if (script_editor == nullptr) {
		// Having no script editor and having no open script are both reported as successes
		// carrying an explanatory text, not as errors.
		return make_success_result(NO_SCRIPT_EDITOR_TEXT, QUORLToolCallResult::KIND_TEXT);
	}
	const TypedArray<Script> scripts = script_editor->get_open_scripts();
	if (scripts.is_empty()) {
		return make_success_result(NO_OPEN_SCRIPT_TEXT, QUORLToolCallResult::KIND_TEXT);
	}
	String text;
	for (int64_t i = 0; i < scripts.size(); i++) {
		const Ref<Script> script = scripts[i];
		// Null entries in the list are skipped without a note.
		if (script.is_null()) {
			continue;
		}
		text += String(ENTRY_HEADING) + String(PATH_LEAD) + script->get_path() + String(PATH_CLOSE);
		// The fence is labelled gdscript for every script, whatever its language, and each block
		// ends with a blank line.
		text += String(SOURCE_LEAD) + script->get_source_code() + String(SOURCE_CLOSE);
	}
	return make_success_result(text, QUORLToolCallResult::KIND_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolGetOpenScripts)

} // namespace godot

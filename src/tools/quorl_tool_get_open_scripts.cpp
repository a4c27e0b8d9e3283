/*
 * Lists each script open in the script editor as a path followed by its editor text in a GDScript
 * code block, in the order that QUORLOpenScripts::read gives them. A missing script editor or an
 * empty list is answered as a success with a sentence explaining that no script is shown, not as
 * an error.
 */
#include "tools/quorl_tool_get_open_scripts.h"

#include "tool_support/quorl_open_scripts.h"

#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/script_editor.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Lists the scripts open in the editor's script editor, in its order, with each one's path and "
							   "text in the script editor (which may hold edits not yet saved to the file).";
// Both this text and the next are returned as success results.
const char *NO_SCRIPT_EDITOR_TEXT = "The editor has no script editor, so no script is open.";
const char *NO_OPEN_SCRIPT_TEXT = "No script is open in the script editor.";
// One open script: its path, then its source as a GDScript code block.
const char *SCRIPT_ENTRY = "=== Script ===\nPath: %s\n```gdscript\n%s\n```\n\n";

} // namespace

String QUORLToolGetOpenScripts::get_name() const {
	return TOOL_NAME;
}

String QUORLToolGetOpenScripts::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolGetOpenScripts::get_parameters() const {
	// No parameters; execute ignores its arguments.
	return TypedArray<QUORLToolParameter>();
}

Ref<QUORLToolCallResult> QUORLToolGetOpenScripts::execute(const Dictionary &) {
	ScriptEditor *script_editor = EditorInterface::get_singleton()->get_script_editor();
	if (script_editor == nullptr) {
		return make_success_result(NO_SCRIPT_EDITOR_TEXT);
	}
	// Read only after the script editor is known to exist.
	const QUORLOpenScripts open = QUORLOpenScripts::read();
	if (open.size() == 0) {
		return make_success_result(NO_OPEN_SCRIPT_TEXT);
	}
	String text;
	for (int64_t i = 0; i < open.size(); i++) {
		// Index i runs from 0 to size - 1. Each entry ends with a blank line, so entries are
		// separated.
		text += vformat(SCRIPT_ENTRY, open.get_script(i)->get_path(), open.get_text(i));
	}
	return make_success_result(text);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolGetOpenScripts)

} // namespace godot

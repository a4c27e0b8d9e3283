#include "tool_support/quorl_open_scripts.h"

#include <godot_cpp/classes/code_edit.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/script_editor.hpp>
#include <godot_cpp/classes/script_editor_base.hpp>

namespace godot {

namespace {

// The class of the script editor's editors for scripts; other files (plain text, JSON) have editors of another class.
const char *SCRIPT_TEXT_EDITOR_CLASS = "ScriptTextEditor";

ScriptEditor *get_script_editor() {
	EditorInterface *editor_interface = EditorInterface::get_singleton();
	return editor_interface != nullptr ? editor_interface->get_script_editor() : nullptr;
}

} // namespace

QUORLOpenScripts QUORLOpenScripts::read() {
	QUORLOpenScripts open;
	ScriptEditor *script_editor = get_script_editor();
	if (script_editor == nullptr) {
		return open;
	}
	// The open scripts and the script editors are both in tab order: the n-th script is edited by the n-th editor.
	const TypedArray<Script> open_scripts = script_editor->get_open_scripts();
	const TypedArray<ScriptEditorBase> editors = script_editor->get_open_script_editors();
	std::vector<CodeEdit *> code_edits;
	for (int64_t i = 0; i < editors.size(); i++) {
		ScriptEditorBase *editor = Object::cast_to<ScriptEditorBase>(editors[i]);
		if (editor != nullptr && editor->is_class(SCRIPT_TEXT_EDITOR_CLASS)) {
			code_edits.push_back(Object::cast_to<CodeEdit>(editor->get_base_editor()));
		}
	}
	const bool paired = int64_t(code_edits.size()) == open_scripts.size();
	for (int64_t i = 0; i < open_scripts.size(); i++) {
		const Ref<Script> script = open_scripts[i];
		if (script.is_valid()) {
			open.scripts.push_back({ script, paired ? code_edits[size_t(i)] : nullptr });
		}
	}
	return open;
}

bool QUORLOpenScripts::open_as_current(const Ref<Script> &p_script) {
	ScriptEditor *script_editor = get_script_editor();
	if (script_editor == nullptr || p_script.is_null()) {
		return false;
	}
	// A script that the editor opens without the keyboard focus becomes current only when no other script is open;
	// going to an open script's tab makes it current.
	for (int attempt = 0; attempt < 2; attempt++) {
		EditorInterface::get_singleton()->edit_script(p_script, -1, 0, false);
		const Ref<Script> current = script_editor->get_current_script();
		if (current.is_valid() && current->get_path() == p_script->get_path()) {
			return true;
		}
	}
	return false;
}

Ref<Script> QUORLOpenScripts::get_script(int64_t p_index) const {
	return scripts[size_t(p_index)].script;
}

int64_t QUORLOpenScripts::find(const String &p_path) const {
	for (size_t i = 0; i < scripts.size(); i++) {
		if (scripts[i].script->get_path() == p_path) {
			return int64_t(i);
		}
	}
	return -1;
}

String QUORLOpenScripts::get_text(int64_t p_index) const {
	const OpenScript &open = scripts[size_t(p_index)];
	return open.code_edit != nullptr ? open.code_edit->get_text() : open.script->get_source_code();
}

bool QUORLOpenScripts::has_unsaved_edits(int64_t p_index) const {
	const CodeEdit *code_edit = scripts[size_t(p_index)].code_edit;
	return code_edit != nullptr && code_edit->get_version() != code_edit->get_saved_version();
}

PackedStringArray QUORLOpenScripts::get_unsaved_paths() const {
	PackedStringArray paths;
	for (size_t i = 0; i < scripts.size(); i++) {
		if (has_unsaved_edits(int64_t(i))) {
			paths.push_back(scripts[i].script->get_path());
		}
	}
	return paths;
}

} // namespace godot

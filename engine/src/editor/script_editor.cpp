/*
 * Implements the script editor on top of a ScriptEditorData that the ScriptEditor owns, holding
 * the open scripts, their ScriptTextEditor tabs and the current index.
 * EditorInterface::edit_script routes into _edit. When the script is not yet open, _edit creates a
 * tab, loads the source as the saved version, shows its first parse error and re-sorts the tabs by
 * file name. It then selects the tab and places the caret. _save_unsaved_scripts writes edited
 * text back to each script and its file. The getters read the same data, and the bind and register
 * functions expose them and the signals to the class registry.
 */
#include <godot_cpp/classes/script_editor.hpp>

#include <godot_cpp/classes/code_edit.hpp>
#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/h_split_container.hpp>
#include <godot_cpp/classes/line_edit.hpp>
#include <godot_cpp/classes/resource_saver.hpp>
#include <godot_cpp/classes/script.hpp>
#include <godot_cpp/classes/script_editor_base.hpp>
#include <godot_cpp/classes/tab_container.hpp>
#include <godot_cpp/classes/v_box_container.hpp>
#include <godot_cpp/classes/v_split_container.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include <algorithm>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "core/method_bind.h"
#include "editor/script_editor_data.h"
#include "editor/script_text_editor.h"
#include "gdscript/gdscript_analyzer.h"
#include "gdscript/gdscript_parser.h"

namespace godot {

ScriptEditorBase::ScriptEditorBase() {}
ScriptEditorBase::~ScriptEditorBase() {}

Control *ScriptEditorBase::get_base_editor() const {
	return _base_editor;
}

namespace {

// Returns the child with its own type, so that it can be configured right after being added.
template <class T>
T *add(Node *p_parent, T *p_child) {
	p_parent->add_child(p_child);
	return p_child;
}

// Shows the first parse error of a GDScript source in its editor, as the editor's validation does.
void show_parse_error(internal::ScriptTextEditor *p_editor, const Ref<Script> &p_script) {
	// Clearing first ensures that an error shown earlier does not remain once the source parses,
	// or when the script is not GDScript.
	p_editor->clear_errors();
	if (!p_script->is_class("GDScript")) {
		return;
	}
	internal::GDScriptParser parser;
	std::unique_ptr<internal::GDScriptClass> parsed = parser.parse(p_script->get_source_code());
	internal::GDScriptAnalyzer analyzer;
	// A parse failure is reported in preference to anything else, and the analyzer runs only on a
	// tree that parsed. The column is always given as 1.
	if (!parsed) {
		p_editor->set_error(parser.get_error_line(), 1, parser.get_error());
	} else if (!analyzer.analyze(*parsed)) {
		p_editor->set_error(analyzer.get_error_line(), 1, analyzer.get_error());
	}
}

} // namespace

ScriptEditor::ScriptEditor() {
	// Owned through a raw pointer and deleted in the destructor.
	_sed = new internal::ScriptEditorData();
	_build_tree();
}

// The script list on the left and the tabs of the open scripts' editors on the right.
void ScriptEditor::_build_tree() {
	VBoxContainer *main = add(this, memnew(VBoxContainer));
	HSplitContainer *split = add(main, memnew(HSplitContainer));
	split->set_v_size_flags(SIZE_EXPAND_FILL);
	VSplitContainer *lists = add(split, memnew(VSplitContainer));
	VBoxContainer *scripts = add(lists, memnew(VBoxContainer));
	LineEdit *filter = add(scripts, memnew(LineEdit));
	filter->set_placeholder("Filter Scripts");
	VBoxContainer *editors = add(split, memnew(VBoxContainer));
	editors->set_h_size_flags(SIZE_EXPAND_FILL);
	// Kept in the data so that _edit and _sort_open_scripts can add and reorder the editor tabs.
	_sed->tabs = add(editors, memnew(TabContainer));
	_sed->tabs->set_v_size_flags(SIZE_EXPAND_FILL);
}

int ScriptEditor::_find_open(const Ref<Script> &p_script) const {
	for (size_t i = 0; i < _sed->open.size(); i++) {
		const Ref<Script> &open = _sed->open[i].script;
		// Matches either the same object or a different Script with the same non-empty path, so
		// two loads of one file share a tab. A script with no path matches only itself.
		if (open == p_script || (!p_script->get_path().is_empty() && open->get_path() == p_script->get_path())) {
			return int(i);
		}
	}
	return -1;
}

// Opening a script sorts the tabs by file name, letter case aside; equal names keep their order.
void ScriptEditor::_sort_open_scripts() {
	// The current script is captured before sorting, because sorting moves indices. For example,
	// with [b.gd] and current 0, adding a.gd sorts to [a.gd, b.gd] and current becomes 1.
	Ref<Script> current = _sed->current >= 0 ? _sed->open[size_t(_sed->current)].script : Ref<Script>();
	std::stable_sort(_sed->open.begin(), _sed->open.end(), [](const internal::ScriptEditorData::OpenScript &a, const internal::ScriptEditorData::OpenScript &b) {
		// Compares lowercased file names without the directory, so enemy.gd sorts before
		// Player.gd. stable_sort keeps equal names in their previous order.
		return a.script->get_path().get_file().to_lower() < b.script->get_path().get_file().to_lower();
	});
	for (size_t i = 0; i < _sed->open.size(); i++) {
		// Keeps the TabContainer's child order equal to the vector's order, so a tab index equals
		// an index into open, which _set_current relies on.
		_sed->tabs->move_child(_sed->open[i].editor, int32_t(i));
	}
	_sed->current = current.is_valid() ? _find_open(current) : -1;
}

void ScriptEditor::_set_current(int p_index) {
	// The tab is always set, but editor_script_changed fires only when the index differs. p_index
	// must be a valid index into open.
	bool changed = _sed->current != p_index;
	_sed->current = p_index;
	_sed->tabs->set_current_tab(p_index);
	if (changed) {
		emit_signal("editor_script_changed", _sed->open[size_t(p_index)].script);
	}
}

void ScriptEditor::_edit(const Ref<Script> &p_script, int32_t p_line, int32_t p_column, bool p_grab_focus) {
	ERR_FAIL_COND(p_script.is_null());
	int index = _find_open(p_script);
	if (index == -1) {
		internal::ScriptTextEditor *editor = memnew(internal::ScriptTextEditor);
		_sed->tabs->add_child(editor, true);
		CodeEdit *code = editor->get_code_edit();
		code->set_text(p_script->get_source_code());
		// The loaded text becomes the saved version, so get_version equals get_saved_version until
		// the user edits. _save_unsaved_scripts uses that comparison to skip the tab.
		code->clear_undo_history();
		code->tag_saved_version();
		show_parse_error(editor, p_script);
		_sed->open.push_back({ p_script, editor });
		_sort_open_scripts();
		// Looked up again because the sort may have moved the new entry.
		index = _find_open(p_script);
		// As in the editor, a script opened without the focus does not take the current tab from another script.
		if (!p_grab_focus && _sed->current >= 0) {
			// When no script is current (current is -1), the new script becomes current even
			// without focus.
			return;
		}
	}
	_set_current(index);
	CodeEdit *code = Object::cast_to<CodeEdit>(_sed->open[size_t(index)].editor->get_base_editor());
	// A negative line, such as the bound default of -1, leaves the caret where it is.
	if (code != nullptr && p_line >= 0) {
		code->set_caret_line(p_line);
		code->set_caret_column(p_column);
	}
	if (p_grab_focus && code != nullptr) {
		code->grab_focus();
	}
}

void ScriptEditor::_save_unsaved_scripts() {
	for (const internal::ScriptEditorData::OpenScript &open : _sed->open) {
		CodeEdit *code = Object::cast_to<CodeEdit>(open.editor->get_base_editor());
		// Skips editors that are not a CodeEdit, text unchanged since it was loaded or last saved,
		// and scripts with no path to save to.
		if (code == nullptr || code->get_version() == code->get_saved_version() || open.script->get_path().is_empty()) {
			continue;
		}
		// The script's source is updated before saving. If the save fails, the version is not
		// tagged, so the script is tried again on the next call.
		open.script->set_source_code(code->get_text());
		if (ResourceSaver::get_singleton()->save(open.script, open.script->get_path()) == OK) {
			code->tag_saved_version();
		}
	}
}

void EditorInterface::edit_script(const Ref<Script> &script, int32_t line, int32_t column, bool grab_focus) {
	ScriptEditor *editor = get_script_editor();
	// A null script is rejected inside _edit.
	ERR_FAIL_NULL(editor);
	editor->_edit(script, line, column, grab_focus);
}

ScriptEditor::~ScriptEditor() {
	delete _sed;
}

ScriptEditorBase *ScriptEditor::get_current_editor() const {
	// Returns null when nothing is open or the index is out of range.
	if (_sed->current < 0 || _sed->current >= int(_sed->open.size())) {
		return nullptr;
	}
	return _sed->open[_sed->current].editor;
}

TypedArray<ScriptEditorBase> ScriptEditor::get_open_script_editors() const {
	TypedArray<ScriptEditorBase> editors;
	for (const internal::ScriptEditorData::OpenScript &open : _sed->open) {
		editors.push_back(open.editor);
	}
	return editors;
}

void ScriptEditor::goto_line(int32_t line_number) {
}

Ref<Script> ScriptEditor::get_current_script() {
	if (_sed->current < 0 || _sed->current >= int(_sed->open.size())) {
		return Ref<Script>();
	}
	return _sed->open[_sed->current].script;
}

TypedArray<Script> ScriptEditor::get_open_scripts() const {
	TypedArray<Script> scripts;
	for (const internal::ScriptEditorData::OpenScript &open : _sed->open) {
		scripts.push_back(open.script);
	}
	return scripts;
}

void ScriptEditor::open_script_create_dialog(const String &base_name, const String &base_path) {
}

namespace internal {

void bind_script_editor_methods() {
	SCENE_BIND(ScriptEditor, get_current_editor);
	SCENE_BIND(ScriptEditor, get_open_script_editors);
	SCENE_BIND(ScriptEditor, get_current_script);
	SCENE_BIND(ScriptEditor, get_open_scripts);
	SCENE_BIND(ScriptEditorBase, get_base_editor);
	// Defaults for line, column and grab_focus. A line of -1 leaves the caret alone.
	SCENE_BIND(EditorInterface, edit_script, { int64_t(-1), int64_t(0), true });
}

GODOT_STANDIN_REGISTER_TYPES(register_script_editor_types, 420) {
	ClassRegistry::register_engine_class<ScriptEditor>();
	ClassRegistry::add_signal("ScriptEditor", MethodInfo("editor_script_changed", PropertyInfo(Variant::OBJECT, "script", PROPERTY_HINT_RESOURCE_TYPE, "Script")));
	ClassRegistry::add_signal("ScriptEditor", MethodInfo("script_close", PropertyInfo(Variant::OBJECT, "script", PROPERTY_HINT_RESOURCE_TYPE, "Script")));
	ClassRegistry::register_engine_class<ScriptEditorBase>();
	ClassRegistry::add_signal("ScriptEditorBase", MethodInfo("name_changed"));
	ClassRegistry::add_signal("ScriptEditorBase", MethodInfo("edited_script_changed"));
	bind_script_editor_methods();
}

} // namespace internal

} // namespace godot

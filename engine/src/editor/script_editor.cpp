#include <godot_cpp/classes/script_editor.hpp>

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/script.hpp>
#include <godot_cpp/classes/script_editor_base.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "editor/script_editor_data.h"

namespace godot {

ScriptEditorBase::ScriptEditorBase() {}
ScriptEditorBase::~ScriptEditorBase() {}

Control *ScriptEditorBase::get_base_editor() const {
	return _base_editor;
}

ScriptEditor::ScriptEditor() {
	_sed = new internal::ScriptEditorData();
}

ScriptEditor::~ScriptEditor() {
	delete _sed;
}

ScriptEditorBase *ScriptEditor::get_current_editor() const {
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

GODOT_STANDIN_REGISTER_TYPES(register_script_editor_types, 420) {
	ClassRegistry::register_engine_class<ScriptEditor>();
	ClassRegistry::add_signal("ScriptEditor", MethodInfo("editor_script_changed", PropertyInfo(Variant::OBJECT, "script", PROPERTY_HINT_RESOURCE_TYPE, "Script")));
	ClassRegistry::add_signal("ScriptEditor", MethodInfo("script_close", PropertyInfo(Variant::OBJECT, "script", PROPERTY_HINT_RESOURCE_TYPE, "Script")));
	ClassRegistry::register_engine_class<ScriptEditorBase>();
	ClassRegistry::add_signal("ScriptEditorBase", MethodInfo("name_changed"));
	ClassRegistry::add_signal("ScriptEditorBase", MethodInfo("edited_script_changed"));
}

} // namespace internal

} // namespace godot

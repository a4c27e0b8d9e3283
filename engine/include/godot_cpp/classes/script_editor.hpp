#ifndef GODOT_SCRIPT_EDITOR_HPP
#define GODOT_SCRIPT_EDITOR_HPP

#include <godot_cpp/classes/panel_container.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/typed_array.hpp>

namespace godot {

class Script;
class ScriptEditorBase;

namespace internal {
struct ScriptEditorData;
}

// The editor's script editor: the scripts open in it and the current one.
class ScriptEditor : public PanelContainer {
	GDEXTENSION_CLASS(ScriptEditor, PanelContainer)

	internal::ScriptEditorData *_sed = nullptr;

public:
	ScriptEditor();
	~ScriptEditor();

	ScriptEditorBase *get_current_editor() const;
	TypedArray<ScriptEditorBase> get_open_script_editors() const;
	void goto_line(int32_t line_number);
	Ref<Script> get_current_script();
	TypedArray<Script> get_open_scripts() const;
	void open_script_create_dialog(const String &base_name, const String &base_path);

	// Stand-in internals: what the editor keeps about the open scripts.
	internal::ScriptEditorData &_script_editor_data() const { return *_sed; }
	// Opens a script in a tab of its own, or goes to its tab when it is open, and makes it current (a script opened
	// without the focus only when no other script is current).
	void _edit(const Ref<Script> &p_script, int32_t p_line, int32_t p_column, bool p_grab_focus);
	// Writes the text of every code editor with unsaved edits to its script and file, as a scene save does.
	void _save_unsaved_scripts();

private:
	void _build_tree();
	int _find_open(const Ref<Script> &p_script) const;
	void _sort_open_scripts();
	void _set_current(int p_index);

protected:
	static void _bind_methods() {}
};

} // namespace godot

#endif // GODOT_SCRIPT_EDITOR_HPP

#ifndef GODOT_SCRIPT_EDITOR_BASE_HPP
#define GODOT_SCRIPT_EDITOR_BASE_HPP

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/v_box_container.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class Control;
class Script;

// One open script's editor in the script editor.
class ScriptEditorBase : public VBoxContainer {
	GDEXTENSION_CLASS(ScriptEditorBase, VBoxContainer)

	Control *_base_editor = nullptr;

public:
	ScriptEditorBase();
	~ScriptEditorBase();

	Control *get_base_editor() const;

	// Stand-in internals: the text editor that the script editor puts in.
	void _set_base_editor(Control *p_editor) { _base_editor = p_editor; }

protected:
	static void _bind_methods() {}
};

} // namespace godot

#endif // GODOT_SCRIPT_EDITOR_BASE_HPP

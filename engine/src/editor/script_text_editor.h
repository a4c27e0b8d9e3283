#ifndef GODOT_STANDIN_SCRIPT_TEXT_EDITOR_H
#define GODOT_STANDIN_SCRIPT_TEXT_EDITOR_H

#include <godot_cpp/classes/script_editor_base.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class Button;
class CodeEdit;
class Label;
class RichTextLabel;

namespace internal {

// The editor of one open script, laid out as the engine's: a vertical split holding the code editor
// (the CodeEdit above a status row with the error label) and, below it, the warnings and errors panels.
class ScriptTextEditor : public ScriptEditorBase {
	GDEXTENSION_CLASS(ScriptTextEditor, ScriptEditorBase)

public:
	ScriptTextEditor();

	CodeEdit *get_code_edit() const { return code_edit; }
	Label *get_error_label() const { return error_label; }
	RichTextLabel *get_errors_panel() const { return errors_panel; }
	RichTextLabel *get_warnings_panel() const { return warnings_panel; }

	// Shows a parse error (line and column from 1) in the status row and the errors panel.
	void set_error(int p_line, int p_column, const String &p_message);
	void clear_errors();

protected:
	static void _bind_methods() {}

private:
	CodeEdit *code_edit = nullptr;
	Label *error_label = nullptr;
	Button *error_count_button = nullptr;
	Button *warning_count_button = nullptr;
	RichTextLabel *warnings_panel = nullptr;
	RichTextLabel *errors_panel = nullptr;
};

} // namespace internal
} // namespace godot

#endif // GODOT_STANDIN_SCRIPT_TEXT_EDITOR_H

/*
 * Builds the editor for one script tab as a control tree and shows a single parse error in it. The
 * constructor lays out the code editor, the status row, three one-shot timers and two hidden
 * panels. It then hands the CodeEdit to the base class as the base editor. set_error and
 * clear_errors update the status label, the error count button and the errors panel together.
 */
#include "editor/script_text_editor.h"

#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/code_edit.hpp>
#include <godot_cpp/classes/h_box_container.hpp>
#include <godot_cpp/classes/label.hpp>
#include <godot_cpp/classes/rich_text_label.hpp>
#include <godot_cpp/classes/scroll_container.hpp>
#include <godot_cpp/classes/timer.hpp>
#include <godot_cpp/classes/v_box_container.hpp>
#include <godot_cpp/classes/v_split_container.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "editor/editor_gui.h"

namespace godot::internal {

namespace {

template <class T>
T *add(Node *p_parent, T *p_child) {
	p_parent->add_child(p_child);
	return p_child;
}

// Both panels are built the same way and start hidden. set_error fills the errors panel but does
// not show it.
RichTextLabel *add_panel(Node *p_parent) {
	RichTextLabel *panel = add(p_parent, memnew(RichTextLabel));
	panel->set_custom_minimum_size(Size2(0, 100));
	panel->set_h_size_flags(Control::SIZE_EXPAND_FILL);
	panel->set_selection_enabled(true);
	panel->set_context_menu_enabled(true);
	panel->set_focus_mode(Control::FOCUS_CLICK);
	panel->hide();
	return panel;
}

} // namespace

ScriptTextEditor::ScriptTextEditor() {
	VSplitContainer *split = add(this, memnew(VSplitContainer));
	split->set_v_size_flags(SIZE_EXPAND_FILL);

	// Created under the class name CodeTextEditor, which register_script_text_editor_named_classes
	// registers with VBoxContainer as its parent.
	VBoxContainer *code_editor = add(split, editor_gui::make_control<VBoxContainer>("CodeTextEditor"));
	code_editor->set_v_size_flags(SIZE_EXPAND_FILL);
	code_edit = add(code_editor, memnew(CodeEdit));
	code_edit->set_v_size_flags(SIZE_EXPAND_FILL);

	HBoxContainer *status_bar = add(code_editor, memnew(HBoxContainer));
	Button *toggle_scripts = add(status_bar, memnew(Button));
	toggle_scripts->set_flat(true);
	toggle_scripts->set_tooltip_text("Toggle Scripts Panel (Ctrl+BackSlash)");
	ScrollContainer *error_scroll = add(status_bar, memnew(ScrollContainer));
	error_scroll->set_h_size_flags(SIZE_EXPAND_FILL);
	error_label = add(error_scroll, memnew(Label));
	error_count_button = add(status_bar, memnew(Button));
	error_count_button->set_flat(true);
	error_count_button->set_tooltip_text("Errors");
	error_count_button->hide();
	warning_count_button = add(status_bar, memnew(Button));
	warning_count_button->set_flat(true);
	warning_count_button->set_tooltip_text("Warnings");
	warning_count_button->hide();
	Label *line_and_column = add(status_bar, memnew(Label));
	line_and_column->set_text("   1 :   1 | Tabs");
	line_and_column->set_tooltip_text("Line and column numbers.");
	// The timers are children of the code editor and are one-shot; none is started here.
	for (int i = 0; i < 3; i++) {
		Timer *timer = add(code_editor, memnew(Timer));
		timer->set_one_shot(true);
	}
	// This runs before the panels exist, which is why clear_errors checks errors_panel for null.
	clear_errors();

	warnings_panel = add_panel(split);
	errors_panel = add_panel(split);
	// ScriptEditor casts this base editor back to CodeEdit when it moves the caret and saves.
	_set_base_editor(code_edit);
}

void ScriptTextEditor::set_error(int p_line, int p_column, const String &p_message) {
	// For example, set_error(3, 1, "Expected end") shows "Error at (3, 1): Expected end".
	error_label->set_text(String("Error at (") + String::num_int64(p_line) + String(", ") + String::num_int64(p_column) + String("): ") + p_message);
	// The count is fixed at 1 because only one error is ever shown.
	error_count_button->set_text("1");
	error_count_button->show();
	errors_panel->clear();
	errors_panel->push_table(2);
	errors_panel->push_cell();
	errors_panel->add_text(String("Line ") + String::num_int64(p_line) + String(":"));
	errors_panel->pop();
	errors_panel->push_cell();
	errors_panel->add_text(p_message);
	errors_panel->pop();
	errors_panel->pop();
	errors_panel->newline();
}

// Resets the label, both counters and the errors panel, and hides the error count button.
void ScriptTextEditor::clear_errors() {
	error_label->set_text(String());
	error_count_button->set_text("0");
	error_count_button->hide();
	warning_count_button->set_text("0");
	if (errors_panel != nullptr) {
		errors_panel->clear();
	}
}

GODOT_STANDIN_REGISTER_TYPES(register_script_text_editor_types, 421) {
	ClassRegistry::register_engine_class<ScriptTextEditor>();
}

GODOT_STANDIN_REGISTER_TYPES(register_script_text_editor_named_classes, 952) {
	editor_gui::register_named_class("CodeTextEditor", "VBoxContainer");
}

} // namespace godot::internal

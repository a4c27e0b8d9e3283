/*
 * Clears the editor's Output panel by finding its clear button through a fixed layout and emitting
 * that button's pressed signal. execute walks from the editor's base control to the panel, then to
 * the panel's last child, that child's first row and the row's first button. Any step that does
 * not match ends the call through fail, with a log line and an error reply. The tool takes no
 * parameters and ignores its arguments.
 */
#include "quorl_tool_clear_output_logs.h"

#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/h_box_container.hpp>
#include <godot_cpp/classes/v_box_container.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Empties the editor's Output panel, as its clear button does, so that a later get_godot_errors "
							   "call shows only what was printed afterwards.";
const char *LOGGER_NAME = "ClearOutputLogs";

// The Output panel (Godot 4.2's EditorLog): its last column holds a row whose first button clears it.
const char *OUTPUT_PANEL_PATTERN = "*EditorLog*";
// emit_signal with "pressed" makes the button act as if clicked, running whatever is connected to
// its pressed signal.
const char *CLEAR_METHOD = "emit_signal";
const char *CLEAR_ARGUMENT = "pressed";

const char *PANEL_LOG_TEXT = "Clearing the output: the editor's Output panel was not found.";
const char *PANEL_ERROR_TEXT = "Could not clear the output: the editor's Output panel was not found.";
const char *COLUMN_LOG_TEXT = "Clearing the output: the Output panel's last child is not its button column (VBoxContainer).";
const char *COLUMN_ERROR_TEXT = "Could not clear the output: the Output panel is laid out differently (no button column).";
const char *ROW_LOG_TEXT = "Clearing the output: the button column's first child is not a row of buttons (HBoxContainer).";
const char *ROW_ERROR_TEXT = "Could not clear the output: the Output panel is laid out differently (no button row).";
const char *BUTTON_LOG_TEXT = "Clearing the output: the first child of the button row is not a Button.";
const char *BUTTON_ERROR_TEXT = "Could not clear the output: the Output panel's clear button was not found.";
const char *CLEARED_TEXT = "The Output panel is cleared.";

} // namespace

QUORLToolClearOutputLogs::QUORLToolClearOutputLogs() {
	logger = make_logger(LOGGER_NAME);
}

QUORLToolClearOutputLogs::~QUORLToolClearOutputLogs() {
	logger.unref();
}

String QUORLToolClearOutputLogs::get_name() const {
	return TOOL_NAME;
}

String QUORLToolClearOutputLogs::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolClearOutputLogs::get_parameters() const {
	return TypedArray<QUORLToolParameter>();
}

// Keeps the detailed layout message for the log and hands back the shorter message as the error
// result.
Ref<QUORLToolCallResult> QUORLToolClearOutputLogs::fail(const char *p_log_text, const char *p_error_text) {
	logger->log_error(p_log_text, true);
	return make_error_result(p_error_text);
}

Ref<QUORLToolCallResult> QUORLToolClearOutputLogs::execute(const Dictionary &) {
	Control *base = EditorInterface::get_singleton()->get_base_control();
	// The search is recursive with owned set to false, so editor nodes without an owner are
	// matched too; the first match in tree order wins.
	Node *panel = base->find_child(OUTPUT_PANEL_PATTERN, true, false);
	if (panel == nullptr) {
		return fail(PANEL_LOG_TEXT, PANEL_ERROR_TEXT);
	}
	const int32_t child_count = panel->get_child_count(false);
	// The count check keeps get_child away from an empty panel; the cast yields null when the last
	// child is not a VBoxContainer.
	VBoxContainer *column = child_count > 0 ? Object::cast_to<VBoxContainer>(panel->get_child(child_count - 1, false)) : nullptr;
	if (column == nullptr) {
		return fail(COLUMN_LOG_TEXT, COLUMN_ERROR_TEXT);
	}
	HBoxContainer *row = column->get_child_count(false) > 0 ? Object::cast_to<HBoxContainer>(column->get_child(0, false)) : nullptr;
	if (row == nullptr) {
		return fail(ROW_LOG_TEXT, ROW_ERROR_TEXT);
	}
	Button *button = row->get_child_count(false) > 0 ? Object::cast_to<Button>(row->get_child(0, false)) : nullptr;
	if (button == nullptr) {
		return fail(BUTTON_LOG_TEXT, BUTTON_ERROR_TEXT);
	}
	// Deferred, so the press happens at idle time after this call returns; the success reply is
	// sent before the panel is actually emptied.
	button->call_deferred(StringName(CLEAR_METHOD), String(CLEAR_ARGUMENT));
	return make_success_result(CLEARED_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolClearOutputLogs)

} // namespace godot

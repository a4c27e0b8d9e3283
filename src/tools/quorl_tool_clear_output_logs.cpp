/*
 * Implements the clear_output_logs tool. execute asks QUORLEditorPanels for the Output panel's
 * clear button and, when it is found, emits that button's pressed signal through a deferred call,
 * so the panel's own handler empties it. Every other lookup outcome maps to a pair of texts: the
 * detailed one is written to the logger made in the constructor, and the shorter one is returned
 * to the caller as the error result.
 */
#include "tools/quorl_tool_clear_output_logs.h"

#include "tool_support/quorl_editor_panels.h"

#include <godot_cpp/classes/button.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Empties the editor's Output panel, as its clear button does, so that a later get_godot_errors "
							   "call shows only what was printed afterwards.";
const char *LOGGER_NAME = "ClearOutputLogs";

// Emitting "pressed" runs whatever the panel connected to its clear button, so the text is emptied
// the same way a click would empty it.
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

// Logs the detailed layout text first, then returns only the shorter text to the caller.
Ref<QUORLToolCallResult> QUORLToolClearOutputLogs::fail(const char *p_log_text, const char *p_error_text) {
	logger->log_error(p_log_text, true);
	return make_error_result(p_error_text);
}

Ref<QUORLToolCallResult> QUORLToolClearOutputLogs::execute(const Dictionary &) {
	Button *button = nullptr;
	switch (QUORLEditorPanels::find_output_clear_button(button)) {
		case QUORLEditorPanels::FOUND:
			// The call is deferred, so the panel is emptied on a later idle step and the success
			// result is returned before the clear has actually happened.
			button->call_deferred(StringName(CLEAR_METHOD), String(CLEAR_ARGUMENT));
			return make_success_result(CLEARED_TEXT);
		case QUORLEditorPanels::NO_BUTTON_COLUMN:
			return fail(COLUMN_LOG_TEXT, COLUMN_ERROR_TEXT);
		case QUORLEditorPanels::NO_BUTTON_ROW:
			return fail(ROW_LOG_TEXT, ROW_ERROR_TEXT);
		case QUORLEditorPanels::NO_CLEAR_BUTTON:
			return fail(BUTTON_LOG_TEXT, BUTTON_ERROR_TEXT);
		// Any outcome not listed above, including the panel itself not being found, gets the panel
		// texts.
		default:
			return fail(PANEL_LOG_TEXT, PANEL_ERROR_TEXT);
	}
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolClearOutputLogs)

} // namespace godot

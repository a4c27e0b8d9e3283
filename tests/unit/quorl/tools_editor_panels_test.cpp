/*
 * Tests the get_godot_errors and clear_output_logs tools on an editor built by QUORLEditorTest
 * over a temporary project. The errors tool's answer joins, in order, the current script's errors,
 * the debugger session, the last lines of the Output panel and fixed notes; a panel it cannot find
 * is left out and a line goes to the QUORLLogger file instead. The clear tool walks the Output
 * panel's layout to its clear button, answers, then presses the button deferred. frame() runs a
 * frame so printed lines and deferred calls take effect before the checks.
 */
#include "editor_test_support.h"
#include "logging/quorl_logger.h"
#include "tool_test_support.h"
#include "tools/quorl_tool_clear_output_logs.h"
#include "tools/quorl_tool_get_godot_errors.h"

#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/gd_script.hpp>
#include <godot_cpp/classes/label.hpp>
#include <godot_cpp/classes/rich_text_label.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/script_editor.hpp>
#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include "../engine/io_test_support.h"
#include "core/message_queue.h"
#include "editor/editor_debugger_node.h"
#include "editor/editor_log.h"
#include "editor/editor_node.h"
#include "editor/script_editor_data.h"
#include "editor/script_text_editor.h"
#include "io/services.h"
#include "scene/scene_loop.h"

#include <functional>
#include <memory>

using namespace godot;

namespace {

// Notes that end every answer of the errors tool, compared verbatim.
const char *CLOSING = "\n\nNotes:"
					  "\n- Script errors are those of the script open in the script editor; open a script with view_script to check it."
					  "\n- The debugger lists errors of the game run from the editor (play_scene); it is empty until the game runs."
					  "\n- clear_output_logs empties the Output panel, so that the next call shows only new lines.";
// These two texts enclose the Output panel's lines in the answer.
const char *OUTPUT_HEADING = "\n\n=== Last lines of the Output panel ===\n";
const char *OUTPUT_CLOSING = "\n=== End of the Output panel ===";

// The stand-in editor over a temporary project, with the two tools.
class ToolsEditorPanels : public QUORLEditorTest {
protected:
	Ref<QUORLToolGetGodotErrors> errors_tool;
	Ref<QUORLToolClearOutputLogs> clear_tool;

	// The base SetUp runs first so the editor exists; the Output panel is cleared so lines printed
	// while setting up do not show in answers.
	void SetUp() override {
		QUORLEditorTest::SetUp();
		errors_tool.instantiate();
		clear_tool.instantiate();
		output_label()->clear();
	}

	// The tools are released before the base TearDown removes the editor.
	void TearDown() override {
		errors_tool.unref();
		clear_tool.unref();
		QUORLEditorTest::TearDown();
	}

	RichTextLabel *output_label() { return editor->get_log()->get_log_label(); }
	internal::ScriptEditorDebugger *session() { return editor->get_debugger()->get_default_debugger(); }

	// Asserts that the tool did not fail; empty arguments mean the default line count.
	String errors(const Dictionary &p_arguments = Dictionary()) {
		Ref<QUORLToolCallResult> result = errors_tool->execute(p_arguments);
		EXPECT_FALSE(result->is_error());
		return result->get_reply_text();
	}

	// Reads the logger's file, or gives an empty text when it cannot be opened.
	String log_text() {
		Ref<FileAccess> file = FileAccess::open(QUORLLogger::LOG_PATH, FileAccess::READ);
		return file.is_valid() ? file->get_as_text() : String();
	}

	// Opens a script in the script editor, with its text editor showing a parse error.
	internal::ScriptTextEditor *open_script_with_error() {
		// The script is added to the script editor's open list and made current; the tool reads
		// its path and the error panel of its text editor.
		Ref<GDScript> script;
		script.instantiate();
		script->set_path("res://bad.gd");
		internal::ScriptTextEditor *text_editor = memnew(internal::ScriptTextEditor);
		editor->get_script_editor()->add_child(text_editor);
		text_editor->set_error(3, 14, "Expected \":\" after function declaration.");
		internal::ScriptEditorData &data = editor->get_script_editor()->_script_editor_data();
		data.open.push_back({ script, text_editor });
		data.current = int(data.open.size()) - 1;
		return text_editor;
	}
};

} // namespace

// Parts come in a fixed order: script, debugger, Output, notes. The debugger error appears with
// the file name only, "game.gd:7 @ _ready(): ..."; the printerr line appears after two spaces of
// indent; frame() is needed so both prints reach the panel.
TEST_F(ToolsEditorPanels, ErrorsReportTheScriptTheDebuggerAndTheOutputInOrder) {
	open_script_with_error();
	session()->set_reason("Breakpoint");
	session()->add_error(1234, "push_error", "Division by zero.", false, "res://game.gd", 7, "_ready");
	UtilityFunctions::print("GOLDEN: hello");
	UtilityFunctions::printerr("GOLDEN: an error");
	frame();

	const String expected = String("Current script: res://bad.gd\n"
								   "Errors in the current script:\n- Line 3:Expected \":\" after function declaration.\n\n"
								   "=== Debugger: Session 1 ===\n"
								   "Status: Breakpoint\n"
								   "Errors and warnings of the running game:\n  - game.gd:7 @ _ready(): Division by zero.") +
			String(OUTPUT_HEADING) + String("GOLDEN: hello\n  GOLDEN: an error") + String(OUTPUT_CLOSING) + String(CLOSING);
	EXPECT_EQ(errors(), expected);
}

// Without an open script the answer begins with the debugger part, which shows "(nothing to show)"
// when the session has no content.
TEST_F(ToolsEditorPanels, ErrorsWithoutAScriptOrDebuggerContentShowTheEmptyPage) {
	// No script open: the answer starts with the debugger part; an empty page says so.
	const String answer = errors();
	EXPECT_TRUE(answer.begins_with("=== Debugger: Session 1 ===\n(nothing to show)")) << answer.utf8().get_data();

	// A status that starts with the skip prefix counts as nothing to show.
	session()->set_reason("Debug session closed.");
	EXPECT_TRUE(errors().begins_with("=== Debugger: Session 1 ===\n(nothing to show)"));

	// An error panel with an empty line gives an empty bullet.
	internal::ScriptTextEditor *text_editor = open_script_with_error();
	text_editor->get_errors_panel()->add_text("\nLine 9:Another.");
	EXPECT_TRUE(errors().begins_with("Current script: res://bad.gd\nErrors in the current script:\n- Line 3:Expected \":\" after function declaration.\n- \n- Line 9:Another.\n\n"));
}

// line_count may be an int or a float; a final line break does not count as a line, and a count
// larger than the panel returns every line.
TEST_F(ToolsEditorPanels, OutputPartTakesTheLastLines) {
	struct Case {
		const char *panel_text;
		Variant line_count;
		const char *expected;
	};
	const Case cases[] = {
		{ "1\n2\n3\n4\n", Variant(2), "3\n4" },
		{ "1\n2\n3\n4\n", Variant(2.0), "3\n4" },
		{ "1\n2\n3\n4", Variant(2), "2\n3\n4" }, // without a final line break, one line more
		{ "1\n2\n3\n4\n", Variant(1), "4" },
		{ "1\n2\n3\n4\n", Variant(10000), "1\n2\n3\n4" },
	};
	for (const Case &row : cases) {
		output_label()->clear();
		output_label()->add_text(row.panel_text);
		Dictionary arguments;
		arguments["line_count"] = row.line_count;
		const String answer = errors(arguments);
		const String expected = String(OUTPUT_HEADING).strip_edges() + String("\n") + String(row.expected) + String(OUTPUT_CLOSING) + String(CLOSING);
		EXPECT_TRUE(answer.ends_with(expected)) << row.panel_text << " / " << row.line_count.stringify().utf8().get_data() << "\n"
												<< answer.utf8().get_data();
	}

	// Without the argument: the last 20 lines.
	output_label()->clear();
	// Thirty lines with the default count of 20 leave out 1 to 10, so the Output part starts at
	// 11.
	for (int i = 1; i <= 30; i++) {
		output_label()->add_text(String::num_int64(i) + String("\n"));
	}
	const String answer = errors();
	EXPECT_NE(answer.find("===\n11\n12\n"), -1);
	EXPECT_EQ(answer.find("\n10\n"), -1);
}

// The tools find the panels by name, so renamed panels are left out; with both gone only the notes
// remain, stripped of leading blank lines. Log lines go to the logger's file, never into the
// Output panel the tool reads.
TEST_F(ToolsEditorPanels, ErrorsLeaveOutWhatIsMissingAndLogIt) {
	// A tab container without pages: nothing of the debugger, one log line.
	Node *tabs = editor->get_debugger()->find_child("*TabContainer*", true, false);
	Node *page = tabs->get_child(0);
	tabs->remove_child(page);
	String answer = errors();
	EXPECT_TRUE(answer.begins_with("=== Last lines of the Output panel ===")) << answer.utf8().get_data();
	EXPECT_NE(log_text().find("The Debugger panel has no pages; its errors are left out."), -1);
	memdelete(page);

	// Neither debugger nor output panel: the closing texts alone.
	editor->get_debugger()->set_name("Renamed");
	editor->get_log()->set_name("AlsoRenamed");
	EXPECT_EQ(errors(), String(CLOSING).strip_edges());
	EXPECT_NE(log_text().find("The editor's Output panel was not found; its lines are left out."), -1);
	// Nothing of this reaches the Output panel that the tool reads.
	EXPECT_EQ(output_label()->get_parsed_text(), String());
}

// The answer comes first and the press is deferred, so the cleared line is still shown until the
// next frame.
TEST_F(ToolsEditorPanels, ClearPressesTheOutputPanelsClearButtonAfterAnswering) {
	UtilityFunctions::print("to be cleared");
	frame();
	Ref<QUORLToolCallResult> result = clear_tool->execute(Dictionary());
	EXPECT_FALSE(result->is_error());
	EXPECT_EQ(result->get_reply_text(), String("The Output panel is cleared."));
	// The press is deferred: the panel still shows the line until the next flush.
	EXPECT_NE(output_label()->get_parsed_text().find("to be cleared"), -1);
	frame();
	EXPECT_EQ(output_label()->get_parsed_text(), String());
}

// The tool expects this path: the panel by name, then its last child as a VBoxContainer column,
// then the column's first child as an HBoxContainer row, then the row's first child as a Button.
// Each case breaks one step, gets its own error and log line, and the panel keeps its text.
TEST_F(ToolsEditorPanels, ClearFailsAtTheFirstStepThatDoesNotMatchTheLayout) {
	struct Case {
		const char *what;
		std::function<void(internal::EditorLog *)> change;
		const char *error;
		const char *log_line;
	};
	const Case cases[] = {
		{ "panel renamed", [](internal::EditorLog *p_log) { p_log->set_name("Renamed"); },
				"Error: Could not clear the output: the editor's Output panel was not found.",
				"Clearing the output: the editor's Output panel was not found." },
		{ "a label after the button column", [](internal::EditorLog *p_log) { p_log->add_child(memnew(Label)); },
				"Error: Could not clear the output: the Output panel is laid out differently (no button column).",
				"Clearing the output: the Output panel's last child is not its button column (VBoxContainer)." },
		{ "button row moved to the end", [](internal::EditorLog *p_log) {
			 // Moves the column's first child, the button row, to the end so another child comes
			 // first.
			 Node *column = p_log->get_child(p_log->get_child_count() - 1);
			 column->move_child(column->get_child(0), -1);
		 },
				"Error: Could not clear the output: the Output panel is laid out differently (no button row).", "Clearing the output: the button column's first child is not a row of buttons (HBoxContainer)." },
		{ "a label before the clear button", [](internal::EditorLog *p_log) {
			 Node *row = p_log->get_child(p_log->get_child_count() - 1)->get_child(0);
			 Label *label = memnew(Label);
			 row->add_child(label);
			 row->move_child(label, 0);
		 },
				"Error: Could not clear the output: the Output panel's clear button was not found.", "Clearing the output: the first child of the button row is not a Button." },
	};
	for (const Case &row : cases) {
		// Rebuilds the fixture so each case starts from an unchanged layout.
		TearDown();
		SetUp();
		UtilityFunctions::print("kept");
		frame();
		row.change(editor->get_log());
		Ref<QUORLToolCallResult> result = clear_tool->execute(Dictionary());
		EXPECT_TRUE(result->is_error()) << row.what;
		EXPECT_EQ(result->get_reply_text(), String(row.error)) << row.what;
		EXPECT_NE(log_text().find(row.log_line), -1) << row.what;
		frame();
		EXPECT_NE(output_label()->get_parsed_text().find("kept"), -1) << row.what;
	}
}

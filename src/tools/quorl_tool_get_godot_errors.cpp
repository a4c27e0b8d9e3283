/*
 * Builds one text report from the editor's own controls: the path of the script open in the script
 * editor, the lines of its error panel, each debugger page's status, stack frames and game errors,
 * the last lines of the Output panel, then fixed notes. execute checks line_count and then calls
 * the four append methods in a fixed order, each adding its section to the same string. A control
 * that cannot be found only drops its section; for the debugger and Output panel it is also logged
 * as an error. Only an invalid line_count makes the call return an error result. Controls are
 * located through QUORLEditorPanels, and both debugger areas read their trees through
 * collect_tree_item_texts.
 */
#include "tools/quorl_tool_get_godot_errors.h"

#include "tool_support/quorl_editor_panels.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/label.hpp>
#include <godot_cpp/classes/rich_text_label.hpp>
#include <godot_cpp/classes/script.hpp>
#include <godot_cpp/classes/script_editor.hpp>
#include <godot_cpp/classes/script_editor_base.hpp>
#include <godot_cpp/classes/tree.hpp>
#include <godot_cpp/classes/tree_item.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <algorithm>
#include <cmath>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Returns what the Godot editor shows about problems: the script open in the script editor and its "
							   "error panel, the debugger's pages (stack trace and the running game's errors and warnings) and the "
							   "last lines of the Output panel. Call it after a change, after running the game, or when something "
							   "does not work as expected.";
const char *LOGGER_NAME = "GetGodotErrors";

// The first %d receives MAX_LINE_COUNT and the second DEFAULT_LINE_COUNT.
const char *LINE_COUNT_DESCRIPTION = "How many of the Output panel's last lines to return: a whole number from 1 to %d. Default: %d";
// The %s receives the requested value through String::num_scientific, so a fractional or huge
// value is shown as given rather than truncated.
const char *LINE_COUNT_RANGE_TEXT = "'line_count' must be a whole number from 1 to %d; received %s.";
constexpr int32_t DEFAULT_LINE_COUNT = 20;
constexpr int32_t MAX_LINE_COUNT = 10000;

// Whether the value is a whole number within 1..MAX_LINE_COUNT, checked before any conversion to an integer.
bool is_valid_line_count(double p_value) {
	// A fraction fails the floor test, so 2.5 is refused because floor gives 2.0. NaN fails every
	// comparison and is refused too. Converting an out-of-range double such as 1e12 to int32_t is
	// undefined behaviour in C++, which is why the test comes first.
	return p_value >= 1.0 && p_value <= double(MAX_LINE_COUNT) && p_value == std::floor(p_value);
}

// A status that only says that a debug session started or closed is left out.
const char *STATUS_SKIP_PREFIX = "debug session";

const char *CURRENT_SCRIPT_TEXT = "Current script: %s";
// The lines of the script editor's error panel, one bullet each.
const char *SCRIPT_ERRORS_TEXT = "\nErrors in the current script:\n- %s";
// Joins the second and later error lines; the first bullet's "- " comes from SCRIPT_ERRORS_TEXT.
const char *SCRIPT_ERROR_SEPARATOR = "\n- ";
const char *DEBUGGER_TEXT = "\n\n%s";
const char *PAGE_HEADING = "=== Debugger: %s ===\n";
const char *STATUS_TEXT = "Status: %s";
const char *STACK_TRACE_TEXT = "\nStack trace:\n%s";
const char *STACK_FRAME_LINE = "  %s\n";
const char *GAME_ERRORS_TEXT = "\nErrors and warnings of the running game:\n%s";
const char *GAME_ERROR_LINE = "  - %s\n";
// Added to a page's block when neither its stack trace area nor its errors area contributed
// anything.
const char *EMPTY_PAGE_TEXT = "(nothing to show)\n";
const char *OUTPUT_TEXT = "\n\n=== Last lines of the Output panel ===\n%s\n=== End of the Output panel ===";
const char *NOTES_TEXT = "\n\nNotes:"
						 "\n- Script errors are those of the script open in the script editor; open a script with view_script to check it."
						 "\n- The debugger lists errors of the game run from the editor (play_scene); it is empty until the game runs."
						 "\n- clear_output_logs empties the Output panel, so that the next call shows only new lines.";

// Log lines for controls that cannot be found; each is logged and its part of the report is left
// out, while the rest of the report is still built.
const char *NO_DEBUGGER_TEXT = "The editor's Debugger panel was not found; its errors are left out.";
const char *NO_TAB_CONTAINER_TEXT = "The Debugger panel has no tab container; its errors are left out.";
const char *NO_PAGES_TEXT = "The Debugger panel has no pages; its errors are left out.";
const char *NO_STACK_TRACE_AREA_TEXT = "A Debugger page has no stack trace area: %s";
const char *NO_ERRORS_AREA_TEXT = "A Debugger page has no errors area: %s";
const char *NO_STATUS_BOX_TEXT = "The stack trace area has no status row.";
const char *NO_STACK_TREE_TEXT = "The stack trace area has no stack tree.";
const char *NO_ERROR_TREE_TEXT = "The errors area has no error tree.";
const char *NO_OUTPUT_PANEL_TEXT = "The editor's Output panel was not found; its lines are left out.";
const char *NO_OUTPUT_LABEL_TEXT = "The Output panel has no text label; its lines are left out.";

} // namespace

QUORLToolGetGodotErrors::QUORLToolGetGodotErrors() {
	logger = make_logger(LOGGER_NAME);
}

QUORLToolGetGodotErrors::~QUORLToolGetGodotErrors() {
	logger.unref();
}

String QUORLToolGetGodotErrors::get_name() const {
	return TOOL_NAME;
}

String QUORLToolGetGodotErrors::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolGetGodotErrors::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	// The single parameter, numeric; with the constants above its description reads "a whole
	// number from 1 to 10000. Default: 20".
	parameters.push_back(make_parameter(LINE_COUNT)
								 ->set_description(vformat(LINE_COUNT_DESCRIPTION, MAX_LINE_COUNT, DEFAULT_LINE_COUNT))
								 ->set_type(QUORLToolParameter::TYPE_NUMBER));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolGetGodotErrors::execute(const Dictionary &p_arguments) {
	// A missing argument falls back to DEFAULT_LINE_COUNT. The value is read as a double so that
	// fractions and out-of-range numbers can be refused instead of silently truncated.
	const double requested_lines = p_arguments.get(LINE_COUNT, DEFAULT_LINE_COUNT);
	if (!is_valid_line_count(requested_lines)) {
		return make_error_result(vformat(LINE_COUNT_RANGE_TEXT, MAX_LINE_COUNT, String::num_scientific(requested_lines)));
	}
	// The cast is exact, because the value has already been checked to be a whole number within
	// 1..MAX_LINE_COUNT.
	const int32_t line_count = int32_t(requested_lines);
	String text;
	// The order matters. Only the current-script line has no leading line break, so it must come
	// first, and every later section starts with its own "\n" or "\n\n".
	append_current_script_section(text);
	append_script_errors_section(text);
	append_debugger_section(text);
	append_output_log_section(line_count, text);
	text += NOTES_TEXT;
	// Trimming removes the leading line breaks that remain when the first sections were left out.
	return make_success_result(text.strip_edges(true, true));
}

void QUORLToolGetGodotErrors::append_current_script_section(String &r_text) {
	// Without a script editor or a current script, nothing is added.
	ScriptEditor *script_editor = EditorInterface::get_singleton()->get_script_editor();
	if (script_editor == nullptr) {
		return;
	}
	Ref<Script> script = script_editor->get_current_script();
	if (script.is_null()) {
		return;
	}
	r_text += vformat(CURRENT_SCRIPT_TEXT, script->get_path());
}

// Returns whether the section was added; execute does not use the result.
bool QUORLToolGetGodotErrors::append_script_errors_section(String &r_text) {
	ScriptEditor *script_editor = EditorInterface::get_singleton()->get_script_editor();
	// Uses the same condition as the current-script section, so errors are only listed under a
	// script that the report has named.
	if (script_editor == nullptr || script_editor->get_current_script().is_null()) {
		return false;
	}
	ScriptEditorBase *editor = script_editor->get_current_editor();
	if (editor == nullptr) {
		return false;
	}
	RichTextLabel *panel = QUORLEditorPanels::find_script_errors_panel(editor);
	if (panel == nullptr) {
		return false;
	}
	// The parsed text carries no BBCode. After trimming, the split keeps empty elements, so "A\nB"
	// becomes "- A" and "- B". An empty panel yields one empty element, which gives the heading
	// followed by a bare "- ".
	const PackedStringArray lines = panel->get_parsed_text().strip_edges(true, true).split("\n", true, 0);
	r_text += vformat(SCRIPT_ERRORS_TEXT, String(SCRIPT_ERROR_SEPARATOR).join(lines));
	return true;
}

bool QUORLToolGetGodotErrors::append_debugger_section(String &r_text) {
	TypedArray<Node> pages;
	// find_debugger_pages fills pages only on FOUND. Any status other than the two named failures
	// is reported as a missing debugger.
	switch (QUORLEditorPanels::find_debugger_pages(pages)) {
		case QUORLEditorPanels::FOUND:
			break;
		case QUORLEditorPanels::NO_DEBUGGER_TABS:
			logger->log_error(NO_TAB_CONTAINER_TEXT, true);
			return false;
		case QUORLEditorPanels::NO_DEBUGGER_PAGES:
			logger->log_error(NO_PAGES_TEXT, true);
			return false;
		default:
			logger->log_error(NO_DEBUGGER_TEXT, true);
			return false;
	}

	String blocks;
	for (int64_t i = 0; i < pages.size(); i++) {
		// Page entries that are not Nodes are skipped without a block.
		Node *page = Object::cast_to<Node>(pages[i]);
		if (page == nullptr) {
			continue;
		}
		const String page_name = page->get_name();
		String block = vformat(PAGE_HEADING, page_name);
		bool got = false;
		// got records whether either area added any text to this page's block.
		if (Node *stack_trace_area = QUORLEditorPanels::find_stack_trace_area(page)) {
			got = append_stack_trace_area(stack_trace_area, block);
		} else {
			logger->log_error(vformat(NO_STACK_TRACE_AREA_TEXT, page_name), true);
		}
		if (Node *errors_area = QUORLEditorPanels::find_errors_area(page)) {
			// The errors area is called before "|| got", so it still runs when the stack trace
			// area has already added text; the reversed order would short-circuit past it.
			got = append_errors_area(errors_area, block) || got;
		} else {
			logger->log_error(vformat(NO_ERRORS_AREA_TEXT, page_name), true);
		}
		if (!got) {
			block += EMPTY_PAGE_TEXT;
		}
		blocks += block;
	}
	// With no pages, or only skipped ones, blocks stays empty and the whole debugger section is
	// left out.
	const String trimmed = blocks.strip_edges(true, true);
	if (trimmed.is_empty()) {
		return false;
	}
	r_text += vformat(DEBUGGER_TEXT, trimmed);
	return true;
}

bool QUORLToolGetGodotErrors::append_stack_trace_area(Node *p_area, String &r_block) {
	bool added = false;
	// A missing status row is logged, but a row without a status label is skipped silently.
	if (Node *row = QUORLEditorPanels::find_status_row(p_area)) {
		if (Label *label = QUORLEditorPanels::find_status_label(row)) {
			const String status = label->get_text();
			// The prefix test runs on the lower-cased text, so "Debug session started." is skipped
			// as well.
			if (!status.is_empty() && !status.to_lower().begins_with(STATUS_SKIP_PREFIX)) {
				r_block += vformat(STATUS_TEXT, status);
				added = true;
			}
		}
	} else {
		logger->log_error(NO_STATUS_BOX_TEXT, true);
	}
	// The stack tree is looked up even when the status row was missing.
	Tree *tree = QUORLEditorPanels::find_area_tree(p_area);
	if (tree == nullptr) {
		logger->log_error(NO_STACK_TREE_TEXT, true);
		return added;
	}
	// Stack frames are read from column 0 of the tree.
	const String items = collect_tree_item_texts(tree, STACK_FRAME_LINE, 0);
	if (items.is_empty()) {
		return added;
	}
	r_block += vformat(STACK_TRACE_TEXT, items);
	// Returns true once frames were added, even when the status line was skipped.
	return true;
}

bool QUORLToolGetGodotErrors::append_errors_area(Node *p_area, String &r_block) {
	Tree *tree = QUORLEditorPanels::find_area_tree(p_area);
	if (tree == nullptr) {
		logger->log_error(NO_ERROR_TREE_TEXT, true);
		return false;
	}
	// Game errors and warnings are read from column 1 of the tree.
	const String items = collect_tree_item_texts(tree, GAME_ERROR_LINE, 1);
	if (items.is_empty()) {
		return false;
	}
	r_block += vformat(GAME_ERRORS_TEXT, items);
	return true;
}

// Only the root's direct children are read; the root itself and deeper items do not appear. A tree
// without a root gives an empty string, which the callers treat as nothing to add.
String QUORLToolGetGodotErrors::collect_tree_item_texts(Tree *p_tree, const char *p_item_line, int32_t p_column) {
	TreeItem *root = p_tree->get_root();
	if (root == nullptr) {
		return String();
	}
	String out;
	for (TreeItem *item = root->get_first_child(); item != nullptr; item = item->get_next()) {
		out += vformat(p_item_line, item->get_text(p_column));
	}
	return out;
}

// find_output_label sets label only when it returns FOUND.
bool QUORLToolGetGodotErrors::append_output_log_section(int32_t p_line_count, String &r_text) {
	RichTextLabel *label = nullptr;
	switch (QUORLEditorPanels::find_output_label(label)) {
		case QUORLEditorPanels::FOUND:
			break;
		case QUORLEditorPanels::NO_OUTPUT_LABEL:
			logger->log_error(NO_OUTPUT_LABEL_TEXT, true);
			return false;
		default:
			logger->log_error(NO_OUTPUT_PANEL_TEXT, true);
			return false;
	}
	const PackedStringArray lines = label->get_parsed_text().split("\n", true, 0);
	// The split keeps empty elements, so the text "a\nb\nc\n" gives 4 elements: a, b, c and an
	// empty one.
	const int32_t count = int32_t(lines.size());
	// One element more than asked for: a text ending with a line break ends with an empty element.
	const int64_t first = std::clamp<int64_t>(int64_t(count) - int64_t(p_line_count) - 1, 0, count);
	// With those 4 elements and p_line_count 2, first is 4 - 2 - 1 = 1, so the output is "b\nc\n",
	// which trims to "b\nc". When fewer lines exist than asked for, the clamp to 0 returns the
	// whole text.
	String out;
	for (int64_t i = first; i < count; i++) {
		out += lines[i];
		// Line breaks go between elements only, never after the last one.
		if (i < count - 1) {
			out += "\n";
		}
	}
	// The section is added even when the panel is empty, leaving nothing between the two markers.
	r_text += vformat(OUTPUT_TEXT, out.strip_edges(true, true));
	return true;
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolGetGodotErrors)

} // namespace godot

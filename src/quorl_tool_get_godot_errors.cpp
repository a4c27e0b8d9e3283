/*
 * Gathers what the editor shows about problems into one text reply: the current script's path, the
 * script editor's error panel, every page of the Debugger panel and the Output panel's last lines,
 * followed by fixed closing notes. Each section finds its editor controls by node name patterns,
 * starting from the base control or the script editor, and appends to a shared string. A section
 * whose controls are not found is left out; for the debugger and output sections, a log line says
 * so. The section methods return whether they added text, but execute carries on either way.
 */
#include "quorl_tool_get_godot_errors.h"

#include "quorl_tool_helpers.h"

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/label.hpp>
#include <godot_cpp/classes/rich_text_label.hpp>
#include <godot_cpp/classes/script.hpp>
#include <godot_cpp/classes/script_editor.hpp>
#include <godot_cpp/classes/script_editor_base.hpp>
#include <godot_cpp/classes/tree.hpp>
#include <godot_cpp/classes/tree_item.hpp>
#include <godot_cpp/classes/v_split_container.hpp>

#include <algorithm>

namespace godot {

namespace {

const char *TOOL_NAME = "get_godot_errors";
const char *TOOL_DESCRIPTION = "Returns what the Godot editor shows about problems: the script open in the script editor and its "
							   "error panel, the debugger's pages (stack trace and the running game's errors and warnings) and the "
							   "last lines of the Output panel. Call it after a change, after running the game, or when something "
							   "does not work as expected.";
const char *LOGGER_NAME = "GetGodotErrors";

const char *LINE_COUNT = "line_count";
const char *LINE_COUNT_DESCRIPTION = "How many of the Output panel's last lines to return. Default: ";
constexpr int32_t DEFAULT_LINE_COUNT = 20;

// Name patterns and prefixes that pick the editor's controls (Godot 4.2's editor names them so).
const char *SPLIT_CONTAINER_PATTERN = "*VSplitContainer*";
const char *ERROR_PANEL_PATTERN = "*RichTextLabel*";
// Among the split container's RichTextLabels, only one whose parsed text opens with this prefix is
// taken as the error panel.
const char *ERROR_PANEL_PREFIX = "Line ";
const char *DEBUGGER_PATTERN = "*EditorDebuggerNode*";
const char *TAB_CONTAINER_PATTERN = "*TabContainer*";
// No wildcard here: the stack trace area must be named exactly so.
const char *LABEL_AND_TREE_AREA_PATTERN = "Stack Trace";
// The page is renamed "Errors (N)" while it lists N entries.
const char *TREE_AREA_PATTERN = "Errors*";
const char *STATUS_BOX_PATTERN = "*HBoxContainer*";
const char *STATUS_LABEL_PATTERN = "*Label*";
// Status texts that open with this prefix, in any case, are left out.
const char *STATUS_SKIP_PREFIX = "debug session";
const char *FIRST_TREE_PATTERN = "*Tree*";
// Same pattern as the first tree, but it is searched within the errors area rather than the stack
// trace area.
const char *SECOND_TREE_PATTERN = "*Tree*";
const char *OUTPUT_PANEL_PATTERN = "*EditorLog*";
const char *OUTPUT_LABEL_PATTERN = "*RichTextLabel*";

const char *CURRENT_SCRIPT_HEADING = "Current script: ";
const char *SCRIPT_ERRORS_HEADING = "Errors in the current script:\n- ";
const char *PAGE_HEADING_START = "=== Debugger: ";
const char *PAGE_HEADING_END = " ===\n";
const char *STATUS_HEADING = "Status: ";
const char *FIRST_TREE_HEADING = "\nStack trace:\n";
const char *FIRST_ITEM_PREFIX = "  ";
const char *SECOND_TREE_HEADING = "\nErrors and warnings of the running game:\n";
const char *SECOND_ITEM_PREFIX = "  - ";
const char *EMPTY_PAGE_TEXT = "(nothing to show)\n";
const char *OUTPUT_HEADING = "\n\n=== Last lines of the Output panel ===\n";
const char *OUTPUT_CLOSING = "\n=== End of the Output panel ===";
// These notes are appended in this order after all sections, on every call.
const char *CLOSING_TEXTS[] = {
	"\n\nNotes:",
	"\n- Script errors are those of the script open in the script editor; open a script with view_script to check it.",
	"\n- The debugger lists errors of the game run from the editor (play_scene); it is empty until the game runs.",
	"\n- clear_output_logs empties the Output panel, so that the next call shows only new lines.",
};

const char *NO_DEBUGGER_TEXT = "The editor's Debugger panel was not found; its errors are left out.";
const char *NO_TAB_CONTAINER_TEXT = "The Debugger panel has no tab container; its errors are left out.";
const char *NO_PAGES_TEXT = "The Debugger panel has no pages; its errors are left out.";
const char *NO_FIRST_AREA_TEXT = "A Debugger page has no stack trace area: ";
const char *NO_SECOND_AREA_TEXT = "A Debugger page has no errors area: ";
const char *NO_STATUS_BOX_TEXT = "The stack trace area has no status row.";
const char *NO_FIRST_TREE_TEXT = "The stack trace area has no stack tree.";
const char *NO_SECOND_TREE_TEXT = "The errors area has no error tree.";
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
	parameters.push_back(make_parameter(LINE_COUNT)
								 ->set_description(String(LINE_COUNT_DESCRIPTION) + String::num_int64(DEFAULT_LINE_COUNT))
								 ->set_type(QUORLToolParameter::TYPE_NUMBER));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolGetGodotErrors::execute(const Dictionary &p_arguments) {
	// An absent line_count means 20; the Variant is read as int64 and narrowed. Zero or negative
	// counts are kept as they are and handled by the clamp in append_output_log_section.
	const int32_t line_count = int32_t(int64_t(p_arguments.get(LINE_COUNT, DEFAULT_LINE_COUNT)));
	String text;
	append_current_script_section(text);
	append_script_errors_section(text);
	append_debugger_section(text);
	append_output_log_section(line_count, text);
	for (const char *closing : CLOSING_TEXTS) {
		text += closing;
	}
	// Trimming both ends drops the leading line breaks left behind when the first sections added
	// nothing.
	return make_success_result(text.strip_edges(true, true), QUORLToolCallResult::KIND_TEXT);
}

void QUORLToolGetGodotErrors::append_current_script_section(String &r_text) {
	ScriptEditor *script_editor = EditorInterface::get_singleton()->get_script_editor();
	if (script_editor == nullptr) {
		return;
	}
	Ref<Script> script = script_editor->get_current_script();
	if (script.is_null()) {
		return;
	}
	r_text += String(CURRENT_SCRIPT_HEADING) + script->get_path();
}

bool QUORLToolGetGodotErrors::append_script_errors_section(String &r_text) {
	ScriptEditor *script_editor = EditorInterface::get_singleton()->get_script_editor();
	// Same check as in the current script section, so errors are only reported for a script that
	// is open.
	if (script_editor == nullptr || script_editor->get_current_script().is_null()) {
		return false;
	}
	ScriptEditorBase *editor = script_editor->get_current_editor();
	if (editor == nullptr) {
		return false;
	}
	// Looks at the current editor's direct children only, unowned nodes included.
	VSplitContainer *split = Object::cast_to<VSplitContainer>(editor->find_child(SPLIT_CONTAINER_PATTERN, false, false));
	if (split == nullptr) {
		return false;
	}
	TypedArray<Node> candidates = split->find_children(ERROR_PANEL_PATTERN, "", false, false);
	for (int64_t i = 0; i < candidates.size(); i++) {
		RichTextLabel *panel = Object::cast_to<RichTextLabel>(candidates[i]);
		if (panel == nullptr) {
			continue;
		}
		const String panel_text = panel->get_parsed_text();
		if (!panel_text.begins_with(ERROR_PANEL_PREFIX)) {
			continue;
		}
		const PackedStringArray lines = panel_text.strip_edges(true, true).split("\n", true, 0);
		const String bullets = String("\n- ").join(lines);
		r_text += String("\n") + (String(SCRIPT_ERRORS_HEADING) + bullets).strip_edges(true, true);
		return true;
	}
	return false;
}

bool QUORLToolGetGodotErrors::append_debugger_section(String &r_text) {
	Control *base = EditorInterface::get_singleton()->get_base_control();
	// A recursive search that includes the editor's unowned nodes; the first match is taken.
	Node *debugger = base->find_child(DEBUGGER_PATTERN, true, false);
	if (debugger == nullptr) {
		logger->log_error(NO_DEBUGGER_TEXT, true);
		return false;
	}
	Node *tabs = debugger->find_child(TAB_CONTAINER_PATTERN, true, false);
	if (tabs == nullptr) {
		logger->log_error(NO_TAB_CONTAINER_TEXT, true);
		return false;
	}
	TypedArray<Node> pages = tabs->get_children(false);
	if (pages.is_empty()) {
		logger->log_error(NO_PAGES_TEXT, true);
		return false;
	}

	String blocks;
	for (int64_t i = 0; i < pages.size(); i++) {
		Node *page = Object::cast_to<Node>(pages[i]);
		if (page == nullptr) {
			continue;
		}
		// Each child of the tab container is treated as a page and headed by its node name.
		String block = String(PAGE_HEADING_START) + String(page->get_name()) + String(PAGE_HEADING_END);
		bool got = false;
		if (Node *first = page->find_child(LABEL_AND_TREE_AREA_PATTERN, true, false)) {
			got = append_label_and_tree_area(first, block);
		} else {
			logger->log_error(String(NO_FIRST_AREA_TEXT) + String(page->get_name()), true);
		}
		if (Node *second = page->find_child(TREE_AREA_PATTERN, true, false)) {
			// The area call comes before "|| got" so that it always runs; with got first, a page
			// whose stack trace area added text would skip its errors area.
			got = append_tree_area(second, block) || got;
		} else {
			logger->log_error(String(NO_SECOND_AREA_TEXT) + String(page->get_name()), true);
		}
		if (!got) {
			// A page where neither area added text still appears, with this placeholder.
			block += EMPTY_PAGE_TEXT;
		}
		blocks += block;
	}
	// Empty only when no child of the tab container was a Node, in which case nothing is appended.
	const String trimmed = blocks.strip_edges(true, true);
	if (trimmed.is_empty()) {
		return false;
	}
	r_text += String("\n\n") + trimmed;
	return true;
}

bool QUORLToolGetGodotErrors::append_label_and_tree_area(Node *p_area, String &r_block) {
	bool added = false;
	// The status row is a direct child of the area, and its label a direct child of the row; a
	// missing label is skipped without a log line.
	if (Node *box = p_area->find_child(STATUS_BOX_PATTERN, false, false)) {
		if (Label *label = Object::cast_to<Label>(box->find_child(STATUS_LABEL_PATTERN, false, false))) {
			const String status = label->get_text();
			if (!status.is_empty() && !status.to_lower().begins_with(STATUS_SKIP_PREFIX)) {
				r_block += String(STATUS_HEADING) + status;
				added = true;
			}
		}
	} else {
		logger->log_error(NO_STATUS_BOX_TEXT, true);
	}
	Tree *tree = Object::cast_to<Tree>(p_area->find_child(FIRST_TREE_PATTERN, true, false));
	if (tree == nullptr) {
		logger->log_error(NO_FIRST_TREE_TEXT, true);
		return added;
	}
	// The stack tree's text is read from column 0, the error tree's from column 1.
	const String items = collect_tree_item_texts(tree, FIRST_ITEM_PREFIX, 0);
	if (items.is_empty()) {
		return added;
	}
	r_block += String(FIRST_TREE_HEADING) + items;
	return true;
}

bool QUORLToolGetGodotErrors::append_tree_area(Node *p_area, String &r_block) {
	Tree *tree = Object::cast_to<Tree>(p_area->find_child(SECOND_TREE_PATTERN, true, false));
	if (tree == nullptr) {
		logger->log_error(NO_SECOND_TREE_TEXT, true);
		return false;
	}
	const String items = collect_tree_item_texts(tree, SECOND_ITEM_PREFIX, 1);
	if (items.is_empty()) {
		return false;
	}
	r_block += String(SECOND_TREE_HEADING) + items;
	return true;
}

String QUORLToolGetGodotErrors::collect_tree_item_texts(Tree *p_tree, const String &p_prefix, int32_t p_column) {
	TreeItem *root = p_tree->get_root();
	if (root == nullptr) {
		return String();
	}
	String out;
	// Only the root's direct children are read, one line each; deeper items are not visited and
	// the root's own text is left out.
	for (TreeItem *item = root->get_first_child(); item != nullptr; item = item->get_next()) {
		out += p_prefix + item->get_text(p_column) + String("\n");
	}
	return out;
}

bool QUORLToolGetGodotErrors::append_output_log_section(int32_t p_line_count, String &r_text) {
	Control *base = EditorInterface::get_singleton()->get_base_control();
	Node *panel = base->find_child(OUTPUT_PANEL_PATTERN, true, false);
	if (panel == nullptr) {
		logger->log_error(NO_OUTPUT_PANEL_TEXT, true);
		return false;
	}
	RichTextLabel *label = Object::cast_to<RichTextLabel>(panel->find_child(OUTPUT_LABEL_PATTERN, true, false));
	if (label == nullptr) {
		logger->log_error(NO_OUTPUT_LABEL_TEXT, true);
		return false;
	}
	const PackedStringArray lines = label->get_parsed_text().split("\n", true, 0);
	// For example, five lines ending with a line break split into six elements, the last one
	// empty. With a line count of 3, first = 6 - 3 - 1 = 2, so elements 2 to 5 give the last three
	// lines plus the empty one, which the trim removes. A count above the lines available clamps
	// first to 0.
	const int32_t count = int32_t(lines.size());
	// One element more than asked for: a text ending with a line break ends with an empty element.
	const int64_t first = std::clamp<int64_t>(int64_t(count) - int64_t(p_line_count) - 1, 0, count);
	String out;
	for (int64_t i = first; i < count; i++) {
		out += lines[i];
		if (i < count - 1) {
			out += "\n";
		}
	}
	// The heading and closing are added even when the panel holds no text, so this section is
	// always framed.
	r_text += String(OUTPUT_HEADING) + out.strip_edges(true, true) + String(OUTPUT_CLOSING);
	return true;
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolGetGodotErrors)

} // namespace godot

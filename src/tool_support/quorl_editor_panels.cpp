/*
 * Finds the editor's own panels by searching the control tree under the editor's base control for
 * names that match wildcard patterns, then stepping through fixed child positions. The finders
 * that return Lookup clear their out parameter first and report the first step of the layout that
 * failed; the others return null instead. The Debugger finders chain: the pages give the stack
 * trace and errors areas, the stack trace area gives its status row and label, and any area gives
 * its Tree.
 */
#include "tool_support/quorl_editor_panels.h"

#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/h_box_container.hpp>
#include <godot_cpp/classes/label.hpp>
#include <godot_cpp/classes/rich_text_label.hpp>
#include <godot_cpp/classes/script_editor_base.hpp>
#include <godot_cpp/classes/tree.hpp>
#include <godot_cpp/classes/v_box_container.hpp>
#include <godot_cpp/classes/v_split_container.hpp>

namespace godot {

namespace {

// Name patterns and prefixes that pick the editor's controls (Godot 4.2's editor names them so).
const char *OUTPUT_PANEL_PATTERN = "*EditorLog*";
// These patterns use find_child's wildcards. The stars let a class name sit anywhere in a node's
// name, "Stack Trace" must match a whole name, and "Errors*" also matches "Errors (3)".
const char *OUTPUT_LABEL_PATTERN = "*RichTextLabel*";
const char *DEBUGGER_PATTERN = "*EditorDebuggerNode*";
const char *TAB_CONTAINER_PATTERN = "*TabContainer*";
const char *STACK_TRACE_AREA_PATTERN = "Stack Trace";
const char *ERRORS_AREA_PATTERN = "Errors*";
const char *STATUS_ROW_PATTERN = "*HBoxContainer*";
const char *STATUS_LABEL_PATTERN = "*Label*";
const char *TREE_PATTERN = "*Tree*";
const char *SPLIT_CONTAINER_PATTERN = "*VSplitContainer*";
const char *SCRIPT_ERRORS_PANEL_PATTERN = "*RichTextLabel*";
const char *SCRIPT_ERRORS_PREFIX = "Line ";

// Searches the whole tree under the base control. Owned is false so that nodes without an owner
// can match, and the first match in tree order wins.
Node *find_in_editor(const char *p_pattern) {
	Control *base = EditorInterface::get_singleton()->get_base_control();
	return base->find_child(p_pattern, true, false);
}

// The first child of a node, or its last one, as the given class; null when there is none.
template <typename T>
T *first_child_as(Node *p_node) {
	// Internal children are left out of both the count and the index, so position 0 is the first
	// non-internal child; a child of another class also gives null.
	return p_node->get_child_count(false) > 0 ? Object::cast_to<T>(p_node->get_child(0, false)) : nullptr;
}

template <typename T>
T *last_child_as(Node *p_node) {
	const int32_t count = p_node->get_child_count(false);
	return count > 0 ? Object::cast_to<T>(p_node->get_child(count - 1, false)) : nullptr;
}

} // namespace

QUORLEditorPanels::Lookup QUORLEditorPanels::find_output_clear_button(Button *&r_button) {
	r_button = nullptr;
	// The Output panel's last column holds a row whose first button clears it.
	Node *panel = find_in_editor(OUTPUT_PANEL_PATTERN);
	if (panel == nullptr) {
		return NO_OUTPUT_PANEL;
	}
	VBoxContainer *column = last_child_as<VBoxContainer>(panel);
	if (column == nullptr) {
		return NO_BUTTON_COLUMN;
	}
	HBoxContainer *row = first_child_as<HBoxContainer>(column);
	if (row == nullptr) {
		return NO_BUTTON_ROW;
	}
	r_button = first_child_as<Button>(row);
	return r_button == nullptr ? NO_CLEAR_BUTTON : FOUND;
}

QUORLEditorPanels::Lookup QUORLEditorPanels::find_output_label(RichTextLabel *&r_label) {
	r_label = nullptr;
	Node *panel = find_in_editor(OUTPUT_PANEL_PATTERN);
	if (panel == nullptr) {
		return NO_OUTPUT_PANEL;
	}
	r_label = Object::cast_to<RichTextLabel>(panel->find_child(OUTPUT_LABEL_PATTERN, true, false));
	return r_label == nullptr ? NO_OUTPUT_LABEL : FOUND;
}

QUORLEditorPanels::Lookup QUORLEditorPanels::find_debugger_pages(TypedArray<Node> &r_pages) {
	r_pages.clear();
	Node *debugger = find_in_editor(DEBUGGER_PATTERN);
	if (debugger == nullptr) {
		return NO_DEBUGGER;
	}
	Node *tabs = debugger->find_child(TAB_CONTAINER_PATTERN, true, false);
	if (tabs == nullptr) {
		return NO_DEBUGGER_TABS;
	}
	// Only non-internal children of the tab container count as pages; an empty container gives
	// NO_DEBUGGER_PAGES.
	r_pages = tabs->get_children(false);
	return r_pages.is_empty() ? NO_DEBUGGER_PAGES : FOUND;
}

Node *QUORLEditorPanels::find_stack_trace_area(Node *p_page) {
	return p_page->find_child(STACK_TRACE_AREA_PATTERN, true, false);
}

Node *QUORLEditorPanels::find_errors_area(Node *p_page) {
	return p_page->find_child(ERRORS_AREA_PATTERN, true, false);
}

Node *QUORLEditorPanels::find_status_row(Node *p_stack_trace_area) {
	return p_stack_trace_area->find_child(STATUS_ROW_PATTERN, false, false);
}

Label *QUORLEditorPanels::find_status_label(Node *p_status_row) {
	return Object::cast_to<Label>(p_status_row->find_child(STATUS_LABEL_PATTERN, false, false));
}

Tree *QUORLEditorPanels::find_area_tree(Node *p_area) {
	return Object::cast_to<Tree>(p_area->find_child(TREE_PATTERN, true, false));
}

RichTextLabel *QUORLEditorPanels::find_script_errors_panel(ScriptEditorBase *p_editor) {
	VSplitContainer *split = Object::cast_to<VSplitContainer>(p_editor->find_child(SPLIT_CONTAINER_PATTERN, false, false));
	if (split == nullptr) {
		return nullptr;
	}
	// Direct children of any class (an empty type), owned or not, are searched. Several labels can
	// match, so each one is tested by its text.
	TypedArray<Node> candidates = split->find_children(SCRIPT_ERRORS_PANEL_PATTERN, "", false, false);
	for (int64_t i = 0; i < candidates.size(); i++) {
		RichTextLabel *panel = Object::cast_to<RichTextLabel>(candidates[i]);
		// get_parsed_text gives the text without BBCode tags, so the prefix test sees only the
		// visible text.
		if (panel != nullptr && panel->get_parsed_text().begins_with(SCRIPT_ERRORS_PREFIX)) {
			return panel;
		}
	}
	return nullptr;
}

} // namespace godot

#ifndef QUORL_EDITOR_PANELS_H
#define QUORL_EDITOR_PANELS_H

#include <godot_cpp/variant/typed_array.hpp>

namespace godot {

class Button;
class Label;
class Node;
class RichTextLabel;
class ScriptEditorBase;
class Tree;

// The editor's panels as Godot 4.2 names and lays out its control tree (recorded in tests/golden/editor_tree.txt):
// the Output panel (EditorLog), the Debugger (EditorDebuggerNode) with its session pages, and the error panel of a
// script's editor. The tools that read or press these panels find them here.
class QUORLEditorPanels {
public:
	// The outcome of a lookup that follows a panel's layout step by step: FOUND, or the first step that failed.
	enum Lookup {
		FOUND,
		NO_OUTPUT_PANEL,
		// The Output panel's last child is not its button column (VBoxContainer).
		NO_BUTTON_COLUMN,
		// The button column's first child is not a row of buttons (HBoxContainer).
		NO_BUTTON_ROW,
		// The first child of the button row is not a Button.
		NO_CLEAR_BUTTON,
		NO_OUTPUT_LABEL,
		NO_DEBUGGER,
		NO_DEBUGGER_TABS,
		NO_DEBUGGER_PAGES,
	};

	// The Output panel's clear button.
	static Lookup find_output_clear_button(Button *&r_button);
	// The Output panel's text: what the editor printed, errors and warnings included.
	static Lookup find_output_label(RichTextLabel *&r_label);
	// The Debugger's pages, one per debug session.
	static Lookup find_debugger_pages(TypedArray<Node> &r_pages);
	// A Debugger page's stack trace area, or null.
	static Node *find_stack_trace_area(Node *p_page);
	// A Debugger page's errors area (named "Errors (N)" while it lists N entries), or null.
	static Node *find_errors_area(Node *p_page);
	// The stack trace area's status row, or null.
	static Node *find_status_row(Node *p_stack_trace_area);
	// The status row's label, or null.
	static Label *find_status_label(Node *p_status_row);
	// The tree of a Debugger area (the stack frames, or the game's errors), or null.
	static Tree *find_area_tree(Node *p_area);
	// The error panel of a script's editor while it shows errors (its text begins with "Line "), or null.
	static RichTextLabel *find_script_errors_panel(ScriptEditorBase *p_editor);
};

} // namespace godot

#endif // QUORL_EDITOR_PANELS_H

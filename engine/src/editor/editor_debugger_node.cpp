/*
 * Builds the editor's Debugger panel and feeds it from a running game. EditorDebuggerNode holds
 * one ScriptEditorDebugger session, whose constructor lays out the Stack Trace, Errors and other
 * pages. Once ready, the node listens on REMOTE_DEBUG_PORT on the loopback address. On each
 * internal process frame it accepts a game connection, gathers its bytes into newline-ended JSON
 * lines and routes each line: errors and warnings go to the session's Errors tree, other prints to
 * the Output log. When the game disconnects or another connects, the session is ended and its
 * buffered bytes dropped.
 */
#include "editor/editor_debugger_node.h"

#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/h_box_container.hpp>
#include <godot_cpp/classes/h_split_container.hpp>
#include <godot_cpp/classes/json.hpp>
#include <godot_cpp/classes/label.hpp>
#include <godot_cpp/classes/line_edit.hpp>
#include <godot_cpp/classes/tab_container.hpp>
#include <godot_cpp/classes/timer.hpp>
#include <godot_cpp/classes/tree.hpp>
#include <godot_cpp/classes/tree_item.hpp>
#include <godot_cpp/classes/v_box_container.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "core/remote_debugger.h"
#include "editor/editor_gui.h"
#include "editor/editor_log.h"
#include "editor/editor_node.h"

namespace godot::internal {

namespace {

// Parents p_child under p_parent and hands it back typed, so creation and placement fit in one
// expression.
template <class T>
T *add(Node *p_parent, T *p_child) {
	p_parent->add_child(p_child);
	return p_child;
}

Button *add_button(Node *p_parent, const char *p_text, const char *p_tooltip = "") {
	Button *button = add(p_parent, memnew(Button));
	button->set_text(p_text);
	button->set_tooltip_text(p_tooltip);
	return button;
}

Label *add_label(Node *p_parent, const char *p_text) {
	Label *label = add(p_parent, memnew(Label));
	label->set_text(p_text);
	return label;
}

// Every tree gets a hidden root at once, so items can be added under get_root() straight away.
Tree *add_tree(Node *p_parent, int p_columns) {
	Tree *tree = add(p_parent, memnew(Tree));
	tree->set_columns(p_columns);
	tree->set_hide_root(true);
	tree->set_v_size_flags(Control::SIZE_EXPAND_FILL);
	tree->set_h_size_flags(Control::SIZE_EXPAND_FILL);
	tree->create_item();
	return tree;
}

// A page of the session's tabs, named as the engine names it (the name is its tab title).
template <class T>
T *add_page(TabContainer *p_tabs, const char *p_class, const char *p_name) {
	T *page = add(p_tabs, editor_gui::make_control<T>(p_class));
	page->set_name(p_name);
	return page;
}

} // namespace

// The order of the build calls sets the order of the tabs: Stack Trace first, then Errors, then
// the rest.
ScriptEditorDebugger::ScriptEditorDebugger() {
	tabs = add(this, memnew(TabContainer));
	_build_stack_trace_page();
	_build_errors_page();
	_build_other_pages();
}

void ScriptEditorDebugger::_build_stack_trace_page() {
	VBoxContainer *page = add_page<VBoxContainer>(tabs, "VBoxContainer", "Stack Trace");

	HBoxContainer *status = add(page, memnew(HBoxContainer));
	reason = add(status, memnew(Label));
	reason->set_h_size_flags(SIZE_EXPAND_FILL);
	static const char *const buttons[][2] = {
		{ "", "Skip Breakpoints" }, { "", "Copy Error" }, { "", "Step Into" }, { "", "Step Over" }, { "", "Break" }, { "", "Continue" }
	};
	// A separator goes before buttons 0, 1, 2 and 4, grouping them as Skip Breakpoints | Copy
	// Error | Step Into, Step Over | Break, Continue; the buttons carry only tooltips, their text
	// being empty.
	for (int i = 0; i < 6; i++) {
		if (i == 0 || i == 1 || i == 2 || i == 4) {
			add(status, editor_gui::make_control<Control>("VSeparator"));
		}
		add_button(status, buttons[i][0], buttons[i][1]);
	}

	HSplitContainer *split = add(page, memnew(HSplitContainer));
	split->set_v_size_flags(SIZE_EXPAND_FILL);
	HSplitContainer *inner = add(split, memnew(HSplitContainer));
	inner->set_h_size_flags(SIZE_EXPAND_FILL);
	VBoxContainer *stack = add(inner, memnew(VBoxContainer));
	stack->set_h_size_flags(SIZE_EXPAND_FILL);
	HBoxContainer *thread_row = add(stack, memnew(HBoxContainer));
	add_label(thread_row, "Thread:");
	add(thread_row, editor_gui::make_control<Control>("OptionButton"));
	stack_dump = add_tree(stack, 1);
	VBoxContainer *inspector = add(inner, memnew(VBoxContainer));
	inspector->set_h_size_flags(SIZE_EXPAND_FILL);
	HBoxContainer *filter_row = add(inspector, memnew(HBoxContainer));
	LineEdit *filter = add(filter_row, memnew(LineEdit));
	filter->set_placeholder("Filter Stack Variables");
	Control *variables = add(inspector, editor_gui::make_control<Control>("EditorDebuggerInspector"));
	variables->set_v_size_flags(SIZE_EXPAND_FILL);
	add(variables, memnew(VBoxContainer));
	// The breakpoints tree sits beside the inner split, at the right of the page.
	breakpoints_tree = add_tree(split, 1);
}

void ScriptEditorDebugger::_build_errors_page() {
	VBoxContainer *page = add_page<VBoxContainer>(tabs, "VBoxContainer", "Errors");
	HBoxContainer *buttons = add(page, memnew(HBoxContainer));
	add_button(buttons, "Expand All");
	add_button(buttons, "Collapse All");
	add(buttons, memnew(Control))->set_h_size_flags(SIZE_EXPAND_FILL);
	Button *clear = add_button(buttons, "Clear");
	clear->connect("pressed", callable_mp(this, &ScriptEditorDebugger::clear_errors));
	error_tree = add_tree(page, 2);
	// Removes the root add_tree made, so the tree stays empty until add_error creates the root for
	// its first entry.
	error_tree->clear();
}

void ScriptEditorDebugger::_build_other_pages() {
	VBoxContainer *profiler = add_page<VBoxContainer>(tabs, "EditorProfiler", "Profiler");
	add(profiler, memnew(HBoxContainer));
	add_tree(add(profiler, memnew(HSplitContainer)), 3);

	VBoxContainer *visual = add_page<VBoxContainer>(tabs, "EditorVisualProfiler", "Visual Profiler");
	add(visual, memnew(HBoxContainer));
	add_tree(add(visual, memnew(HSplitContainer)), 3);

	HSplitContainer *monitors = add_page<HSplitContainer>(tabs, "EditorPerformanceProfiler", "Monitors");
	add_tree(monitors, 2);
	add_label(add(monitors, memnew(Control)), "Pick one or more items from the list to display the graph.");

	VBoxContainer *video_ram = add_page<VBoxContainer>(tabs, "VBoxContainer", "Video RAM");
	HBoxContainer *video_row = add(video_ram, memnew(HBoxContainer));
	add_label(video_row, "List of Video Memory Usage by Resource: ");
	add_label(video_row, "Total: ");
	add_tree(add(video_ram, memnew(VBoxContainer)), 4);

	VBoxContainer *misc = add_page<VBoxContainer>(tabs, "VBoxContainer", "Misc");
	Control *grid = add(misc, editor_gui::make_control<Control>("GridContainer"));
	add_label(grid, "Clicked Control:");
	add(grid, memnew(LineEdit));
	add_label(grid, "Clicked Control Type:");
	add(grid, memnew(LineEdit));

	VBoxContainer *network = add_page<VBoxContainer>(tabs, "EditorNetworkProfiler", "Network Profiler");
	add(network, memnew(HBoxContainer));
	HSplitContainer *network_split = add(network, memnew(HSplitContainer));
	add_tree(network_split, 3);
	add_tree(network_split, 5);
}

void ScriptEditorDebugger::set_reason(const String &p_reason) {
	reason->set_text(p_reason);
	reason->set_tooltip_text(p_reason);
}

void ScriptEditorDebugger::add_error(uint64_t p_msec, const String &p_function, const String &p_message, bool p_warning,
		const String &p_script_file, int p_script_line, const String &p_script_function) {
	// For p_msec 3723456: hours 1, minutes 2, seconds 3, msec 456, giving "1:02:03:0456".
	uint64_t hours = p_msec / 3600000;
	uint64_t minutes = (p_msec / 60000) % 60;
	uint64_t seconds = (p_msec / 1000) % 60;
	uint64_t msec = p_msec % 1000;
	String time = String::num_int64(int64_t(hours)) + String(":") + String::num_int64(int64_t(minutes)).pad_zeros(2) + String(":") + String::num_int64(int64_t(seconds)).pad_zeros(2) + String(":") + String::num_int64(int64_t(msec)).pad_zeros(4);
	// The title names the script frame when there is one, else the engine function.
	String title;
	if (!p_script_file.is_empty()) {
		title = p_script_file.get_file() + String(":") + String::num_int64(p_script_line) + String(" @ ") + p_script_function + String("(): ");
	} else if (!p_function.is_empty()) {
		title = p_function + String(": ");
	}
	title += p_message;

	// The list's hidden root is made with the first entry.
	TreeItem *root = error_tree->get_root();
	if (root == nullptr) {
		root = error_tree->create_item();
	}
	TreeItem *item = error_tree->create_item(root);
	// Each entry starts collapsed; its one child holds <Error> or <Warning> and the full message.
	item->set_collapsed(true);
	item->set_text(0, time);
	item->set_text(1, title);
	TreeItem *detail = error_tree->create_item(item);
	detail->set_text(0, p_warning ? String("<Warning>") : String("<Error>"));
	detail->set_text(1, p_message);
	(p_warning ? warning_count : error_count)++;
	_update_errors_name();
}

void ScriptEditorDebugger::clear_errors() {
	error_tree->clear();
	error_count = 0;
	warning_count = 0;
	_update_errors_name();
}

// The page's name is its tab's title: "Errors", or "Errors (N)" while it lists N entries.
void ScriptEditorDebugger::_update_errors_name() {
	int total = error_count + warning_count;
	// error_tree's parent is the Errors page, whose name is its tab title; 3 errors and 2 warnings
	// give "Errors (5)".
	error_tree->get_parent()->set_name(total == 0 ? String("Errors") : String("Errors (") + String::num_int64(total) + String(")"));
}

EditorDebuggerNode::EditorDebuggerNode() {
	tabs = add(this, memnew(TabContainer));
	// The single session is named like the engine's first tab; get_default_debugger returns it.
	session = add(tabs, memnew(ScriptEditorDebugger));
	session->set_name("Session 1");
}

void EditorDebuggerNode::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_READY: {
			server.instantiate();
			// Another editor may hold the port; its games then report there.
			if (server->listen(REMOTE_DEBUG_PORT, "127.0.0.1") == OK) {
				// _poll_game uses server without a check, so processing is turned on only after
				// listen succeeded.
				set_process_internal(true);
			}
		} break;
		case NOTIFICATION_INTERNAL_PROCESS: {
			_poll_game();
		} break;
		case NOTIFICATION_EXIT_TREE: {
			if (server.is_valid()) {
				server->stop();
			}
			peer.unref();
		} break;
	}
}

void EditorDebuggerNode::_poll_game() {
	// Only one game is followed at a time: a new connection ends the current session and starts
	// reading with an empty buffer.
	if (server->is_connection_available()) {
		if (peer.is_valid()) {
			_end_session();
		}
		peer = server->take_connection();
		pending.clear();
		session->set_reason("Debug session started.");
	}
	if (peer.is_null()) {
		return;
	}
	// What the game sent before it went is read first.
	const int32_t available = peer->get_status() == StreamPeerTCP::STATUS_CONNECTED ? peer->get_available_bytes() : 0;
	if (available > 0) {
		// get_partial_data returns an error code and the bytes; index 1 is the data.
		Array got = peer->get_partial_data(available);
		PackedByteArray bytes = got[1];
		// pending keeps bytes across frames, so a message split between reads is handled once its
		// newline arrives: "{a}\n{b" handles {a} and keeps "{b".
		pending.append(reinterpret_cast<const char *>(bytes.ptr()), size_t(bytes.size()));
		size_t end;
		while ((end = pending.find('\n')) != std::string::npos) {
			_handle_message(String::utf8(pending.c_str(), int64_t(end)));
			pending.erase(0, end + 1);
		}
	}
	// Polling after the read updates the status; a dropped connection ends the session only after
	// its last data has been handled.
	peer->poll();
	if (peer->get_status() != StreamPeerTCP::STATUS_CONNECTED) {
		_end_session();
	}
}

void EditorDebuggerNode::_handle_message(const String &p_line) {
	// Missing keys fall back to empty text and zero numbers.
	const Dictionary message = JSON::parse_string(p_line);
	const String type = message.get("type", String());
	const String text = message.get("text", String());
	EditorLog *log = EditorNode::get_singleton() != nullptr ? EditorNode::get_singleton()->get_log() : nullptr;
	if (type == "error" || type == "warning") {
		const String file = message.get("file", String());
		const String function = message.get("function", String());
		const int line = int(int64_t(message.get("line", 0)));
		const uint64_t msec = uint64_t(int64_t(message.get("msec", 0)));
		// A report from a script names its frame; one from the engine its function.
		const bool from_script = file.begins_with("res://");
		// Engine reports pass their function for the title and no file; script reports pass file,
		// line and function as the script frame.
		session->add_error(msec, from_script ? String() : function, text, type == "warning", from_script ? file : String(), line, function);
	} else if (log != nullptr) {
		// printerr becomes an error line, print_rich a rich line, anything else a standard line;
		// without an editor node, prints are dropped.
		log->add_message(text, type == "printerr" ? EditorLog::MSG_TYPE_ERROR : (type == "print_rich" ? EditorLog::MSG_TYPE_STD_RICH : EditorLog::MSG_TYPE_STD));
	}
}

void EditorDebuggerNode::_end_session() {
	// After this, _poll_game returns early until a new connection is taken.
	peer.unref();
	pending.clear();
	session->set_reason("Debug session closed.");
	if (EditorNode::get_singleton() != nullptr) {
		EditorNode::get_singleton()->get_log()->add_message("--- Debugging process stopped ---", EditorLog::MSG_TYPE_EDITOR);
	}
}

GODOT_STANDIN_REGISTER_TYPES(register_editor_debugger_types, 410) {
	ClassRegistry::register_engine_class<ScriptEditorDebugger>();
	ClassRegistry::register_engine_class<EditorDebuggerNode>();
}

GODOT_STANDIN_REGISTER_TYPES(register_editor_debugger_named_classes, 951) {
	// Registers the names of this file's editor-only pages and controls, each with the class named
	// beside it.
	editor_gui::register_named_class("OptionButton", "Button");
	editor_gui::register_named_class("EditorDebuggerInspector", "ScrollContainer");
	editor_gui::register_named_class("EditorProfiler", "VBoxContainer");
	editor_gui::register_named_class("EditorVisualProfiler", "VBoxContainer");
	editor_gui::register_named_class("EditorPerformanceProfiler", "HSplitContainer");
	editor_gui::register_named_class("EditorNetworkProfiler", "VBoxContainer");
}

} // namespace godot::internal

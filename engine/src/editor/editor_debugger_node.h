#ifndef GODOT_STANDIN_EDITOR_DEBUGGER_NODE_H
#define GODOT_STANDIN_EDITOR_DEBUGGER_NODE_H

#include <godot_cpp/classes/margin_container.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/stream_peer_tcp.hpp>
#include <godot_cpp/classes/tcp_server.hpp>
#include <godot_cpp/variant/string.hpp>

#include <string>

namespace godot {

class Label;
class TabContainer;
class Tree;

namespace internal {

// One debugging session's panel: the Stack Trace page (reason label, stack and breakpoint trees) and
// the Errors page (a two-column tree: time, then the error's title), among the engine's other pages.
class ScriptEditorDebugger : public MarginContainer {
	GDEXTENSION_CLASS(ScriptEditorDebugger, MarginContainer)

public:
	ScriptEditorDebugger();

	// The reason the game stopped, as the Stack Trace page shows it.
	void set_reason(const String &p_reason);
	// One error or warning from the game, as the Errors page lists it: the time since the game
	// started, the engine function that reported it, its message, and the script frame it came from
	// (file, line and function; an empty file when none).
	void add_error(uint64_t p_msec, const String &p_function, const String &p_message, bool p_warning,
			const String &p_script_file = String(), int p_script_line = 0, const String &p_script_function = String());
	void clear_errors();
	int get_error_count() const { return error_count; }
	int get_warning_count() const { return warning_count; }

	Label *get_reason_label() const { return reason; }
	Tree *get_stack_tree() const { return stack_dump; }
	Tree *get_error_tree() const { return error_tree; }

protected:
	static void _bind_methods() {}

private:
	TabContainer *tabs = nullptr;
	Label *reason = nullptr;
	Tree *stack_dump = nullptr;
	Tree *breakpoints_tree = nullptr;
	Tree *error_tree = nullptr;
	int error_count = 0;
	int warning_count = 0;

	void _build_stack_trace_page();
	void _build_errors_page();
	void _build_other_pages();
	void _update_errors_name();
};

// The Debugger panel of the bottom panel: a tab per session; the editor starts with one.
// It listens on the debugger port for the games the editor starts: their prints go to the Output
// panel, their errors and warnings to the session's Errors page.
class EditorDebuggerNode : public MarginContainer {
	GDEXTENSION_CLASS(EditorDebuggerNode, MarginContainer)

public:
	EditorDebuggerNode();

	ScriptEditorDebugger *get_default_debugger() const { return session; }

protected:
	static void _bind_methods() {}
	void _notification(int p_what);

private:
	TabContainer *tabs = nullptr;
	ScriptEditorDebugger *session = nullptr;
	Ref<TCPServer> server;
	Ref<StreamPeerTCP> peer;
	std::string pending;

	void _poll_game();
	void _handle_message(const String &p_line);
	void _end_session();
};

} // namespace internal
} // namespace godot

#endif // GODOT_STANDIN_EDITOR_DEBUGGER_NODE_H

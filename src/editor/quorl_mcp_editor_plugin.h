#ifndef QUORL_MCP_EDITOR_PLUGIN_H
#define QUORL_MCP_EDITOR_PLUGIN_H

#include <godot_cpp/classes/editor_plugin.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class QUORLEvent;
class QUORLMCPDock;
class QUORLMCPServer;

// The editor plugin: creates the editor-side objects and is the context through which they reach each other.
class QUORLMCPEditorPlugin : public EditorPlugin {
	GDCLASS(QUORLMCPEditorPlugin, EditorPlugin)

protected:
	static void _bind_methods();

public:
	static const char *PLUGIN_NAME;
	static const char *DOCK_TITLE;

	// Set by _enter_tree; the plugin does not own them beyond releasing them in _exit_tree.
	QUORLEvent *event = nullptr;
	QUORLMCPServer *mcp_server = nullptr;
	QUORLMCPDock *dock = nullptr;

	void _enter_tree() override;
	void _exit_tree() override;
	String _get_plugin_name() const override;
};

} // namespace godot

#endif // QUORL_MCP_EDITOR_PLUGIN_H

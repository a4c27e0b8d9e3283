#include "editor/quorl_mcp_editor_plugin.h"

#include "editor/quorl_mcp_dock.h"
#include "logging/quorl_logger.h"
#include "server/quorl_mcp_server.h"
#include "usage/quorl_event.h"

namespace godot {

const char *QUORLMCPEditorPlugin::PLUGIN_NAME = "QUORL MCP Server";
// The title of the dock's tab in the editor's bottom panel.
const char *QUORLMCPEditorPlugin::DOCK_TITLE = "QUORL MCP";

void QUORLMCPEditorPlugin::_bind_methods() {
}

void QUORLMCPEditorPlugin::_enter_tree() {
	// First, so that every line logged from here on goes to today's log.
	rotate_log_file();
	event = memnew(QUORLEvent);
	dock = memnew(QUORLMCPDock);
	mcp_server = memnew(QUORLMCPServer);
	dock->editor_plugin = this;
	mcp_server->editor_plugin = this;
	add_child(event, false, INTERNAL_MODE_DISABLED);
	add_child(mcp_server, false, INTERNAL_MODE_DISABLED);
	// The dock is built here, before the server's own start-up shows its state in it.
	add_control_to_bottom_panel(dock, DOCK_TITLE);
}

void QUORLMCPEditorPlugin::_exit_tree() {
	remove_control_from_bottom_panel(dock);
	dock->queue_free();
	mcp_server->queue_free();
	event->queue_free();
}

String QUORLMCPEditorPlugin::_get_plugin_name() const {
	return String(PLUGIN_NAME);
}

} // namespace godot

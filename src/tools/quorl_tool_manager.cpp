/*
 * Builds the tool list once, when the manager is constructed. set_editor_plugin then hands the
 * plugin to each tool, and get_tool looks a tool up by name with a linear scan; the first tool
 * whose name matches wins.
 */
#include "tools/quorl_tool_manager.h"

#include "tools/quorl_tool_registry.h"

namespace godot {

QUORLToolManager::QUORLToolManager() :
		tools(create_tools()) {
}

void QUORLToolManager::set_editor_plugin(QUORLMCPEditorPlugin *p_editor_plugin) {
	editor_plugin = p_editor_plugin;
	for (int64_t i = 0; i < tools.size(); i++) {
		Ref<QUORLBaseTool> tool = tools[i];
		if (tool.is_valid()) {
			tool->editor_plugin = editor_plugin;
		}
	}
}

Ref<QUORLBaseTool> QUORLToolManager::get_tool(const String &p_name) const {
	for (int64_t i = 0; i < tools.size(); i++) {
		Ref<QUORLBaseTool> tool = tools[i];
		if (tool.is_valid() && tool->get_name() == p_name) {
			return tool;
		}
	}
	return Ref<QUORLBaseTool>();
}

} // namespace godot

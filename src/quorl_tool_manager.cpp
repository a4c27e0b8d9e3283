#include "quorl_tool_manager.h"

#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {

namespace {
const char *UNKNOWN_TOOL_TEXT = "No tool has this name (tool names are case-sensitive): ";
} // namespace

QUORLToolManager::QUORLToolManager() {
	// The tool list, in the order that clients see: first the inspection tools, then the editing tools.
}

Ref<QUORLBaseTool> QUORLToolManager::get_tool(const String &p_name) const {
	for (int64_t i = 0; i < tools.size(); i++) {
		Ref<QUORLBaseTool> tool = tools[i];
		if (tool.is_valid() && tool->get_name() == p_name) {
			tool->editor_plugin = editor_plugin;
			return tool;
		}
	}
	UtilityFunctions::printerr(String(UNKNOWN_TOOL_TEXT) + p_name);
	return Ref<QUORLBaseTool>();
}

} // namespace godot

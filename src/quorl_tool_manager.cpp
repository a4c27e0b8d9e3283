/*
 * Builds the tool list once, at construction, by registering each tool type through add_tool in a
 * fixed order. get_tool then searches that list by name for a client request. On a match it first
 * gives the tool the manager's current editor_plugin pointer, so a plugin pointer set on the
 * manager after construction still reaches the tool. Tools read through get_tools receive no
 * pointer from here.
 */
#include "quorl_tool_manager.h"
#include "quorl_tool_add_node.h"
#include "quorl_tool_add_resource.h"
#include "quorl_tool_add_scene.h"
#include "quorl_tool_attach_script.h"
#include "quorl_tool_clear_output_logs.h"
#include "quorl_tool_create_scene.h"
#include "quorl_tool_create_script.h"
#include "quorl_tool_delete_node.h"
#include "quorl_tool_delete_scene.h"
#include "quorl_tool_duplicate_node.h"
#include "quorl_tool_edit_file.h"
#include "quorl_tool_execute_editor_script.h"
#include "quorl_tool_get_editor_screenshot.h"
#include "quorl_tool_get_filesystem_tree.h"
#include "quorl_tool_get_godot_errors.h"
#include "quorl_tool_get_open_scripts.h"
#include "quorl_tool_get_project_info.h"
#include "quorl_tool_get_running_scene_screenshot.h"
#include "quorl_tool_get_scene_file_content.h"
#include "quorl_tool_get_scene_tree.h"
#include "quorl_tool_move_node.h"
#include "quorl_tool_open_scene.h"
#include "quorl_tool_play_scene.h"
#include "quorl_tool_project_path_to_uid.h"
#include "quorl_tool_search_files.h"
#include "quorl_tool_set_anchor_preset.h"
#include "quorl_tool_set_anchor_values.h"
#include "quorl_tool_stop_running_scene.h"
#include "quorl_tool_uid_to_project_path.h"
#include "quorl_tool_update_property.h"
#include "quorl_tool_view_script.h"

namespace godot {

QUORLToolManager::QUORLToolManager() {
	// The tool list, in the order that clients see: first the inspection tools, then the editing tools.
	add_tool<QUORLToolGetSceneTree>();
	add_tool<QUORLToolGetGodotErrors>();
	add_tool<QUORLToolGetFilesystemTree>();
	add_tool<QUORLToolGetProjectInfo>();
	add_tool<QUORLToolGetSceneFileContent>();
	add_tool<QUORLToolSearchFiles>();
	add_tool<QUORLToolGetOpenScripts>();
	add_tool<QUORLToolViewScript>();
	add_tool<QUORLToolGetEditorScreenshot>();
	add_tool<QUORLToolGetRunningSceneScreenshot>();
	add_tool<QUORLToolUIDToProjectPath>();
	add_tool<QUORLToolProjectPathToUID>();
	add_tool<QUORLToolAddNode>();
	add_tool<QUORLToolAddResource>();
	add_tool<QUORLToolAddScene>();
	add_tool<QUORLToolCreateScript>();
	add_tool<QUORLToolAttachScript>();
	add_tool<QUORLToolCreateScene>();
	add_tool<QUORLToolEditFile>();
	add_tool<QUORLToolOpenScene>();
	add_tool<QUORLToolUpdateProperty>();
	add_tool<QUORLToolDeleteNode>();
	add_tool<QUORLToolDeleteScene>();
	add_tool<QUORLToolPlayScene>();
	add_tool<QUORLToolExecuteEditorScript>();
	add_tool<QUORLToolClearOutputLogs>();
	add_tool<QUORLToolStopRunningScene>();
	add_tool<QUORLToolSetAnchorPreset>();
	add_tool<QUORLToolSetAnchorValues>();
	add_tool<QUORLToolDuplicateNode>();
	add_tool<QUORLToolMoveNode>();
}

// Linear search in list order. If two tools returned the same name, the earlier one would always
// win. Null entries are skipped rather than dereferenced.
Ref<QUORLBaseTool> QUORLToolManager::get_tool(const String &p_name) const {
	for (int64_t i = 0; i < tools.size(); i++) {
		Ref<QUORLBaseTool> tool = tools[i];
		if (tool.is_valid() && tool->get_name() == p_name) {
			// The pointer is copied on every lookup, not once at registration, so a tool always
			// carries the pointer the manager holds at that moment, even null.
			tool->editor_plugin = editor_plugin;
			return tool;
		}
	}
	// An empty reference signals the miss; reporting it is left to the caller.
	return Ref<QUORLBaseTool>();
}

} // namespace godot

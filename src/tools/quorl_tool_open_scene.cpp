/*
 * Opens a scene file in the editor and checks the outcome, because the editor's open call returns
 * no status. The path is checked and normalized, and its file must exist. After the open, the
 * edited scene's file path is compared with the request; on a mismatch the message names the scene
 * that is still edited, or none.
 */
#include "tools/quorl_tool_open_scene.h"

#include "tool_support/quorl_project_paths.h"
#include "tool_support/quorl_tool_errors.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/project_settings.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Opens a scene file of the project in the editor; it becomes the scene that the other tools read "
							   "and change. A scene that is already open is brought to the front.";
const char *SCENE_PATH_DESCRIPTION = "Project path of the scene file, beginning with res:// (e.g. res://scenes/main.tscn).";

const char *OPENED_TEXT = "Scene opened in the editor.";
const char *NOT_OPENED_TEXT = "The editor did not open %s: it is not a scene file, or the file is empty, broken or depends on files that "
							  "are missing (the editor's output tells which). The edited scene is still %s.";
const char *NO_EDITED_SCENE_TEXT = "none";

} // namespace

String QUORLToolOpenScene::get_name() const {
	return TOOL_NAME;
}

String QUORLToolOpenScene::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolOpenScene::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(SCENE_PATH)->set_required()->set_description(SCENE_PATH_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolOpenScene::execute(const Dictionary &p_arguments) {
	String scene_path;
	// check_project_path writes the checked path into scene_path; a valid result from it is the
	// refusal and is returned as is.
	if (const Ref<QUORLToolCallResult> refused = check_project_path(p_arguments[SCENE_PATH], COMMON_PATH_LABEL, scene_path); refused.is_valid()) {
		return refused;
	}
	// A missing file is reported as file-not-found before the editor is asked to open anything.
	if (!FileAccess::file_exists(scene_path)) {
		return make_file_not_found_error(scene_path);
	}
	// The editor reports no failure: whether the scene is the edited scene afterwards tells.
	EditorInterface *editor_interface = EditorInterface::get_singleton();
	editor_interface->open_scene_from_path(scene_path);
	Node *root = editor_interface->get_edited_scene_root();
	const String requested = ProjectSettings::get_singleton()->localize_path(scene_path).simplify_path();
	if (root == nullptr || root->get_scene_file_path().simplify_path() != requested) {
		// If the open failed while another scene stays open, the message names that scene's file;
		// with no scene open it says none.
		const String edited = root == nullptr ? String(NO_EDITED_SCENE_TEXT) : root->get_scene_file_path();
		return make_error_result(vformat(NOT_OPENED_TEXT, scene_path, edited));
	}
	return make_success_result(OPENED_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolOpenScene)

} // namespace godot

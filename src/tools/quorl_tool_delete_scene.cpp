/*
 * Implements delete_scene. execute checks the project path, that the file exists, that it has a
 * scene ending and that no editor tab has it open. It then removes the file and checks again that
 * it is gone before refreshing the editor's file system. Only that file is touched; scenes that
 * instance it are left unchanged.
 */
#include "tools/quorl_tool_delete_scene.h"

#include "tool_support/quorl_project_paths.h"
#include "tool_support/quorl_tool_errors.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Deletes a scene file (.tscn, .scn or .escn) of the project from disk. Nothing else is removed: "
							   "scenes that instance it are not changed. A scene open in the editor (in any tab) is not deleted, "
							   "since the editor would write its tab back to the file.";
const char *SCENE_PATH_DESCRIPTION = "Project path of the scene file, beginning with res:// (e.g. res://scenes/old_level.tscn).";

const char *SCENE_ENDINGS[] = { ".tscn", ".scn", ".escn" };
const char *NOT_SCENE_TEXT = "Only scene files can be deleted with this tool: the path must end in .tscn, .scn or .escn.";
const char *REMOVE_FAILED_TEXT = "Could not delete the scene file %s: %s. The file is still there; check that it and its folder are "
								 "writable, then try again.";
// Windows marks a file for deletion and removes it once no program holds it open; a removal can be
// reported done while the file stays.
const char *STILL_THERE_TEXT = "the removal was reported done, but the file remains";
const char *DELETED_TEXT = "Scene file deleted.";
const char *OPEN_IN_EDITOR_TEXT = "The scene %s is open in the editor, which would write its tab back to the file at its next save or "
								  "run, so it was not deleted. Close its tab in the editor first (the tab's close button, or Scene > "
								  "Close Scene while it is the current tab), then delete it.";

bool is_scene_file(const String &p_path) {
	for (const char *ending : SCENE_ENDINGS) {
		if (p_path.ends_with(ending)) {
			return true;
		}
	}
	return false;
}

} // namespace

String QUORLToolDeleteScene::get_name() const {
	return TOOL_NAME;
}

String QUORLToolDeleteScene::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolDeleteScene::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(SCENE_PATH)->set_required()->set_description(SCENE_PATH_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolDeleteScene::execute(const Dictionary &p_arguments) {
	String scene_path;
	if (const Ref<QUORLToolCallResult> refused = check_project_path(p_arguments[SCENE_PATH], COMMON_PATH_LABEL, scene_path); refused.is_valid()) {
		return refused;
	}
	// The existence check comes first, so a missing file with any ending reports "not found"
	// rather than "not a scene".
	if (!FileAccess::file_exists(scene_path)) {
		return make_file_not_found_error(scene_path);
	}
	if (!is_scene_file(scene_path)) {
		return make_error_result(NOT_SCENE_TEXT);
	}
	// An open tab would save its scene back and recreate the file, so the deletion is refused.
	if (is_scene_open_in_editor(scene_path)) {
		return make_error_result(vformat(OPEN_IN_EDITOR_TEXT, scene_path));
	}

	const Error remove_error = DirAccess::remove_absolute(scene_path);
	if (remove_error != OK) {
		return make_error_result(vformat(REMOVE_FAILED_TEXT, scene_path, UtilityFunctions::error_string(remove_error)));
	}
	// remove_absolute may return OK while the file remains (see STILL_THERE_TEXT), so existence is
	// checked once more before success is reported.
	if (FileAccess::file_exists(scene_path)) {
		return make_error_result(vformat(REMOVE_FAILED_TEXT, scene_path, STILL_THERE_TEXT));
	}
	refresh_filesystem();
	return make_success_result(DELETED_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolDeleteScene)

} // namespace godot

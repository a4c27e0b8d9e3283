#include "tools/quorl_tool_get_project_info.h"

#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/node.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Returns the Godot version, the path of the scene open in the editor and the whole text of the "
							   "project's settings file (res://project.godot: project name, main scene, autoloads, input map, "
							   "display and rendering settings).";

const char *PROJECT_FILE_PATH = "res://project.godot";
// The key of Engine::get_version_info whose value is the full version text.
const char *VERSION_KEY = "string";
const char *NO_OPEN_SCENE_TEXT = "(no scene open)";
const char *ANSWER_TEXT = "Godot version: %s\nEdited scene: %s\n\nContents of res://project.godot:\n%s";
const char *FILE_OPEN_ERROR_TEXT = "Could not open the project file res://project.godot for reading.";

} // namespace

String QUORLToolGetProjectInfo::get_name() const {
	return TOOL_NAME;
}

String QUORLToolGetProjectInfo::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolGetProjectInfo::get_parameters() const {
	return TypedArray<QUORLToolParameter>();
}

Ref<QUORLToolCallResult> QUORLToolGetProjectInfo::execute(const Dictionary &) {
	Ref<FileAccess> file = FileAccess::open(PROJECT_FILE_PATH, FileAccess::READ);
	if (file.is_null()) {
		return make_error_result(FILE_OPEN_ERROR_TEXT);
	}

	const Dictionary version_info = Engine::get_singleton()->get_version_info();
	const String version = version_info.get(VERSION_KEY, Variant());

	// Stays as the placeholder only when no scene is open; an open scene that was never saved
	// gives its empty file path instead.
	String scene = NO_OPEN_SCENE_TEXT;
	if (Node *root = EditorInterface::get_singleton()->get_edited_scene_root()) {
		scene = root->get_scene_file_path();
	}

	// The project file is returned whole and unparsed.
	return make_success_result(vformat(ANSWER_TEXT, version, scene, file->get_as_text()));
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolGetProjectInfo)

} // namespace godot

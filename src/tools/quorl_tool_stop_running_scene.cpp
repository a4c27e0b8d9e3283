/*
 * Implements the stop_running_scene tool, which takes no parameters. execute asks the editor
 * whether a game is playing, reads the playing scene's path, stops the game and words its success
 * text by that path.
 */
#include "tools/quorl_tool_stop_running_scene.h"

#include "tool_support/quorl_project_paths.h"

#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Stops the game that the editor is running (started with play_scene or the editor's play buttons).";

const char *NOT_RUNNING_TEXT = "No game is running.";
// A game of one of the project's scenes gets the plain text; a game of any other path is named.
const char *STOPPED_TEXT = "Game stopped.";
const char *STOPPED_SCENE_TEXT = "Game stopped (scene: %s).";

} // namespace

String QUORLToolStopRunningScene::get_name() const {
	return TOOL_NAME;
}

String QUORLToolStopRunningScene::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolStopRunningScene::get_parameters() const {
	return TypedArray<QUORLToolParameter>();
}

Ref<QUORLToolCallResult> QUORLToolStopRunningScene::execute(const Dictionary &) {
	EditorInterface *editor = EditorInterface::get_singleton();
	// When nothing is playing, the answer is an error result rather than a success.
	if (!editor->is_playing_scene()) {
		return make_error_result(NOT_RUNNING_TEXT);
	}
	// The path is read before the stop call so that the answer can describe the game that was
	// stopped.
	const String path = editor->get_playing_scene();
	editor->stop_playing_scene();
	// A path beginning with PROJECT_PATH_PREFIX gets the plain text; any other path is quoted in
	// the answer.
	if (path.begins_with(PROJECT_PATH_PREFIX)) {
		return make_success_result(STOPPED_TEXT);
	}
	return make_success_result(vformat(STOPPED_SCENE_TEXT, path));
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolStopRunningScene)

} // namespace godot

/*
 * Starts the game the way the editor's play buttons do, in one of two modes. Current mode runs the
 * open scene and fails early when none is open. Main mode runs the project's main scene whether or
 * not a scene is open. Afterwards execute asks the editor whether a game is running and reports
 * failure otherwise.
 */
#include "quorl_tool_play_scene.h"

#include "quorl_tool_helpers.h"

#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Starts the game from the editor, as the editor's play buttons do: the scene open in the editor "
							   "or the project's main scene. A game already running is replaced.";
const char *MODE_DESCRIPTION = "Which scene to run: current (the scene open in the editor, the default) or main (the "
							   "project's main scene).";

const char *UNKNOWN_MODE_TEXT = "Unknown mode: send mode as current or main.";
const char *STARTED_TEXT = "Game started (mode: %s).";
const char *NOT_STARTED_TEXT = "The game did not start: the scene has no file yet, or the project has no main scene "
							   "(application/run/main_scene). The editor's Output panel says why.";

} // namespace

String QUORLToolPlayScene::get_name() const {
	return TOOL_NAME;
}

String QUORLToolPlayScene::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolPlayScene::get_parameters() const {
	TypedArray<String> modes;
	modes.push_back(CURRENT_MODE);
	modes.push_back(MAIN_MODE);
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(MODE)->set_allowed_values(modes)->set_description(MODE_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolPlayScene::execute(const Dictionary &p_arguments) {
	// A call without a mode runs the scene open in the editor.
	const String mode = p_arguments.get(MODE, CURRENT_MODE);
	// The allowed values are only declared to the client, so any other text that arrives is still
	// refused here.
	if (mode != CURRENT_MODE && mode != MAIN_MODE) {
		return make_error_result(UNKNOWN_MODE_TEXT);
	}
	EditorInterface *editor = EditorInterface::get_singleton();
	// Main mode needs no open scene, so it skips the root check.
	if (mode == MAIN_MODE) {
		editor->play_main_scene();
	} else if (editor->get_edited_scene_root() != nullptr) {
		editor->play_current_scene();
	} else {
		return make_no_open_scene_error();
	}
	// The editor starts the game within the call, or not at all.
	if (!editor->is_playing_scene()) {
		return make_error_result(NOT_STARTED_TEXT);
	}
	// For example, mode main gives "Game started (mode: main).".
	return make_success_result(vformat(STARTED_TEXT, mode));
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolPlayScene)

} // namespace godot

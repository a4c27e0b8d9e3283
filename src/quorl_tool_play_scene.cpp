#include "quorl_tool_play_scene.h"

#include "quorl_tool_helpers.h"

#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/node.hpp>

namespace godot {

namespace {

const char *TOOL_NAME = "play_scene";
const char *TOOL_DESCRIPTION = "Starts the game from the editor, as the editor's play buttons do: the scene open in the editor "
							   "or the project's main scene. A game already running is replaced.";
const char *MODE_PARAMETER = "mode";
const char *MODE_DESCRIPTION = "Which scene to run: current (the scene open in the editor, the default) or main (the "
							   "project's main scene).";
const char *CURRENT_MODE_NAME = "current";
const char *MAIN_MODE_NAME = "main";

const char *UNKNOWN_MODE_TEXT = "Unknown mode: send mode as current or main.";
const char *STARTED_TEXT_START = "Game started (mode: ";
const char *STARTED_TEXT_END = ").";
const char *NOT_STARTED_TEXT = "The game did not start: the scene has no file yet, or the project has no main scene "
							   "(application/run/main_scene). The editor's Output panel says why.";

} // namespace

QUORLToolPlayScene::QUORLToolPlayScene() :
		current_mode_name(CURRENT_MODE_NAME), main_mode_name(MAIN_MODE_NAME) {
}

String QUORLToolPlayScene::get_name() const {
	return TOOL_NAME;
}

String QUORLToolPlayScene::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolPlayScene::get_parameters() const {
	TypedArray<String> modes;
	modes.push_back(current_mode_name);
	modes.push_back(main_mode_name);
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(MODE_PARAMETER)->set_allowed_values(modes)->set_description(MODE_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolPlayScene::play_current_scene_checked() {
	EditorInterface *editor = EditorInterface::get_singleton();
	if (editor->get_edited_scene_root() == nullptr) {
		return make_no_open_scene_error();
	}
	editor->play_current_scene();
	return make_success_result(String());
}

Ref<QUORLToolCallResult> QUORLToolPlayScene::execute(const Dictionary &p_arguments) {
	const String mode = p_arguments.get(MODE_PARAMETER, current_mode_name);
	if (mode != current_mode_name && mode != main_mode_name) {
		return make_error_result(UNKNOWN_MODE_TEXT);
	}
	Ref<QUORLToolCallResult> result;
	if (mode == current_mode_name) {
		result = play_current_scene_checked();
	} else {
		EditorInterface::get_singleton()->play_main_scene();
		result = make_success_result(String());
	}
	if (!result->is_success()) {
		return result;
	}
	// The editor starts the game within the call, or not at all.
	if (!EditorInterface::get_singleton()->is_playing_scene()) {
		return make_error_result(NOT_STARTED_TEXT);
	}
	return make_success_result(String(STARTED_TEXT_START) + mode + String(STARTED_TEXT_END), QUORLToolCallResult::KIND_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolPlayScene)

} // namespace godot

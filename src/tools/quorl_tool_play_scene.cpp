/*
 * Starts the game the way the editor's play buttons do. execute accepts mode current or main and
 * defaults to current. Main mode first checks the project's main scene setting and that its file
 * exists; current mode first needs an open scene. After the editor call, is_playing_scene decides
 * between success and a general failure message.
 */
#include "tools/quorl_tool_play_scene.h"

#include "tool_support/quorl_tool_errors.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/project_settings.hpp>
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
const char *MAIN_SCENE_SETTING = "application/run/main_scene";
const char *NO_MAIN_SCENE_TEXT = "The project has no main scene (the project setting %s is empty), so no game was started. Set it "
								 "in the editor's Project Settings, or run the open scene with mode current.";
const char *MISSING_MAIN_SCENE_TEXT = "The project's main scene %s does not exist (the project setting %s names it), so no game was "
									  "started. Set another main scene in the editor's Project Settings, or run the open scene with "
									  "mode current.";

// The editor does not run a main scene that is not set or whose file is missing (it asks for another in a dialog).
Ref<QUORLToolCallResult> refuse_missing_main_scene() {
	// The setting is read with an empty string as default, so a project without the setting gets
	// the same no-main-scene error as one where it is empty.
	const String main_scene = ProjectSettings::get_singleton()->get_setting(MAIN_SCENE_SETTING, String());
	if (main_scene.is_empty()) {
		return make_error_result(vformat(NO_MAIN_SCENE_TEXT, MAIN_SCENE_SETTING));
	}
	// A value that is set but names a file that file_exists does not find is refused; the message
	// holds both the value and the setting's name.
	if (!FileAccess::file_exists(main_scene)) {
		return make_error_result(vformat(MISSING_MAIN_SCENE_TEXT, main_scene, MAIN_SCENE_SETTING));
	}
	return Ref<QUORLToolCallResult>();
}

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
	// A missing mode becomes current. Any other text, including a different letter case such as
	// Main, is refused before the editor is touched.
	const String mode = p_arguments.get(MODE, CURRENT_MODE);
	if (mode != CURRENT_MODE && mode != MAIN_MODE) {
		return make_error_result(UNKNOWN_MODE_TEXT);
	}
	EditorInterface *editor = EditorInterface::get_singleton();
	if (mode == MAIN_MODE) {
		if (const Ref<QUORLToolCallResult> refused = refuse_missing_main_scene(); refused.is_valid()) {
			return refused;
		}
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
	// The success text repeats the mode that was checked, e.g. Game started (mode: main).
	return make_success_result(vformat(STARTED_TEXT, mode));
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolPlayScene)

} // namespace godot

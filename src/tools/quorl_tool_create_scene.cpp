/*
 * Implements create_scene. execute checks the path (a valid project path, no file there yet, no
 * editor tab still bound to it), then the root's name and class, instantiates the root, packs it
 * into a PackedScene and queues the temporary node for freeing. write_scene_file saves the pack
 * and reloads it uncached to confirm that the file holds it, deleting the file otherwise.
 * open_in_editor then opens the path and checks that the edited root both comes from that file and
 * packs to the same state. Each helper returns a null Ref on success or an error result that stops
 * execute.
 */
#include "tools/quorl_tool_create_scene.h"

#include "tool_support/quorl_node_lookup.h"
#include "tool_support/quorl_project_paths.h"
#include "tool_support/quorl_saved_file_check.h"
#include "tool_support/quorl_scene_edit.h"
#include "tool_support/quorl_tool_errors.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/resource_saver.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {

namespace {

const char *NOT_WRITTEN_TEXT = "the file does not hold the scene after saving (the disk may be full, or the folder write-protected); nothing was kept";
const char *NOT_OPENED_TEXT = "The scene was created and saved to %s, but the editor did not open it; open it with open_scene.";
const char *OPEN_TAB_TEXT = "The editor still has a tab of the scene %s, whose file is gone; it would write that scene over a new file "
							"at its next save or run, so nothing was created. Close that tab in the editor first (the tab's close "
							"button, or Scene > Close Scene while it is the current tab), or choose another path.";
const char *STALE_TAB_TEXT = "The scene was created and saved to %s, but the editor still has a tab of the scene that was there before, "
							 "and shows that in place of the new one; its next save would write the old scene over the new file. "
							 "Close that tab in the editor without saving it, then open the new scene with open_scene.";

const char *TOOL_DESCRIPTION = "Creates a new scene file whose only node is a root of the given class and name, saves it and opens "
							   "it in the editor (it becomes the scene that the other tools work on). Missing folders are "
							   "created; an existing file is never overwritten.";
const char *SCENE_PATH_DESCRIPTION = "Project path of the new scene file, beginning with res:// and ending in .tscn (e.g. res://scenes/level.tscn).";
const char *ROOT_NODE_TYPE_DESCRIPTION = "Engine class of the root node, case-sensitive (e.g. Node2D for a 2D scene, Node3D for a "
										 "3D scene, Control for a user interface).";
const char *ROOT_NODE_NAME_DESCRIPTION = "Name of the root node (e.g. Level); %s.";

const char *CREATED_TEXT = "Scene created, saved and opened in the editor.";

// Saves the scene to its new file and reads it back: null when the file holds it, otherwise the error (the file
// is then removed).
Ref<QUORLToolCallResult> write_scene_file(const Ref<PackedScene> &p_scene, const String &p_path) {
	// Creates any missing folders on the way to the path, as the tool description promises.
	ensure_parent_directory(p_path);
	const Error save_error = ResourceSaver::get_singleton()->save(p_scene, p_path, ResourceSaver::FLAG_NONE);
	if (save_error != OK) {
		return make_scene_save_error(p_path, UtilityFunctions::error_string(save_error));
	}
	// The editor's file writes report no failure of their own: the file itself tells.
	const Ref<PackedScene> written = ResourceLoader::get_singleton()->load(p_path, String(), ResourceLoader::CACHE_MODE_IGNORE);
	if (written.is_null() || !scene_states_match(p_scene->get_state(), written->get_state())) {
		// Only the file is removed here; folders created above are left in place.
		if (FileAccess::file_exists(p_path)) {
			DirAccess::remove_absolute(p_path);
		}
		return make_scene_save_error(p_path, NOT_WRITTEN_TEXT);
	}
	// A null Ref means the file is good; callers stop only when the result is valid.
	return Ref<QUORLToolCallResult>();
}

// Whether the edited scene holds what the file was written with; a tab that was open under the path before (its
// file deleted meanwhile) holds another scene, which its next save would write over the new file.
bool is_written_scene(Node *p_edited, const Ref<PackedScene> &p_written) {
	// The edited root is packed into a fresh PackedScene so its state can be compared with the
	// written one; a failed pack counts as a mismatch.
	Ref<PackedScene> edited;
	edited.instantiate();
	return edited->pack(p_edited) == OK && scene_states_match(p_written->get_state(), edited->get_state());
}

// Opens the written scene in the editor: null when it is the edited scene afterwards, otherwise the error.
Ref<QUORLToolCallResult> open_in_editor(const Ref<PackedScene> &p_written, const String &p_path) {
	EditorInterface *editor_interface = EditorInterface::get_singleton();
	editor_interface->open_scene_from_path(p_path);
	Node *edited = editor_interface->get_edited_scene_root();
	if (edited == nullptr || edited->get_scene_file_path() != ProjectSettings::get_singleton()->localize_path(p_path).simplify_path()) {
		return make_error_result(vformat(NOT_OPENED_TEXT, p_path));
	}
	if (!is_written_scene(edited, p_written)) {
		return make_error_result(vformat(STALE_TAB_TEXT, p_path));
	}
	return Ref<QUORLToolCallResult>();
}

} // namespace

String QUORLToolCreateScene::get_name() const {
	return TOOL_NAME;
}

String QUORLToolCreateScene::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolCreateScene::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(SCENE_PATH)->set_required()->set_description(SCENE_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(ROOT_NODE_TYPE)->set_required()->set_description(ROOT_NODE_TYPE_DESCRIPTION));
	parameters.push_back(make_parameter(ROOT_NODE_NAME)->set_required()->set_description(vformat(ROOT_NODE_NAME_DESCRIPTION, NODE_NAME_RULE)));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolCreateScene::execute(const Dictionary &p_arguments) {
	const String root_type = p_arguments[ROOT_NODE_TYPE];
	const String root_name = p_arguments[ROOT_NODE_NAME];

	String scene_path;
	// On success check_project_path fills scene_path, which every later step uses; a valid Ref is
	// the refusal.
	if (const Ref<QUORLToolCallResult> refused = check_project_path(p_arguments[SCENE_PATH], COMMON_PATH_LABEL, scene_path); refused.is_valid()) {
		return refused;
	}
	if (FileAccess::file_exists(scene_path)) {
		return make_file_exists_error(scene_path);
	}
	// This check must come before writing, because the editor would save that tab's scene over the
	// new file.
	if (is_scene_open_in_editor(scene_path)) {
		return make_error_result(vformat(OPEN_TAB_TEXT, scene_path));
	}
	if (const Ref<QUORLToolCallResult> refused = check_node_name(root_name, ROOT_NODE_NAME); refused.is_valid()) {
		return refused;
	}
	if (const Ref<QUORLToolCallResult> refused = check_node_type(root_type); refused.is_valid()) {
		return refused;
	}

	// check_node_type accepted the class name, yet it may still yield no node; that case gets its
	// own error.
	Node *root = instantiate_node(root_type);
	if (root == nullptr) {
		return make_node_type_not_instantiable_error(root_type);
	}
	root->set_name(root_name);
	Ref<PackedScene> scene;
	scene.instantiate();
	// The pack records the root's state, so the node is needed only until here and is queued for
	// freeing whether or not the pack worked.
	const Error pack_error = scene->pack(root);
	root->queue_free();
	if (pack_error != OK) {
		return make_scene_pack_error(UtilityFunctions::error_string(pack_error));
	}

	if (const Ref<QUORLToolCallResult> refused = write_scene_file(scene, scene_path); refused.is_valid()) {
		return refused;
	}
	// The refresh runs before the open, so the new file is known to the editor even if opening it
	// then fails and the file stays on disk.
	refresh_filesystem();
	if (const Ref<QUORLToolCallResult> refused = open_in_editor(scene, scene_path); refused.is_valid()) {
		return refused;
	}
	return make_success_result(CREATED_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolCreateScene)

} // namespace godot

/*
 * Implements the add_scene tool. It checks the scene path, that the file exists, the new node's
 * name and the parent, then loads the file as a PackedScene. It refuses an unsaved edited scene or
 * a scene that contains the edited one, then instances the scene in edit state under the parent
 * and saves. includes_scene walks nested instances depth first and shares a list of visited paths,
 * so a saved scene reached twice is searched once. The self-inclusion check runs before the
 * instance is made, so a refusal leaves the edited tree unchanged.
 */
#include "tools/quorl_tool_add_scene.h"

#include "tool_support/quorl_node_lookup.h"
#include "tool_support/quorl_project_paths.h"
#include "tool_support/quorl_scene_edit.h"
#include "tool_support/quorl_tool_errors.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/scene_state.hpp>

#include <algorithm>
#include <vector>

namespace godot {

namespace {

const char *INCLUDES_EDITED_SCENE_TEXT = "%s is, instances or inherits the edited scene %s: a scene cannot hold an instance of itself, and the "
										 "scene could not be saved any more. Nothing was changed.";

const char *TOOL_DESCRIPTION = "Adds an instance of a scene file (a .tscn or .scn of the project) as a new child of a node of the "
							   "scene open in the editor, then saves the scene. The nodes inside the instance come from the "
							   "scene file and stay linked to it.";
const char *PARENT_PATH_DESCRIPTION = "Path of the parent node, relative to the scene root (e.g. \"Level/Enemies\"); the root's name adds the instance directly under the root.";
const char *SCENE_PATH_DESCRIPTION = "Project path of the scene file to instance, beginning with res:// (e.g. res://enemies/enemy.tscn).";
const char *NODE_NAME_DESCRIPTION = "Name of the new instance node; no other child of the parent may have it, and %s.";

const char *NOT_INSTANTIABLE_TEXT = "The scene file loads but gives no node to instance (it may be empty, broken or depend on "
									"missing files); nothing was changed. Give the %s of a scene that the editor opens without "
									"errors, or repair this one first: %s";
const char *ADDED_TEXT = "Scene instance added and the scene saved.";

// Whether the scene is the one at p_path, or instances or inherits it at any depth.
bool includes_scene(const Ref<PackedScene> &p_scene, const String &p_path, std::vector<String> &r_visited) {
	// A node with no instanced scene gives a null Ref, which ends that branch.
	if (p_scene.is_null()) {
		return false;
	}
	const String path = p_scene->get_path();
	if (path == p_path) {
		return true;
	}
	// Scenes with an empty path are not recorded, so each is walked every time it is met; only
	// scenes with a path are skipped on a second visit.
	if (!path.is_empty()) {
		if (std::find(r_visited.begin(), r_visited.end(), path) != r_visited.end()) {
			// A visited path has either been searched without a match or is still being searched
			// higher up, so false here is right and also ends cycles.
			return false;
		}
		r_visited.push_back(path);
	}
	const Ref<SceneState> state = p_scene->get_state();
	if (state.is_null()) {
		return false;
	}
	// Every node of the state is checked, so an instance anywhere in the tree counts, not just at
	// the root.
	for (int32_t i = 0; i < state->get_node_count(); i++) {
		if (includes_scene(state->get_node_instance(i), p_path, r_visited)) {
			return true;
		}
	}
	return false;
}

// Null unless the scene to add is, instances or inherits the edited scene; then the error.
Ref<QUORLToolCallResult> refuse_edited_scene(const Ref<PackedScene> &p_scene, const String &p_scene_path, Node *p_root) {
	const String edited_path = p_root->get_scene_file_path();
	std::vector<String> visited;
	// An edited scene that was never saved has no path to match, so the check is skipped.
	if (!edited_path.is_empty() && includes_scene(p_scene, edited_path, visited)) {
		return make_error_result(vformat(INCLUDES_EDITED_SCENE_TEXT, p_scene_path, edited_path));
	}
	return Ref<QUORLToolCallResult>();
}

} // namespace

String QUORLToolAddScene::get_name() const {
	return TOOL_NAME;
}

String QUORLToolAddScene::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolAddScene::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(PARENT_PATH)->set_required()->set_description(PARENT_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(SCENE_PATH)->set_required()->set_description(SCENE_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(NODE_NAME)->set_required()->set_description(vformat(NODE_NAME_DESCRIPTION, NODE_NAME_RULE)));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolAddScene::execute(const Dictionary &p_arguments) {
	const String parent_path = p_arguments[PARENT_PATH];
	const String node_name = p_arguments[NODE_NAME];

	String scene_path;
	// check_project_path writes the checked path into scene_path, and every later step uses that
	// path instead of the raw argument.
	if (const Ref<QUORLToolCallResult> refused = check_project_path(p_arguments[SCENE_PATH], SCENE_PATH, scene_path); refused.is_valid()) {
		return refused;
	}
	// A missing file is reported before the node name or the parent is looked at.
	if (!FileAccess::file_exists(scene_path)) {
		return make_file_not_found_error(scene_path);
	}
	if (const Ref<QUORLToolCallResult> refused = check_node_name(node_name, NODE_NAME); refused.is_valid()) {
		return refused;
	}
	const QUORLSceneEdit edit = QUORLSceneEdit::find_parent_for(parent_path, node_name);
	if (edit.has_error()) {
		return edit.get_error();
	}
	// Assigning the loaded resource to Ref<PackedScene> gives null when the file loads as another
	// resource type. A failed load and a wrong type therefore both end in the not-a-packed-scene
	// error.
	Ref<PackedScene> scene = ResourceLoader::get_singleton()->load(scene_path, String(), ResourceLoader::CACHE_MODE_REUSE);
	if (scene.is_null()) {
		return make_not_packed_scene_error(scene_path);
	}
	if (const Ref<QUORLToolCallResult> refused = edit.refuse_unsaved(); refused.is_valid()) {
		return refused;
	}
	if (const Ref<QUORLToolCallResult> refused = refuse_edited_scene(scene, scene_path, edit.get_root()); refused.is_valid()) {
		return refused;
	}

	// Instanced as the editor instances a scene: the instance keeps its scene's state, so the saved scene names the
	// file and holds only what differs from it, and follows later changes of the file.
	Node *instance = scene->instantiate(PackedScene::GEN_EDIT_STATE_INSTANCE);
	if (instance == nullptr) {
		// A null instance is refused before add_to_scene, so the edited scene is not changed.
		return make_error_result(vformat(NOT_INSTANTIABLE_TEXT, SCENE_PATH, scene_path));
	}
	edit.add_to_scene(instance, node_name);
	return edit.save(ADDED_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolAddScene)

} // namespace godot

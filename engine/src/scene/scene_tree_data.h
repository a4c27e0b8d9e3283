/*
 * Holds the state that SceneTree's methods read and write through their _sd pointer, which the
 * tree allocates and deletes.
 */
#ifndef GODOT_STANDIN_SCENE_TREE_DATA_H
#define GODOT_STANDIN_SCENE_TREE_DATA_H

#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/scene_tree_timer.hpp>

#include <map>
#include <vector>

namespace godot::internal {

// The engine's state behind SceneTree.
struct SceneTreeData {
	Window *root = nullptr;
	// Maps a group name to its member nodes in stored order. group_nodes sorts a copy into tree
	// order.
	std::map<StringName, std::vector<Node *>> groups;
	std::vector<Ref<SceneTreeTimer>> timers;
	std::vector<uint64_t> delete_queue;
	int64_t frame = 0;
	double process_time = 0.0;
	double physics_time = 1.0 / 60.0;
	bool paused = false;
	bool quit_requested = false;
	int32_t exit_code = 0;
	// Scene references are instance ids, with 0 meaning none.
	uint64_t edited_scene_root = 0;
	uint64_t current_scene = 0;
	bool auto_accept_quit = true;
	bool quit_on_go_back = true;
	bool debug_collisions = false;
	bool debug_paths = false;
	bool debug_navigation = false;
	bool multiplayer_poll = true;
	int32_t node_count = 0;
};

} // namespace godot::internal

#endif // GODOT_STANDIN_SCENE_TREE_DATA_H

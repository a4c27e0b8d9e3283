#ifndef GODOT_STANDIN_SCENE_LOOP_H
#define GODOT_STANDIN_SCENE_LOOP_H

#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/variant/vector2.hpp>
#include <godot_cpp/variant/vector2i.hpp>

namespace godot::internal {

// The main loop that the host drives: one scene tree, advanced a frame at a time.
class SceneLoop {
public:
	// Creates the scene tree with its root window ("root", of p_root_size) and brings the root into the tree.
	static SceneTree *initialize(const Vector2i &p_root_size = Vector2i(1152, 648));
	// One frame: fixed-rate physics steps (physics_frame, physics processing, physics timers), then
	// process_frame, process notifications in tree order, timers, deferred calls and the queued deletions.
	// Returns true once quit has been requested.
	static bool iteration(double p_delta);
	// The root leaves the tree, every node is freed, then the tree itself. Safe to call twice.
	static void finalize();

	// The running tree, or null before initialize and after finalize.
	static SceneTree *get_tree();
	static bool is_quit_requested();
	static int32_t get_exit_code();

	// The window size of the project, which controls at the top of the edited scene anchor to.
	static void set_project_viewport_size(const Vector2 &p_size);
	static Vector2 get_project_viewport_size();

	// Bookkeeping called by nodes.
	static void tree_add_to_group(SceneTree *p_tree, const StringName &p_group, Node *p_node);
	static void tree_remove_from_group(SceneTree *p_tree, const StringName &p_group, Node *p_node);
	static void tree_node_removed(SceneTree *p_tree, Node *p_node);
	// Frees the queued objects of p_tree.
	static void flush_delete_queue(SceneTree *p_tree);
	// Counts timers down; physics timers or the others.
	static void process_timers(SceneTree *p_tree, double p_delta, bool p_physics);
};

} // namespace godot::internal

#endif // GODOT_STANDIN_SCENE_LOOP_H

/*
 * Drives one scene tree frame by frame from a single static LoopState holding the tree, quit
 * status, exit code and a physics time accumulator. initialize builds the tree and root window and
 * registers it as the main loop; iteration then runs as many fixed physics steps as the
 * accumulated time allows, capped per frame, followed by one process step; finalize tears
 * everything down. Each step emits the tree's frame signal, notifies processing nodes in priority
 * order, counts timers down, flushes deferred calls and frees queued objects, in that order. Group
 * membership and the delete queue live in the tree's SceneTreeData and are edited through the
 * static helpers.
 */
#include "scene/scene_loop.h"
#include "scene/viewport_data.h"

#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/scene_tree_timer.hpp>
#include <godot_cpp/classes/window.hpp>

#include "core/engine_types.h"
#include "core/message_queue.h"
#include "io/services.h"
#include "scene/node_data.h"
#include "scene/scene_tree_data.h"

#include <algorithm>

namespace godot::internal {

namespace {

// Read by every SceneLoop method through state(), so only one tree runs at a time.
struct LoopState {
	SceneTree *tree = nullptr;
	bool quit_requested = false;
	int32_t exit_code = 0;
	double physics_accumulator = 0.0;
	Vector2 project_viewport_size = Vector2(1152, 648);
};

LoopState &state() {
	// Function-local static, created on first use.
	static LoopState s;
	return s;
}

// The nodes of a branch that take part in this pass, in tree order.
void collect_processing(Node *p_node, bool p_physics, std::vector<Node *> &r_nodes) {
	// A node joins when either its public or internal flag for the chosen pass is set; children
	// are visited after their parent, giving depth-first tree order.
	const NodeData &data = p_node->_node_data();
	if (p_physics ? (data.physics_process || data.physics_process_internal) : (data.process || data.process_internal)) {
		r_nodes.push_back(p_node);
	}
	for (Node *child : data.children) {
		collect_processing(child, p_physics, r_nodes);
	}
}

// Nodes of the tree that take part in this pass, ordered by priority, then tree order.
std::vector<uint64_t> processing_nodes(SceneTree *p_tree, bool p_physics) {
	std::vector<Node *> nodes;
	collect_processing(p_tree->get_root(), p_physics, nodes);
	// stable_sort keeps tree order among equal priorities and lower values run first: priorities
	// 0, -1, 0 for A, B, C in tree order run B, A, C.
	std::stable_sort(nodes.begin(), nodes.end(), [p_physics](Node *a, Node *b) {
		NodeData &da = a->_node_data();
		NodeData &db = b->_node_data();
		return p_physics ? da.physics_process_priority < db.physics_process_priority : da.process_priority < db.process_priority;
	});
	// Instance IDs rather than pointers are returned so that nodes freed by earlier callbacks in
	// the same pass can be detected.
	std::vector<uint64_t> ids;
	ids.reserve(nodes.size());
	for (Node *node : nodes) {
		ids.push_back(node->get_instance_id());
	}
	return ids;
}

void process_nodes(SceneTree *p_tree, bool p_physics) {
	bool paused = p_tree->is_paused();
	for (uint64_t id : processing_nodes(p_tree, p_physics)) {
		// Each node is looked up again before use; one freed, taken out of the tree or barred from
		// processing while paused by an earlier callback is skipped.
		Node *node = Object::cast_to<Node>(ObjectDB::get_instance(id));
		if (!node || !node->is_inside_tree() || !node->_can_process_when(paused)) {
			continue;
		}
		NodeData &data = node->_node_data();
		if (p_physics) {
			if (data.physics_process_internal) {
				node->notification(Node::NOTIFICATION_INTERNAL_PHYSICS_PROCESS);
			}
			// The internal notification may free the node, so the ID is checked again before the
			// public notification is sent.
			if (ObjectDB::get_instance(id) && data.physics_process) {
				node->notification(Node::NOTIFICATION_PHYSICS_PROCESS);
			}
		} else {
			if (data.process_internal) {
				node->notification(Node::NOTIFICATION_INTERNAL_PROCESS);
			}
			if (ObjectDB::get_instance(id) && data.process) {
				node->notification(Node::NOTIFICATION_PROCESS);
			}
		}
	}
}

// The frame signal comes before node callbacks, timers then see the same step, and deferred calls
// run before queued deletions so calls made this step still reach their targets.
void physics_step(SceneTree *p_tree, double p_step) {
	SceneTreeData &sd = p_tree->_tree_data();
	// Stored so nodes can read their physics delta during this pass.
	sd.physics_time = p_step;
	count_physics_frame();
	p_tree->emit_signal("physics_frame");
	process_nodes(p_tree, true);
	SceneLoop::process_timers(p_tree, p_step, true);
	MessageQueue::flush();
	SceneLoop::flush_delete_queue(p_tree);
}

void process_step(SceneTree *p_tree, double p_delta) {
	SceneTreeData &sd = p_tree->_tree_data();
	sd.process_time = p_delta;
	p_tree->emit_signal("process_frame");
	process_nodes(p_tree, false);
	SceneLoop::process_timers(p_tree, p_delta, false);
	MessageQueue::flush();
	SceneLoop::flush_delete_queue(p_tree);
	// The frame counter rises only after drawing, so everything run during this step still sees
	// the previous frame number.
	draw_viewport_frames();
	sd.frame++;
	count_process_frame();
}

} // namespace

SceneTree *SceneLoop::initialize(const Vector2i &p_root_size) {
	EngineTypes::register_all();
	// Calling initialize again first tears down the previous tree.
	if (state().tree) {
		finalize();
	}
	SceneTree *tree = memnew(SceneTree);
	state().tree = tree;
	state().quit_requested = false;
	state().exit_code = 0;
	state().physics_accumulator = 0.0;
	Window *root = tree->get_root();
	root->_set_viewport_size(p_root_size);
	set_main_loop(tree);
	tree->_initialize();
	root->_set_tree_internal(tree);
	return tree;
}

bool SceneLoop::iteration(double p_delta) {
	SceneTree *tree = state().tree;
	// Without a tree it prints an error and returns true, so a host loop stops.
	ERR_FAIL_NULL_V(tree, true);
	// With 60 ticks per second the step is about 0.0167 s; a delta of 0.05 then runs three physics
	// steps.
	double step = 1.0 / double(Engine::get_singleton()->get_physics_ticks_per_second());
	int max_steps = Engine::get_singleton()->get_max_physics_steps_per_frame();
	state().physics_accumulator += p_delta;
	int steps = 0;
	// The 1e-9 tolerance lets an accumulator that rounding left a hair below the step still count,
	// as in the third step of the example above.
	while (state().physics_accumulator + 1e-9 >= step && steps < max_steps) {
		physics_step(tree, step);
		state().physics_accumulator -= step;
		steps++;
	}
	// When the cap is reached the leftover time is dropped rather than carried, so a long frame
	// does not cause ever more catch-up steps.
	if (steps == max_steps) {
		state().physics_accumulator = 0.0;
	}
	process_step(tree, p_delta);
	SceneTreeData &sd = tree->_tree_data();
	// Quit is latched here: once set it stays true until initialize runs again.
	if (sd.quit_requested) {
		state().quit_requested = true;
		state().exit_code = sd.exit_code;
	}
	return state().quit_requested;
}

void SceneLoop::finalize() {
	SceneTree *tree = state().tree;
	if (!tree) {
		return;
	}
	// Queued deletions are flushed before the root leaves, after it is freed and after deferred
	// calls, since each stage can queue more objects.
	flush_delete_queue(tree);
	SceneTreeData &sd = tree->_tree_data();
	Window *root = sd.root;
	if (root) {
		root->_set_tree_internal(nullptr);
		root->_propagate_after_exit_tree_internal();
		sd.root = nullptr;
		memdelete(root);
		flush_delete_queue(tree);
	}
	MessageQueue::flush();
	flush_delete_queue(tree);
	tree->_finalize();
	sd.timers.clear();
	// The static state is cleared before the tree is freed, so get_tree returns null afterwards
	// and a second finalize returns at the null check.
	state().tree = nullptr;
	set_main_loop(nullptr);
	memdelete(tree);
}

SceneTree *SceneLoop::get_tree() {
	return state().tree;
}

bool SceneLoop::is_quit_requested() {
	return state().quit_requested;
}

int32_t SceneLoop::get_exit_code() {
	return state().exit_code;
}

void SceneLoop::set_project_viewport_size(const Vector2 &p_size) {
	state().project_viewport_size = p_size;
}

Vector2 SceneLoop::get_project_viewport_size() {
	return state().project_viewport_size;
}

void SceneLoop::tree_add_to_group(SceneTree *p_tree, const StringName &p_group, Node *p_node) {
	ERR_FAIL_NULL(p_tree);
	std::vector<Node *> &nodes = p_tree->_tree_data().groups[p_group];
	// Adding a node already in the group does nothing, so each node appears at most once per
	// group.
	if (std::find(nodes.begin(), nodes.end(), p_node) == nodes.end()) {
		nodes.push_back(p_node);
	}
}

void SceneLoop::tree_remove_from_group(SceneTree *p_tree, const StringName &p_group, Node *p_node) {
	ERR_FAIL_NULL(p_tree);
	auto &groups = p_tree->_tree_data().groups;
	auto it = groups.find(p_group);
	if (it == groups.end()) {
		return;
	}
	std::vector<Node *> &nodes = it->second;
	nodes.erase(std::remove(nodes.begin(), nodes.end(), p_node), nodes.end());
	// Empty groups are erased, so the map holds only groups with members.
	if (nodes.empty()) {
		groups.erase(it);
	}
}

void SceneLoop::tree_node_removed(SceneTree *p_tree, Node *p_node) {
	SceneTreeData &sd = p_tree->_tree_data();
	if (sd.current_scene == p_node->get_instance_id()) {
		sd.current_scene = 0;
	}
}

void SceneLoop::flush_delete_queue(SceneTree *p_tree) {
	SceneTreeData &sd = p_tree->_tree_data();
	// Deleting an object can queue others, so the queue is swapped out and drained repeatedly
	// until no new IDs arrive.
	while (!sd.delete_queue.empty()) {
		std::vector<uint64_t> queue;
		queue.swap(sd.delete_queue);
		for (uint64_t id : queue) {
			Object *obj = ObjectDB::get_instance(id);
			// Stale IDs and objects no longer marked for deletion are skipped, which also makes
			// duplicate entries harmless.
			if (obj && obj->is_queued_for_deletion()) {
				memdelete(obj);
			}
		}
	}
}

void SceneLoop::process_timers(SceneTree *p_tree, double p_delta, bool p_physics) {
	SceneTreeData &sd = p_tree->_tree_data();
	// Timers created while these run wait for the next pass.
	std::vector<Ref<SceneTreeTimer>> timers = sd.timers;
	for (const Ref<SceneTreeTimer> &timer : timers) {
		// A paused tree skips timers that do not run always, and each timer advances only in the
		// pass, physics or process, it belongs to.
		if ((sd.paused && !timer->_is_process_always()) || timer->_is_process_in_physics() != p_physics) {
			continue;
		}
		double time_left = timer->get_time_left() - p_delta;
		timer->set_time_left(time_left);
		if (time_left <= 0) {
			// A finished timer leaves the list before timeout is emitted, so handlers do not find
			// it there; the loop walks the copy, so this erase leaves the iteration valid.
			auto it = std::find(sd.timers.begin(), sd.timers.end(), timer);
			if (it != sd.timers.end()) {
				sd.timers.erase(it);
			}
			timer->emit_signal("timeout");
		}
	}
}

} // namespace godot::internal

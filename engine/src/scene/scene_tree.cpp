/*
 * Runs the scene tree's public API over one SceneTreeData block, which the constructor allocates
 * together with the root Window and the destructor frees. The current scene and the edited scene
 * root are held as instance ids and looked up through ObjectDB, so a freed node reads back as
 * null. Group calls and notifications sort members into tree order and capture their ids before
 * acting, so members freed during the loop are skipped. Scene changes instantiate the new scene at
 * once but swap it in through a deferred _change_scene call, which discards the new scene if quit
 * was requested first.
 */
#include <godot_cpp/classes/scene_tree.hpp>

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/message_queue.h"
#include "core/object_data.h"
#include "scene/node_data.h"
#include "scene/scene_loop.h"
#include "scene/scene_tree_data.h"

#include <algorithm>

namespace godot {

SceneTree::SceneTree() :
		_sd(new internal::SceneTreeData()) {
	// The tree owns this window, and the destructor frees it.
	Window *root = memnew(Window);
	root->set_name("root");
	root->set_process_mode(Node::PROCESS_MODE_PAUSABLE);
	_sd->root = root;
}

SceneTree::~SceneTree() {
	// The root is freed before the data block that holds its pointer.
	if (_sd->root) {
		memdelete(_sd->root);
		_sd->root = nullptr;
	}
	delete _sd;
	_sd = nullptr;
}

Window *SceneTree::get_root() const {
	return _sd->root;
}

bool SceneTree::has_group(const StringName &name) const {
	auto it = _sd->groups.find(name);
	// A name that maps to an empty member list counts as absent, the same as an unknown name.
	return it != _sd->groups.end() && !it->second.empty();
}

bool SceneTree::is_auto_accept_quit() const {
	return _sd->auto_accept_quit;
}

void SceneTree::set_auto_accept_quit(bool enabled) {
	_sd->auto_accept_quit = enabled;
}

bool SceneTree::is_quit_on_go_back() const {
	return _sd->quit_on_go_back;
}

void SceneTree::set_quit_on_go_back(bool enabled) {
	_sd->quit_on_go_back = enabled;
}

void SceneTree::set_debug_collisions_hint(bool enable) {
	_sd->debug_collisions = enable;
}

bool SceneTree::is_debugging_collisions_hint() const {
	return _sd->debug_collisions;
}

void SceneTree::set_debug_paths_hint(bool enable) {
	_sd->debug_paths = enable;
}

bool SceneTree::is_debugging_paths_hint() const {
	return _sd->debug_paths;
}

void SceneTree::set_debug_navigation_hint(bool enable) {
	_sd->debug_navigation = enable;
}

bool SceneTree::is_debugging_navigation_hint() const {
	return _sd->debug_navigation;
}

void SceneTree::set_edited_scene_root(Node *scene) {
	// Stored as an instance id. A null scene stores 0, which get_edited_scene_root turns back into
	// null because ObjectDB finds no instance for it.
	_sd->edited_scene_root = scene ? scene->get_instance_id() : 0;
}

Node *SceneTree::get_edited_scene_root() const {
	return Object::cast_to<Node>(ObjectDB::get_instance(_sd->edited_scene_root));
}

void SceneTree::set_pause(bool enable) {
	// Returning early on no change keeps PAUSED or UNPAUSED from being sent to the whole tree
	// twice in a row.
	if (enable == _sd->paused) {
		return;
	}
	_sd->paused = enable;
	if (_sd->root) {
		_sd->root->propagate_notification(enable ? Node::NOTIFICATION_PAUSED : Node::NOTIFICATION_UNPAUSED);
	}
}

bool SceneTree::is_paused() const {
	return _sd->paused;
}

Ref<SceneTreeTimer> SceneTree::create_timer(double time_sec, bool process_always, bool process_in_physics, bool ignore_time_scale) {
	Ref<SceneTreeTimer> timer;
	timer.instantiate();
	timer->_setup(time_sec, process_always, process_in_physics, ignore_time_scale);
	// The tree keeps its own Ref in timers, so the timer stays alive even if the caller drops the
	// returned reference.
	_sd->timers.push_back(timer);
	return timer;
}

int32_t SceneTree::get_node_count() const {
	return _sd->node_count;
}

int64_t SceneTree::get_frame() const {
	return _sd->frame;
}

void SceneTree::quit(int32_t exit_code) {
	// Only records the request and the code. _change_scene reads quit_requested to discard a scene
	// that arrives after quit was called.
	_sd->exit_code = exit_code;
	_sd->quit_requested = true;
}

void SceneTree::queue_delete(Object *obj) {
	// Null input logs an error and returns. The object is flagged and queued rather than freed
	// here, and the queue keeps only its instance id, not a pointer.
	ERR_FAIL_NULL(obj);
	obj->_data().queued_for_deletion = true;
	_sd->delete_queue.push_back(obj->get_instance_id());
}

namespace {

// The live members of a group in tree order.
std::vector<Node *> group_nodes(internal::SceneTreeData &p_data, const StringName &p_group) {
	std::vector<Node *> nodes;
	auto it = p_data.groups.find(p_group);
	// An unknown group yields an empty list, so every caller does nothing.
	if (it == p_data.groups.end()) {
		return nodes;
	}
	nodes = it->second;
	// The comparator puts a before b when b is greater than a, which gives ascending tree order,
	// and stable_sort keeps stored order for ties. Example: members stored as C, A, B, with tree
	// order A, B, C, come back as A, B, C.
	std::stable_sort(nodes.begin(), nodes.end(), [](Node *a, Node *b) { return b->is_greater_than(a); });
	return nodes;
}

} // namespace

void SceneTree::call_group_flags_internal(int64_t p_flags, const StringName &p_group, const StringName &p_method, const Variant **p_args, int p_argcount) {
	std::vector<Node *> nodes = group_nodes(*_sd, p_group);
	if (p_flags & GROUP_CALL_REVERSE) {
		std::reverse(nodes.begin(), nodes.end());
	}
	// Ids are captured before any call runs, so a node freed by an earlier member's method is
	// skipped by the ObjectDB lookup below instead of being dereferenced.
	std::vector<uint64_t> ids;
	for (Node *node : nodes) {
		ids.push_back(node->get_instance_id());
	}
	for (uint64_t id : ids) {
		Node *node = Object::cast_to<Node>(ObjectDB::get_instance(id));
		if (!node) {
			continue;
		}
		if (p_flags & GROUP_CALL_DEFERRED) {
			// Deferred calls go to the message queue with the same arguments and run after this
			// loop returns.
			internal::MessageQueue::push_callable(Callable(node, p_method), p_args, p_argcount);
		} else {
			// The call error is left unread, so the loop goes on to the next member whatever the
			// outcome.
			GDExtensionCallError error;
			node->_callp(p_method, p_args, p_argcount, error);
		}
	}
}

void SceneTree::notify_group_flags(uint32_t call_flags, const StringName &group, int32_t notification) {
	std::vector<Node *> nodes = group_nodes(*_sd, group);
	if (call_flags & GROUP_CALL_REVERSE) {
		std::reverse(nodes.begin(), nodes.end());
	}
	// As in call_group_flags_internal, ids are taken first, so members freed by an earlier
	// notification are skipped.
	std::vector<uint64_t> ids;
	for (Node *node : nodes) {
		ids.push_back(node->get_instance_id());
	}
	for (uint64_t id : ids) {
		Node *node = Object::cast_to<Node>(ObjectDB::get_instance(id));
		if (!node) {
			continue;
		}
		if (call_flags & GROUP_CALL_DEFERRED) {
			node->call_deferred("notification", notification);
		} else {
			node->notification(notification);
		}
	}
}

void SceneTree::set_group_flags(uint32_t call_flags, const StringName &group, const String &property, const Variant &value) {
	std::vector<Node *> nodes = group_nodes(*_sd, group);
	if (call_flags & GROUP_CALL_REVERSE) {
		std::reverse(nodes.begin(), nodes.end());
	}
	// Properties are set in tree order, reversed under GROUP_CALL_REVERSE. Deferred sets go
	// through set_deferred.
	for (Node *node : nodes) {
		if (call_flags & GROUP_CALL_DEFERRED) {
			node->set_deferred(StringName(property), value);
		} else {
			node->set(StringName(property), value);
		}
	}
}

void SceneTree::notify_group(const StringName &group, int32_t notification) {
	notify_group_flags(GROUP_CALL_DEFAULT, group, notification);
}

void SceneTree::set_group(const StringName &group, const String &property, const Variant &value) {
	set_group_flags(GROUP_CALL_DEFAULT, group, property, value);
}

TypedArray<Node> SceneTree::get_nodes_in_group(const StringName &group) {
	TypedArray<Node> arr;
	for (Node *node : group_nodes(*_sd, group)) {
		arr.push_back(node);
	}
	return arr;
}

Node *SceneTree::get_first_node_in_group(const StringName &group) {
	std::vector<Node *> nodes = group_nodes(*_sd, group);
	// Sorting puts the node that comes first in tree order at the front, not the node that joined
	// the group first.
	return nodes.empty() ? nullptr : nodes.front();
}

void SceneTree::set_current_scene(Node *child_node) {
	// Only a direct child of root, or null to clear, is accepted. Anything else logs an error and
	// leaves the current scene unchanged.
	ERR_FAIL_COND(child_node && child_node->get_parent() != _sd->root);
	_sd->current_scene = child_node ? child_node->get_instance_id() : 0;
}

Node *SceneTree::get_current_scene() const {
	return Object::cast_to<Node>(ObjectDB::get_instance(_sd->current_scene));
}

void SceneTree::_change_scene(Node *p_to) {
	// The old scene is freed before the quit check. After a quit, the tree therefore ends with no
	// current scene, and the incoming scene is freed rather than added.
	Node *current = get_current_scene();
	if (current) {
		memdelete(current);
		_sd->current_scene = 0;
	}
	if (_sd->quit_requested) {
		if (p_to) {
			memdelete(p_to);
		}
		return;
	}
	if (p_to) {
		// The id is recorded before add_child, so code that runs while the node enters the tree
		// already finds it as the current scene.
		_sd->current_scene = p_to->get_instance_id();
		_sd->root->add_child(p_to);
	}
}

void SceneTree::unload_current_scene() {
	Node *scene = get_current_scene();
	if (scene) {
		// Frees the scene immediately rather than deferred, and clears the id so get_current_scene
		// returns null.
		memdelete(scene);
		_sd->current_scene = 0;
	}
}

void SceneTree::set_multiplayer_poll_enabled(bool enabled) {
	_sd->multiplayer_poll = enabled;
}

bool SceneTree::is_multiplayer_poll_enabled() const {
	return _sd->multiplayer_poll;
}

Error SceneTree::change_scene_to_file(const String &path) {
	// A failed load yields a null Ref and returns ERR_CANT_OPEN, with the path in the message.
	Ref<PackedScene> packed = ResourceLoader::get_singleton()->load(path);
	ERR_FAIL_COND_V_MSG(packed.is_null(), ERR_CANT_OPEN, String("SceneTree::change_scene_to_file: Can't load scene at path: ") + path + String("."));
	return change_scene_to_packed(packed);
}

Error SceneTree::change_scene_to_packed(const Ref<PackedScene> &packed_scene) {
	ERR_FAIL_COND_V_MSG(packed_scene.is_null(), ERR_INVALID_PARAMETER, "Can't change to a null PackedScene.");
	ERR_FAIL_COND_V(!packed_scene->can_instantiate(), ERR_CANT_OPEN);
	// Instantiating here lets failures return to the caller synchronously, while the old scene
	// stays in place until the swap.
	Node *new_scene = packed_scene->instantiate();
	ERR_FAIL_NULL_V(new_scene, ERR_CANT_CREATE);
	// The old scene leaves and the new one enters with the deferred calls.
	call_deferred("_change_scene", new_scene);
	return OK;
}

Error SceneTree::reload_current_scene() {
	Node *scene = get_current_scene();
	ERR_FAIL_NULL_V(scene, ERR_UNCONFIGURED);
	// Only a scene with a file path can be reloaded. It is loaded again and goes through the same
	// deferred change.
	String path = scene->get_scene_file_path();
	ERR_FAIL_COND_V(path.is_empty(), ERR_UNCONFIGURED);
	return change_scene_to_file(path);
}

} // namespace godot

#ifndef GODOT_STANDIN_NODE_DATA_H
#define GODOT_STANDIN_NODE_DATA_H

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/ref.hpp>

#include <functional>
#include <map>
#include <vector>

namespace godot::internal {

// The engine's per-node state behind Node.
struct NodeData {
	StringName name;
	Node *parent = nullptr;
	Node *owner = nullptr;
	// Children in tree order: front internal ones, ordinary ones, back internal ones.
	std::vector<Node *> children;
	int internal_front = 0;
	int internal_back = 0;
	Node::InternalMode internal_mode = Node::INTERNAL_MODE_DISABLED;
	std::vector<Node *> owned;
	// Nodes of this owner with a unique name, keyed "%Name".
	std::map<StringName, Node *> owned_unique_nodes;

	SceneTree *tree = nullptr;
	Viewport *viewport = nullptr;
	bool inside_tree = false;
	bool ready_notified = false;
	bool ready_first = true;
	int blocked = 0;
	int depth = -1;

	Node::ProcessMode process_mode = Node::PROCESS_MODE_INHERIT;
	bool process = false;
	bool physics_process = false;
	bool process_internal = false;
	bool physics_process_internal = false;
	bool input = false;
	bool shortcut_input = false;
	bool unhandled_input = false;
	bool unhandled_key_input = false;
	int32_t process_priority = 0;
	int32_t physics_process_priority = 0;
	Node::ProcessThreadGroup thread_group = Node::PROCESS_THREAD_GROUP_INHERIT;
	int32_t thread_group_order = 0;
	int64_t thread_messages = 0;

	// Groups in the order they were joined, with their persistent flag.
	std::vector<std::pair<StringName, bool>> groups;

	String scene_file_path;
	String editor_description;
	NodePath import_path;
	bool unique_name_in_owner = false;
	bool display_folded = false;
	bool editable_instance = false;
	bool load_placeholder = false;
	int32_t multiplayer_authority = 1;

	// The scene states this node was instanced or inherited from (kept by the packed-scene code).
	Ref<RefCounted> scene_instance_state;
	Ref<RefCounted> scene_inherited_state;
};

// Instances the scene saved at a path (set once resources are available); duplicate() uses it.
std::function<Node *(const String &p_path)> &scene_file_instantiator();

// Tree-order helpers shared by the scene tree.
int node_child_position(const Node *p_parent, const Node *p_child);
// Pre-order walk of a branch, the node first.
void collect_branch(Node *p_node, std::vector<Node *> &r_nodes);

} // namespace godot::internal

#endif // GODOT_STANDIN_NODE_DATA_H

/*
 * Moves one node of the editor's open scene under another parent and saves the scene. execute
 * resolves both paths with find_node_by_path and refuses, in this order, a missing node, the root,
 * a missing parent, the node itself as parent, its current parent, one of its descendants, and
 * nodes the scene file would not hold. Only then does it collect the owned branch, reparent,
 * restore ownership, save, and report the node's path relative to the root. collect_owned_branch
 * must run before reparent, because the owners it reads are gone afterwards.
 */
#include "quorl_tool_move_node.h"

#include "quorl_tool_helpers.h"

#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/variant/node_path.hpp>

#include <vector>

namespace godot {

namespace {

// The node and its descendants whose owner is the given one.
void collect_owned_branch(Node *p_node, Node *p_owner, std::vector<Node *> &r_nodes) {
	// The starting node is tested like any other. Children of a node with a different owner are
	// still visited, so deeper nodes that the root owns are collected too.
	if (p_node->get_owner() == p_owner) {
		r_nodes.push_back(p_node);
	}
	// Passing true counts and fetches internal children as well, so owned internal nodes are not
	// skipped.
	for (int32_t i = 0; i < p_node->get_child_count(true); i++) {
		collect_owned_branch(p_node->get_child(i, true), p_owner, r_nodes);
	}
}

} // namespace

namespace {

const char *NAME = "move_node";
const char *DESCRIPTION = "Moves a node, with its children, under another parent node in the scene open in the editor (it becomes the new parent's last child), then saves the scene. "
						  "The answer gives the node's new path.";
const char *NODE_PATH_DESCRIPTION = "Path of the node to move, relative to the scene root (e.g. \"Player/Sprite\"). The scene root cannot be moved.";
const char *NEW_PARENT_PATH_DESCRIPTION = "Path of the new parent, relative to the scene root; the root's own name moves the node directly under the root. It must not be the node itself or one of its descendants.";
const char *KEEP_GLOBAL_TRANSFORM_DESCRIPTION = "true (the default) keeps the node where it is on screen or in the world; false keeps its local position, rotation and scale, relative to the new parent.";
const char *ROOT_TEXT = "The scene root cannot be moved; move one of its children instead.";
const char *SELF_PARENT_TEXT = "A node cannot become its own parent; give another ";
const char *SELF_PARENT_END_TEXT = ".";
const char *SAME_PARENT_TEXT = "The node is already a child of this parent; nothing was moved.";
const char *UNDER_ITSELF_TEXT = "A node cannot be moved under one of its own descendants; give a ";
const char *UNDER_ITSELF_END_TEXT = " outside the node's subtree.";
const char *MOVED_TEXT = "Node moved and the scene saved. Its new path is ";

} // namespace

String QUORLToolMoveNode::get_name() const {
	return NAME;
}

String QUORLToolMoveNode::get_description() const {
	return DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolMoveNode::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(NODE_PATH)->set_required()->set_description(NODE_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(NEW_PARENT_PATH)->set_required()->set_description(NEW_PARENT_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(KEEP_GLOBAL_TRANSFORM)->set_description(KEEP_GLOBAL_TRANSFORM_DESCRIPTION)->set_type(QUORLToolParameter::TYPE_BOOLEAN));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolMoveNode::execute(const Dictionary &p_arguments) {
	const String node_path = p_arguments[NODE_PATH];
	const String new_parent_path = p_arguments[NEW_PARENT_PATH];
	const bool keep_global_transform = p_arguments.get(KEEP_GLOBAL_TRANSFORM, true);

	Node *root = EditorInterface::get_singleton()->get_edited_scene_root();
	if (root == nullptr) {
		return make_no_open_scene_error();
	}
	Node *node = find_node_by_path(root, node_path);
	if (node == nullptr) {
		// The node being moved and the new parent use different fallback errors, so the message
		// tells which of the two paths failed.
		return explain_missing_node(root, node_path, make_node_not_found_error(node_path));
	}
	// The root is refused before the new parent is looked up, so moving the root fails the same
	// way whatever parent is given.
	if (node == root) {
		return make_error_result(ROOT_TEXT);
	}
	Node *new_parent = find_node_by_path(root, new_parent_path);
	if (new_parent == nullptr) {
		return explain_missing_node(root, new_parent_path, make_missing_node_error(new_parent_path));
	}
	// This case is tested separately, ahead of the ancestor test, so the node as its own parent
	// gets its own message.
	if (new_parent == node) {
		return make_error_result(String(SELF_PARENT_TEXT) + String(NEW_PARENT_PATH) + String(SELF_PARENT_END_TEXT));
	}
	// A move to the current parent would change nothing, so it is reported as an error and the
	// scene is not saved.
	if (node->get_parent() == new_parent) {
		return make_error_result(SAME_PARENT_TEXT);
	}
	// A move under its own subtree would make a loop in the tree. Example: moving "A" under
	// "A/B/C" is refused.
	if (node->is_ancestor_of(new_parent)) {
		return make_error_result(String(UNDER_ITSELF_TEXT) + String(NEW_PARENT_PATH) + String(UNDER_ITSELF_END_TEXT));
	}
	// A node of an instanced scene would lose its owner on the way; under such a node it would not be saved.
	if (node->get_owner() != root || !is_saved_with_scene(root, node)) {
		return make_instanced_node_error(node_path);
	}
	// The parent only needs to be saved with the scene. It may be a node inside an instance with
	// editable children, whose owner is not the root.
	if (!is_saved_with_scene(root, new_parent)) {
		return make_instanced_node_error(new_parent_path);
	}

	// Leaving the tree clears the owner of the node and of the descendants the scene owned; they get it back.
	std::vector<Node *> owned;
	collect_owned_branch(node, root, owned);
	// With true the node keeps its global transform. With false it keeps its local one, so it
	// shifts along with the new parent.
	node->reparent(new_parent, keep_global_transform);
	for (Node *moved : owned) {
		moved->set_owner(root);
	}
	// A failed save returns its error, but nothing here undoes the move in the live scene.
	const Ref<QUORLToolCallResult> saved = save_edited_scene();
	if (saved->is_error()) {
		return saved;
	}
	// Passing false gives a plain path from the root, without unique-name shortcuts. Example:
	// "Player/Sprite" moved under "UI" gives "UI/Sprite".
	return make_success_result(String(MOVED_TEXT) + String(root->get_path_to(node, false)));
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolMoveNode)

} // namespace godot

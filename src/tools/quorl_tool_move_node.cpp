/*
 * Moves a node of the edited scene under a new parent and saves the scene. execute reads the
 * arguments and finds both the node and the destination through QUORLSceneEdit. A chain of checks
 * follows, and any check that fails returns its error result and ends the call: scene root, the
 * node itself as parent, the same parent, a descendant as parent, an unowned node, an unsaved
 * destination. Only after all of them does move_owned_branch record the branch's scene-owned
 * nodes, reparent the branch and give those nodes their owner back. The save's message carries the
 * new path.
 */
#include "tools/quorl_tool_move_node.h"

#include "tool_support/quorl_scene_edit.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/variant/node_path.hpp>

#include <vector>

namespace godot {

namespace {

// The node and its descendants whose owner is the given one.
void collect_owned_branch(Node *p_node, Node *p_owner, std::vector<Node *> &r_nodes) {
	// Nodes with another owner, such as the inner nodes of an instanced scene, are left out of the
	// list but still walked, so scene-owned nodes below them are found.
	if (p_node->get_owner() == p_owner) {
		r_nodes.push_back(p_node);
	}
	// Passing true to get_child_count and get_child includes internal children in the walk.
	for (int32_t i = 0; i < p_node->get_child_count(true); i++) {
		collect_owned_branch(p_node->get_child(i, true), p_owner, r_nodes);
	}
}

const char *TOOL_DESCRIPTION = "Moves a node, with its children, under another parent node in the scene open in the editor (it becomes the new parent's last child), then saves the scene. "
							   "The answer gives the node's new path.";
const char *NODE_PATH_DESCRIPTION = "Path of the node to move, relative to the scene root (e.g. \"Player/Sprite\"). The scene root cannot be moved.";
const char *NEW_PARENT_PATH_DESCRIPTION = "Path of the new parent, relative to the scene root; the root's own name moves the node directly under the root. It must not be the node itself or one of its descendants.";
const char *KEEP_GLOBAL_TRANSFORM_DESCRIPTION = "true (the default) keeps the node where it is on screen or in the world; false keeps its local position, rotation and scale, relative to the new parent.";
const char *ROOT_TEXT = "The scene root cannot be moved; move one of its children instead.";
const char *SELF_PARENT_TEXT = "A node cannot become its own parent; give another %s.";
const char *SAME_PARENT_TEXT = "The node is already a child of this parent; nothing was moved.";
const char *UNDER_ITSELF_TEXT = "A node cannot be moved under one of its own descendants; give a %s outside the node's subtree.";
const char *MOVED_TEXT = "Node moved and the scene saved. Its new path is %s";

// Null when the node can go under the new parent; otherwise the error that tells why not.
Ref<QUORLToolCallResult> refuse_new_parent(Node *p_node, Node *p_new_parent) {
	if (p_new_parent == p_node) {
		return make_error_result(vformat(SELF_PARENT_TEXT, QUORLToolMoveNode::NEW_PARENT_PATH));
	}
	// Moving a node to the parent it already has is reported as an error rather than as a success.
	if (p_node->get_parent() == p_new_parent) {
		return make_error_result(SAME_PARENT_TEXT);
	}
	// Example: moving Player under Player/Sprite passes the first two checks and is refused here,
	// since Player is an ancestor of Player/Sprite.
	if (p_node->is_ancestor_of(p_new_parent)) {
		return make_error_result(vformat(UNDER_ITSELF_TEXT, QUORLToolMoveNode::NEW_PARENT_PATH));
	}
	return Ref<QUORLToolCallResult>();
}

// Gives the node its new parent. Leaving the tree clears the owner of the node and of the descendants the scene
// owned; they get it back.
void move_owned_branch(Node *p_node, Node *p_new_parent, bool p_keep_global_transform, Node *p_root) {
	// The list is gathered first: once reparent has run, the owner comparison in
	// collect_owned_branch would no longer find these nodes.
	std::vector<Node *> owned;
	collect_owned_branch(p_node, p_root, owned);
	p_node->reparent(p_new_parent, p_keep_global_transform);
	for (Node *moved : owned) {
		moved->set_owner(p_root);
	}
}

} // namespace

String QUORLToolMoveNode::get_name() const {
	return TOOL_NAME;
}

String QUORLToolMoveNode::get_description() const {
	return TOOL_DESCRIPTION;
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
	// Only keep_global_transform has a default, true, read with get; the two paths are required
	// parameters and are read without one.
	const bool keep_global_transform = p_arguments.get(KEEP_GLOBAL_TRANSFORM, true);

	const QUORLSceneEdit edit = QUORLSceneEdit::find_node(node_path);
	if (edit.has_error()) {
		return edit.get_error();
	}
	if (edit.is_root()) {
		return make_error_result(ROOT_TEXT);
	}
	const QUORLSceneEdit destination = QUORLSceneEdit::find_node(new_parent_path, QUORLSceneEdit::NO_NODE_AT_PATH);
	if (destination.has_error()) {
		return destination.get_error();
	}
	Node *node = edit.get_node();
	Node *new_parent = destination.get_node();
	if (const Ref<QUORLToolCallResult> refused = refuse_new_parent(node, new_parent); refused.is_valid()) {
		return refused;
	}
	// A node of an instanced scene would lose its owner on the way; under such a node it would not be saved.
	if (const Ref<QUORLToolCallResult> refused = edit.refuse_unowned(); refused.is_valid()) {
		return refused;
	}
	if (const Ref<QUORLToolCallResult> refused = destination.refuse_unsaved(); refused.is_valid()) {
		return refused;
	}

	// Owners go back to the scene root taken from edit, which also does the save. The success text
	// holds the node's path from that root after the move: Player/Sprite moved under UI reads
	// UI/Sprite.
	move_owned_branch(node, new_parent, keep_global_transform, edit.get_root());
	return edit.save(vformat(MOVED_TEXT, edit.get_root()->get_path_to(node, false)));
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolMoveNode)

} // namespace godot

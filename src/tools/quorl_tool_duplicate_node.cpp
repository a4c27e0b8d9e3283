/*
 * Implements duplicate_node. execute checks the new name, finds the node in the edited scene,
 * refuses the root or a parent that refuse_unsaved rejects, then duplicates the node with
 * DUPLICATE_FLAGS and adds the copy under the same parent. The copy and its copied descendants are
 * given the scene root as owner so the saved scene keeps them. The new name is set last, and the
 * scene is saved with a message giving the name the copy ended up with.
 */
#include "tools/quorl_tool_duplicate_node.h"

#include "tool_support/quorl_node_lookup.h"
#include "tool_support/quorl_scene_edit.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/variant/node_path.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Copies a node, with its children, scripts, groups and signal connections, under the same parent and gives the copy a new name, then saves the scene. "
							   "The answer gives the copy's final name (the engine changes it when a sibling already has it).";
const char *NODE_PATH_DESCRIPTION = "Path of the node to copy, relative to the scene root (e.g. \"Enemies/Enemy\"). The scene root cannot be copied.";
const char *NEW_NAME_DESCRIPTION = "Name of the copy (e.g. \"Enemy2\"); %s.";
// Signals, groups, scripts and instancing: the engine's default set.
const int DUPLICATE_FLAGS = Node::DUPLICATE_SIGNALS | Node::DUPLICATE_GROUPS | Node::DUPLICATE_SCRIPTS | Node::DUPLICATE_USE_INSTANTIATION;
const char *ROOT_TEXT = "The scene root cannot be duplicated; duplicate one of its children instead.";
const char *COPY_FAILED_TEXT = "The engine could not duplicate this node; nothing was changed.";
const char *DUPLICATED_TEXT = "Node duplicated and the scene saved. The copy is named %s";

// The engine's copy leaves the copied children without an owner, so a saved scene would drop them:
// each copy whose original belongs to the scene belongs to it too.
void own_copied_children(const Node *p_original, Node *p_copy, Node *p_root) {
	for (int32_t i = 0; i < p_copy->get_child_count(); i++) {
		Node *child_copy = p_copy->get_child(i);
		// Each child copy is matched to the original's child by name; a copy with no child of that
		// name in the original is skipped, together with its whole subtree.
		const Node *child = p_original->get_node_or_null(NodePath(String(child_copy->get_name())));
		if (child == nullptr) {
			continue;
		}
		// A copy is given the root only when its original belongs to the root and the copy has no
		// owner yet; copies that already have an owner keep it.
		if (child->get_owner() == p_root && child_copy->get_owner() == nullptr) {
			child_copy->set_owner(p_root);
		}
		// The recursion runs even when this child was not re-owned, so deeper scene-owned nodes
		// under it are still reached.
		own_copied_children(child, child_copy, p_root);
	}
}

} // namespace

String QUORLToolDuplicateNode::get_name() const {
	return TOOL_NAME;
}

String QUORLToolDuplicateNode::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolDuplicateNode::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(NODE_PATH)->set_required()->set_description(NODE_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(NEW_NAME)->set_required()->set_description(vformat(NEW_NAME_DESCRIPTION, NODE_NAME_RULE)));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolDuplicateNode::execute(const Dictionary &p_arguments) {
	const String node_path = p_arguments[NODE_PATH];
	const String new_name = p_arguments[NEW_NAME];

	if (const Ref<QUORLToolCallResult> refused = check_node_name(new_name, NEW_NAME); refused.is_valid()) {
		return refused;
	}
	const QUORLSceneEdit edit = QUORLSceneEdit::find_node(node_path);
	if (edit.has_error()) {
		return edit.get_error();
	}
	if (edit.is_root()) {
		return make_error_result(ROOT_TEXT);
	}
	Node *node = edit.get_node();
	if (const Ref<QUORLToolCallResult> refused = edit.refuse_unsaved(node->get_parent(), node_path); refused.is_valid()) {
		return refused;
	}
	Node *copy = node->duplicate(DUPLICATE_FLAGS);
	if (copy == nullptr) {
		return make_error_result(COPY_FAILED_TEXT);
	}

	// The copy first keeps the original's name, which its sibling already holds, so the engine
	// gives it a unique name when it is added.
	node->get_parent()->add_child(copy, false, Node::INTERNAL_MODE_DISABLED);
	// set_owner needs the root to be an ancestor of the copy, so this must follow add_child.
	copy->set_owner(edit.get_root());
	own_copied_children(node, copy, edit.get_root());
	// The name is set after add_child, so if a sibling already has new_name the engine changes it;
	// the reported name is therefore read back from the copy.
	copy->set_name(new_name);
	return edit.save(vformat(DUPLICATED_TEXT, copy->get_name()));
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolDuplicateNode)

} // namespace godot

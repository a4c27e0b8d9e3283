#include "quorl_tool_delete_node.h"

#include "quorl_tool_helpers.h"

#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/node.hpp>

namespace godot {

namespace {

const char *NAME = "delete_node";
const char *DESCRIPTION = "Deletes a node and all its children from the scene open in the editor, then saves the scene. "
						  "The scene root cannot be deleted.";
const char *NODE_PATH_DESCRIPTION = "Path of the node to delete, relative to the scene root (e.g. \"Player/Sprite\").";
const char *ROOT_TEXT = "The scene root cannot be deleted; delete its children instead, or delete the scene file with delete_scene.";
const char *NO_PARENT_TEXT = "This node has no parent, so it cannot be deleted: ";
const char *DELETED_TEXT = "Node deleted and the scene saved.";

} // namespace

String QUORLToolDeleteNode::get_name() const {
	return NAME;
}

String QUORLToolDeleteNode::get_description() const {
	return DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolDeleteNode::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(NODE_PATH)->set_required()->set_description(NODE_PATH_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolDeleteNode::execute(const Dictionary &p_arguments) {
	const String node_path = p_arguments[NODE_PATH];

	Node *root = EditorInterface::get_singleton()->get_edited_scene_root();
	if (root == nullptr) {
		return make_no_open_scene_error();
	}
	Node *node = find_node_by_path(root, node_path);
	if (node == nullptr) {
		return explain_missing_node(root, node_path, make_missing_node_error(node_path));
	}
	if (node == root) {
		return make_error_result(ROOT_TEXT);
	}
	Node *parent = node->get_parent();
	if (parent == nullptr) {
		return make_error_result(String(NO_PARENT_TEXT) + node_path);
	}
	// Only nodes of the edited scene itself: removing a node of an instanced scene could not be saved.
	if (node->get_owner() != root || !is_saved_with_scene(root, node)) {
		return make_instanced_node_error(node_path);
	}

	// Out of the tree first, so that the scene saved now no longer holds it; it is freed at the end of the frame.
	parent->remove_child(node);
	node->queue_free();
	const Ref<QUORLToolCallResult> saved = save_edited_scene();
	if (saved->is_error()) {
		return saved;
	}
	return make_success_result(DELETED_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolDeleteNode)

} // namespace godot

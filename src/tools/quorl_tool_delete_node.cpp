#include "tools/quorl_tool_delete_node.h"

#include "tool_support/quorl_scene_edit.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/node.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Deletes a node and all its children from the scene open in the editor, then saves the scene. "
							   "The scene root cannot be deleted.";
const char *NODE_PATH_DESCRIPTION = "Path of the node to delete, relative to the scene root (e.g. \"Player/Sprite\").";
const char *ROOT_TEXT = "The scene root cannot be deleted; delete its children instead, or delete the scene file with delete_scene.";
const char *NO_PARENT_TEXT = "This node has no parent, so it cannot be deleted: %s";
const char *DELETED_TEXT = "Node deleted and the scene saved.";

} // namespace

String QUORLToolDeleteNode::get_name() const {
	return TOOL_NAME;
}

String QUORLToolDeleteNode::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolDeleteNode::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(NODE_PATH)->set_required()->set_description(NODE_PATH_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolDeleteNode::execute(const Dictionary &p_arguments) {
	const String node_path = p_arguments[NODE_PATH];

	const QUORLSceneEdit edit = QUORLSceneEdit::find_node(node_path, QUORLSceneEdit::NO_NODE_AT_PATH);
	if (edit.has_error()) {
		return edit.get_error();
	}
	if (edit.is_root()) {
		return make_error_result(ROOT_TEXT);
	}
	Node *node = edit.get_node();
	Node *parent = node->get_parent();
	if (parent == nullptr) {
		return make_error_result(vformat(NO_PARENT_TEXT, node_path));
	}
	// Only nodes of the edited scene itself: removing a node of an instanced scene could not be saved.
	if (const Ref<QUORLToolCallResult> refused = edit.refuse_unowned(); refused.is_valid()) {
		return refused;
	}

	// Out of the tree first, so that the scene saved now no longer holds it; it is freed at the end of the frame.
	parent->remove_child(node);
	node->queue_free();
	return edit.save(DELETED_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolDeleteNode)

} // namespace godot

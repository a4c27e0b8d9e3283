/*
 * Implements the add_node tool: it declares three required text parameters, and on a call it
 * creates a node of the named engine class under a parent of the edited scene. execute runs every
 * check that can refuse before anything changes: the name, the parent found through
 * QUORLSceneEdit, the class, then the unsaved-scene refusal. Only after all of them pass is the
 * node added and the scene saved.
 */
#include "tools/quorl_tool_add_node.h"

#include "tool_support/quorl_node_lookup.h"
#include "tool_support/quorl_scene_edit.h"
#include "tool_support/quorl_tool_errors.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/core/memory.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Adds a new node of an engine class under a parent node of the scene open in the editor, then saves the scene. "
							   "Node paths are relative to the scene root (e.g. \"Player\" or \"UI/Panel\"); the root's own name names the root.";
const char *PARENT_PATH_DESCRIPTION = "Path of the parent node, relative to the scene root (e.g. \"Player\"); the root's name adds the node directly under the root.";
const char *NODE_TYPE_DESCRIPTION = "Engine class of the new node, case-sensitive (e.g. Node2D, Sprite2D, Label, CollisionShape2D, Camera3D).";
const char *NODE_NAME_DESCRIPTION = "Name of the new node; no other child of the parent may have it, and %s.";
const char *ADDED_TEXT = "Node added and the scene saved.";

} // namespace

String QUORLToolAddNode::get_name() const {
	return TOOL_NAME;
}

String QUORLToolAddNode::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolAddNode::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(PARENT_PATH)->set_required()->set_description(PARENT_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(NODE_TYPE)->set_required()->set_description(NODE_TYPE_DESCRIPTION));
	// NODE_NAME_RULE fills the "%s" of the description, so the rule a name must follow appears in
	// the parameter's text.
	parameters.push_back(make_parameter(NODE_NAME)->set_required()->set_description(vformat(NODE_NAME_DESCRIPTION, NODE_NAME_RULE)));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolAddNode::execute(const Dictionary &p_arguments) {
	const String parent_path = p_arguments[PARENT_PATH];
	const String node_type = p_arguments[NODE_TYPE];
	const String node_name = p_arguments[NODE_NAME];

	// The name is checked before the scene lookup, so a bad name is refused even when the parent
	// path would not resolve.
	if (const Ref<QUORLToolCallResult> refused = check_node_name(node_name, NODE_NAME); refused.is_valid()) {
		return refused;
	}
	const QUORLSceneEdit edit = QUORLSceneEdit::find_parent_for(parent_path, node_name);
	if (edit.has_error()) {
		return edit.get_error();
	}
	if (const Ref<QUORLToolCallResult> refused = check_node_type(node_type); refused.is_valid()) {
		return refused;
	}

	Node *node = instantiate_node(node_type);
	if (node == nullptr) {
		return make_node_type_not_instantiable_error(node_type);
	}
	// The new node is not yet in the scene, so it must be freed here on refusal; once add_to_scene
	// runs, the scene holds it.
	if (const Ref<QUORLToolCallResult> refused = edit.refuse_unsaved(); refused.is_valid()) {
		memdelete(node);
		return refused;
	}

	edit.add_to_scene(node, node_name);
	// The result of save is returned as is, with ADDED_TEXT passed as the text for a saved scene.
	return edit.save(ADDED_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolAddNode)

} // namespace godot

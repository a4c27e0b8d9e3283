#ifndef QUORL_TOOL_GET_SCENE_TREE_H
#define QUORL_TOOL_GET_SCENE_TREE_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

class Node;

// Returns the edited scene's node tree as text, one line per node.
class QUORLToolGetSceneTree : public QUORLBaseTool {
	GDCLASS(QUORLToolGetSceneTree, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "get_scene_tree";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

// Whether a node has a visibility flag of its own, and its value.
struct QUORLVisibilityProbe {
	bool has_flag = false;
	bool visible = true;
};

QUORLVisibilityProbe probe_visibility(Node *p_node);
String build_node_line(Node *p_node);
String build_children_tree(Node *p_node, const String &p_indentation);

} // namespace godot

#endif // QUORL_TOOL_GET_SCENE_TREE_H

#ifndef QUORL_TOOL_ADD_NODE_H
#define QUORL_TOOL_ADD_NODE_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Adds a node of an engine class under a parent node of the edited scene and saves the scene.
class QUORLToolAddNode : public QUORLBaseTool {
	GDCLASS(QUORLToolAddNode, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "add_node";
	static constexpr const char *NODE_TYPE = "node_type";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_ADD_NODE_H

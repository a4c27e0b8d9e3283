#ifndef QUORL_TOOL_MOVE_NODE_H
#define QUORL_TOOL_MOVE_NODE_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Gives a node of the edited scene a new parent and saves the scene.
class QUORLToolMoveNode : public QUORLBaseTool {
	GDCLASS(QUORLToolMoveNode, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "move_node";
	static constexpr const char *NEW_PARENT_PATH = "new_parent_path";
	static constexpr const char *KEEP_GLOBAL_TRANSFORM = "keep_global_transform";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_MOVE_NODE_H

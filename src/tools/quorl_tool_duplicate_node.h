#ifndef QUORL_TOOL_DUPLICATE_NODE_H
#define QUORL_TOOL_DUPLICATE_NODE_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Copies a node of the edited scene beside itself under a new name and saves the scene.
class QUORLToolDuplicateNode : public QUORLBaseTool {
	GDCLASS(QUORLToolDuplicateNode, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "duplicate_node";
	static constexpr const char *NEW_NAME = "new_name";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_DUPLICATE_NODE_H

#ifndef QUORL_TOOL_CREATE_SCENE_H
#define QUORL_TOOL_CREATE_SCENE_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Creates a scene file with one root node, saves it and opens it in the editor.
class QUORLToolCreateScene : public QUORLBaseTool {
	GDCLASS(QUORLToolCreateScene, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "create_scene";
	static constexpr const char *ROOT_NODE_TYPE = "root_node_type";
	static constexpr const char *ROOT_NODE_NAME = "root_node_name";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_CREATE_SCENE_H

#ifndef QUORL_TOOL_ADD_SCENE_H
#define QUORL_TOOL_ADD_SCENE_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Adds an instance of a scene file under a node of the edited scene and saves the scene.
class QUORLToolAddScene : public QUORLBaseTool {
	GDCLASS(QUORLToolAddScene, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "add_scene";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_ADD_SCENE_H

/*
 * Declares the stop_running_scene tool; its four overrides give the name, the description, an
 * empty parameter list and the stop action.
 */
#ifndef QUORL_TOOL_STOP_RUNNING_SCENE_H
#define QUORL_TOOL_STOP_RUNNING_SCENE_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Stops the game that the editor runs.
class QUORLToolStopRunningScene : public QUORLBaseTool {
	GDCLASS(QUORLToolStopRunningScene, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	// get_name returns this text.
	static constexpr const char *TOOL_NAME = "stop_running_scene";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_STOP_RUNNING_SCENE_H

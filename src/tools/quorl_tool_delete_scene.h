/*
 * Declares the delete_scene tool, whose execute removes one scene file named by its path argument.
 */
#ifndef QUORL_TOOL_DELETE_SCENE_H
#define QUORL_TOOL_DELETE_SCENE_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Removes a scene file from the project.
class QUORLToolDeleteScene : public QUORLBaseTool {
	GDCLASS(QUORLToolDeleteScene, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	// Returned by get_name as the tool's name.
	static constexpr const char *TOOL_NAME = "delete_scene";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_DELETE_SCENE_H

/*
 * Declares the open_scene tool: its name constant and the four overrides that describe its single
 * parameter and run it, with no methods bound to the engine.
 */
#ifndef QUORL_TOOL_OPEN_SCENE_H
#define QUORL_TOOL_OPEN_SCENE_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Opens a scene file in the editor.
class QUORLToolOpenScene : public QUORLBaseTool {
	GDCLASS(QUORLToolOpenScene, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "open_scene";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_OPEN_SCENE_H

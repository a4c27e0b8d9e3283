#ifndef QUORL_TOOL_ATTACH_SCRIPT_H
#define QUORL_TOOL_ATTACH_SCRIPT_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Gives a node of the edited scene a script file as its script, writing a starter file when none exists, and saves the scene.
class QUORLToolAttachScript : public QUORLBaseTool {
	GDCLASS(QUORLToolAttachScript, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "attach_script";
	static constexpr const char *SCRIPT_PATH = "script_path";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_ATTACH_SCRIPT_H

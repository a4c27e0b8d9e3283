#ifndef QUORL_TOOL_EXECUTE_EDITOR_SCRIPT_H
#define QUORL_TOOL_EXECUTE_EDITOR_SCRIPT_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Runs a short GDScript function inside the editor and answers with the text of the value it returns.
class QUORLToolExecuteEditorScript : public QUORLBaseTool {
	GDCLASS(QUORLToolExecuteEditorScript, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "execute_editor_script";
	// Parameter names.
	static constexpr const char *CODE = "code";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_EXECUTE_EDITOR_SCRIPT_H

#ifndef QUORL_TOOL_VIEW_SCRIPT_H
#define QUORL_TOOL_VIEW_SCRIPT_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Returns a script file's text from disk and shows the script in the script editor.
class QUORLToolViewScript : public QUORLBaseTool {
	GDCLASS(QUORLToolViewScript, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "view_script";
	// Parameter names.
	static constexpr const char *SCRIPT_PATH = "script_path";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_VIEW_SCRIPT_H

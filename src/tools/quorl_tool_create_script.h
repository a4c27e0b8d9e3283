/*
 * Declares the create_script tool, whose execute reads its two required arguments from the
 * dictionary under SCRIPT_PATH and CONTENT.
 */
#ifndef QUORL_TOOL_CREATE_SCRIPT_H
#define QUORL_TOOL_CREATE_SCRIPT_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Writes a new script file with the given text.
class QUORLToolCreateScript : public QUORLBaseTool {
	GDCLASS(QUORLToolCreateScript, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	// Returned by get_name as the tool's name.
	static constexpr const char *TOOL_NAME = "create_script";
	// Parameter names.
	static constexpr const char *SCRIPT_PATH = "script_path";
	static constexpr const char *CONTENT = "content";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_CREATE_SCRIPT_H

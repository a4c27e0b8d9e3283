#ifndef QUORL_TOOL_GET_OPEN_SCRIPTS_H
#define QUORL_TOOL_GET_OPEN_SCRIPTS_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Lists the scripts open in the script editor with the source that each holds.
class QUORLToolGetOpenScripts : public QUORLBaseTool {
	GDCLASS(QUORLToolGetOpenScripts, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "get_open_scripts";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_GET_OPEN_SCRIPTS_H

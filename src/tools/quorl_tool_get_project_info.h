#ifndef QUORL_TOOL_GET_PROJECT_INFO_H
#define QUORL_TOOL_GET_PROJECT_INFO_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Returns the engine version, the edited scene and the project file's text.
class QUORLToolGetProjectInfo : public QUORLBaseTool {
	GDCLASS(QUORLToolGetProjectInfo, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "get_project_info";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_GET_PROJECT_INFO_H

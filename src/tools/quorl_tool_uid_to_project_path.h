#ifndef QUORL_TOOL_UID_TO_PROJECT_PATH_H
#define QUORL_TOOL_UID_TO_PROJECT_PATH_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Turns a resource UID text into the project path registered for it.
class QUORLToolUIDToProjectPath : public QUORLBaseTool {
	GDCLASS(QUORLToolUIDToProjectPath, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "uid_to_project_path";
	// Parameter names.
	static constexpr const char *UID = "uid";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_UID_TO_PROJECT_PATH_H

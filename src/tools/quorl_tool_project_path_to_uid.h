#ifndef QUORL_TOOL_PROJECT_PATH_TO_UID_H
#define QUORL_TOOL_PROJECT_PATH_TO_UID_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Turns a project path into its resource UID, as text and as a number.
class QUORLToolProjectPathToUID : public QUORLBaseTool {
	GDCLASS(QUORLToolProjectPathToUID, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "project_path_to_uid";
	// Parameter names.
	static constexpr const char *PROJECT_PATH = "project_path";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_PROJECT_PATH_TO_UID_H

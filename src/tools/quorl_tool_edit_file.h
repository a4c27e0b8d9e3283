#ifndef QUORL_TOOL_EDIT_FILE_H
#define QUORL_TOOL_EDIT_FILE_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Replaces the one occurrence of a text in a script through the script editor, or fills an empty file.
class QUORLToolEditFile : public QUORLBaseTool {
	GDCLASS(QUORLToolEditFile, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "edit_file";
	// Parameter names.
	static constexpr const char *FILE_PATH = "file_path";
	static constexpr const char *OLD_TEXT = "old_text";
	static constexpr const char *NEW_TEXT = "new_text";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_EDIT_FILE_H

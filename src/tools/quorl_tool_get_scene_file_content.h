/*
 * Declares the parameterless tool that answers synchronously, through execute, with the saved text
 * of the edited scene's file.
 */
#ifndef QUORL_TOOL_GET_SCENE_FILE_CONTENT_H
#define QUORL_TOOL_GET_SCENE_FILE_CONTENT_H

#include "tool_support/quorl_base_tool.h"

namespace godot {

// Returns the saved text of the edited scene's file.
class QUORLToolGetSceneFileContent : public QUORLBaseTool {
	GDCLASS(QUORLToolGetSceneFileContent, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	// The name that get_name returns for this tool.
	static constexpr const char *TOOL_NAME = "get_scene_file_content";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_GET_SCENE_FILE_CONTENT_H

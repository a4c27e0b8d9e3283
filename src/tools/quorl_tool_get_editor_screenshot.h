#ifndef QUORL_TOOL_GET_EDITOR_SCREENSHOT_H
#define QUORL_TOOL_GET_EDITOR_SCREENSHOT_H

#include "logging/quorl_logger.h"
#include "tool_support/quorl_base_tool.h"

namespace godot {

// A picture of the whole editor window as last drawn, scaled and encoded.
class QUORLToolGetEditorScreenshot : public QUORLBaseTool {
	GDCLASS(QUORLToolGetEditorScreenshot, QUORLBaseTool)

	Ref<QUORLLogger> logger;

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "get_editor_screenshot";

	QUORLToolGetEditorScreenshot();

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_GET_EDITOR_SCREENSHOT_H

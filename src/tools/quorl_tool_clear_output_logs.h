/*
 * Declares the clear_output_logs tool, which takes no parameters and keeps a logger for the
 * details of failed lookups.
 */
#ifndef QUORL_TOOL_CLEAR_OUTPUT_LOGS_H
#define QUORL_TOOL_CLEAR_OUTPUT_LOGS_H

#include "logging/quorl_logger.h"
#include "tool_support/quorl_base_tool.h"

namespace godot {

// Empties the editor's Output panel by pressing the panel's own clear button.
class QUORLToolClearOutputLogs : public QUORLBaseTool {
	GDCLASS(QUORLToolClearOutputLogs, QUORLBaseTool)

	Ref<QUORLLogger> logger;

	// Logs p_log_text and returns an error result carrying p_error_text; execute uses it for each
	// way the clear button can fail to be found.
	Ref<QUORLToolCallResult> fail(const char *p_log_text, const char *p_error_text);

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "clear_output_logs";

	QUORLToolClearOutputLogs();
	~QUORLToolClearOutputLogs();

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;
};

} // namespace godot

#endif // QUORL_TOOL_CLEAR_OUTPUT_LOGS_H

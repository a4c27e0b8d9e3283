#ifndef QUORL_TOOL_GET_GODOT_ERRORS_H
#define QUORL_TOOL_GET_GODOT_ERRORS_H

#include "logging/quorl_logger.h"
#include "tool_support/quorl_base_tool.h"

namespace godot {

class Node;
class Tree;

// Reports what the editor shows about problems: the current script and its error panel, the
// debugger's pages and the last lines of the Output panel, copied from the editor's own controls.
class QUORLToolGetGodotErrors : public QUORLBaseTool {
	GDCLASS(QUORLToolGetGodotErrors, QUORLBaseTool)

	Ref<QUORLLogger> logger;

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "get_godot_errors";
	static constexpr const char *LINE_COUNT = "line_count";

	QUORLToolGetGodotErrors();
	~QUORLToolGetGodotErrors();

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;

	void append_current_script_section(String &r_text);
	bool append_script_errors_section(String &r_text);
	bool append_debugger_section(String &r_text);
	bool append_output_log_section(int32_t p_line_count, String &r_text);
	// A Debugger page's stack trace area: its status line and the frames of its stack tree.
	bool append_stack_trace_area(Node *p_area, String &r_block);
	// A Debugger page's errors area: the running game's errors and warnings.
	bool append_errors_area(Node *p_area, String &r_block);
	// One line per top-level item of the tree: p_item_line with the item's text in p_column.
	String collect_tree_item_texts(Tree *p_tree, const char *p_item_line, int32_t p_column);
};

} // namespace godot

#endif // QUORL_TOOL_GET_GODOT_ERRORS_H

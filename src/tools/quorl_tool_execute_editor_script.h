#ifndef QUORL_TOOL_EXECUTE_EDITOR_SCRIPT_H
#define QUORL_TOOL_EXECUTE_EDITOR_SCRIPT_H

#include "tool_support/quorl_base_tool.h"

#include <map>

namespace godot {

// Runs a short GDScript function inside the editor and answers with the text of the value it returns.
// A run() that awaits is answered when it returns, or refused once it has waited too long.
class QUORLToolExecuteEditorScript : public QUORLBaseTool {
	GDCLASS(QUORLToolExecuteEditorScript, QUORLBaseTool)

	// A run() that waits at an await: the answer's completion and when the call began, by the temporary node's id.
	struct WaitingRun {
		Callable completion;
		uint64_t started_msec = 0;
	};
	std::map<int64_t, WaitingRun> waiting_runs;
	Callable frame_check;

	// Compiles the code and runs run() on a new temporary node; an error result when nothing ran.
	Ref<QUORLToolCallResult> start_run(const String &p_code, uint64_t &r_runner_id, Variant &r_value);
	void wait_for_run(int64_t p_runner_id, Object *p_state, const Callable &p_completion);
	void finish_waiting_run(int64_t p_runner_id, const Ref<QUORLToolCallResult> &p_result);

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "execute_editor_script";
	// Parameter names.
	static constexpr const char *CODE = "code";
	// How long the answer waits for a run() that awaits.
	static constexpr uint64_t AWAIT_LIMIT_SECONDS = 30;

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	void execute_async(const Dictionary &p_arguments, const Callable &p_completion) override;

	// The end of a run() that awaited, with the value it returned.
	void on_run_completed(const Variant &p_value, int64_t p_runner_id);
	// Every editor frame while runs wait: answers those whose node is gone or whose time is up.
	void check_waiting_runs();
};

} // namespace godot

#endif // QUORL_TOOL_EXECUTE_EDITOR_SCRIPT_H

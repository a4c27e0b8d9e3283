#ifndef QUORL_TOOL_GET_RUNNING_SCENE_SCREENSHOT_H
#define QUORL_TOOL_GET_RUNNING_SCENE_SCREENSHOT_H

#include "logging/quorl_logger.h"
#include "tool_support/quorl_base_tool.h"

namespace godot {

// A picture of the game that the editor runs: the file that the game's screenshot service keeps
// writing, used when fresh, polled again on timers while the game or a fresh file is missing.
class QUORLToolGetRunningSceneScreenshot : public QUORLBaseTool {
	GDCLASS(QUORLToolGetRunningSceneScreenshot, QUORLBaseTool)

	Ref<QUORLLogger> logger;

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "get_running_scene_screenshot";

	static constexpr int MAX_ATTEMPTS = 10;
	// Seconds before each retry, indexed by MAX_ATTEMPTS minus the attempts left.
	static constexpr float RETRY_DELAYS[MAX_ATTEMPTS] = { 0.5f, 1.0f, 1.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f };
	// A file modified longer ago than this is a picture of the past.
	static constexpr double MAX_AGE_SECONDS = 2.0;

	// The delay before the retry that follows a poll with p_attempts_left (1 to MAX_ATTEMPTS) left.
	static float retry_delay(int p_attempts_left);
	// Whether a file of that modification time (whole seconds) is fresh at p_now (seconds with fraction).
	static bool is_fresh(uint64_t p_modified_time, double p_now);

	QUORLToolGetRunningSceneScreenshot();

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	void execute_async(const Dictionary &p_arguments, const Callable &p_completion) override;

	void poll_running_scene_screenshot(const String &p_format, double p_scale, int p_attempts_left, const Callable &p_completion);
	void schedule_screenshot_retry(const String &p_format, double p_scale, int p_attempts_left, const Callable &p_completion);
};

} // namespace godot

#endif // QUORL_TOOL_GET_RUNNING_SCENE_SCREENSHOT_H

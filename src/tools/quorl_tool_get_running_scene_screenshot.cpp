/*
 * Answers asynchronously with a picture of the game run from the editor, read from the file at
 * QUORLRuntimeServer::SCREENSHOT_PATH. execute_async checks format and scale, then
 * poll_running_scene_screenshot tests in turn that a game is playing, that the file exists, that
 * it is at most MAX_AGE_SECONDS old and that it loads. A failed test either schedules another poll
 * on a SceneTreeTimer, with one attempt fewer, or, with no attempts left, completes with that
 * branch's error text. A poll that completes calls p_completion once; a poll that schedules does
 * not call it and hands it to the next poll. With MAX_ATTEMPTS 10 there are up to 11 polls, with
 * waits of 0.5 + 1 + 1 + 7 × 2 = 16.5 seconds between them.
 */
#include "tools/quorl_tool_get_running_scene_screenshot.h"

#include "editor/quorl_mcp_editor_plugin.h"
#include "runtime/quorl_runtime_server.h"
#include "tool_support/quorl_screenshot_parameters.h"

#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/scene_tree_timer.hpp>
#include <godot_cpp/classes/time.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Returns a picture of the game that the editor is running (started with play_scene), scaled "
							   "and encoded as an image. The game's scene must contain a QUORLRuntimeServer node, which saves "
							   "its view twice a second; without a fresh picture the call waits up to about 16 seconds.";
const char *LOGGER_NAME = "RunningSceneScreenshot";

const char *SCALE_DESCRIPTION = "Factor by which the game window's size is scaled, above 0 (default %s; 1 keeps the window's size). "
								"Each side of the picture must come out from 1 to %d pixels long, or up to the window's own side "
								"when that is longer.";

const char *BAD_SCALE_LOG_TEXT = "Refused a scale of zero or less; the default scale is %s";
const char *BAD_SCALE_ERROR_TEXT = "The scale must be above 0 (for example 0.5, or 1 for the window's own size).";

// The %d is the retry's number, counted from 1; the %s is its delay with two decimals.
const char *RETRY_SCHEDULE_TEXT = "Running-game screenshot: retry %d in seconds: %s";

// The four waiting branches: the retry line, the failure line (STALE_FILE's with the picture's age) and the
// failure reply of each.
struct WaitingBranch {
	// Logged at info level each time this branch schedules another poll.
	const char *retry_log_text;
	const char *failure_log_text;
	// The message of the error result that ends the call once no attempts are left.
	const char *failure_error_text;
};

const WaitingBranch NOT_PLAYING = {
	"No game is running yet; waiting for one.",
	"Gave up: no game was running.",
	"No game is running: start one with play_scene, then ask again.",
};
const WaitingBranch MISSING_FILE = {
	"The running game has not saved a picture yet; waiting for it.",
	"Gave up: the running game saved no picture.",
	"The running game saved no picture: its scene needs a QUORLRuntimeServer node.",
};
const WaitingBranch STALE_FILE = {
	"The running game's picture is old; waiting for a fresh one.",
	"Gave up: the running game's picture stayed old; its age in seconds: %d",
	"The running game's picture is old: the game may be paused or stuck, or its QUORLRuntimeServer node gone.",
};
const WaitingBranch LOAD_FAILED = {
	"The running game's picture could not be read; trying again.",
	"Gave up: the running game's picture could not be read.",
	"The running game's picture could not be read.",
};

} // namespace

// The index is MAX_ATTEMPTS minus the attempts left, so 10 left gives index 0 (0.5 s) and 1 left
// gives index 9. It is only reached with 1..MAX_ATTEMPTS left, because a poll with 0 left fails
// instead of retrying.
float QUORLToolGetRunningSceneScreenshot::retry_delay(int p_attempts_left) {
	return RETRY_DELAYS[MAX_ATTEMPTS - p_attempts_left];
}

// A file modified at second 100 is fresh at 101.7, where its age is 1.7, and stale at 102.3.
// Because the modification time is whole seconds, a file can look up to a second older than it is.
bool QUORLToolGetRunningSceneScreenshot::is_fresh(uint64_t p_modified_time, double p_now) {
	return p_now - double(p_modified_time) <= MAX_AGE_SECONDS;
}

QUORLToolGetRunningSceneScreenshot::QUORLToolGetRunningSceneScreenshot() :
		logger(make_logger(LOGGER_NAME)) {
}

String QUORLToolGetRunningSceneScreenshot::get_name() const {
	return TOOL_NAME;
}

String QUORLToolGetRunningSceneScreenshot::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolGetRunningSceneScreenshot::get_parameters() const {
	return QUORLScreenshotParameters::make_list(SCALE_DESCRIPTION);
}

void QUORLToolGetRunningSceneScreenshot::execute_async(const Dictionary &p_arguments, const Callable &p_completion) {
	String format;
	// read_format returns a valid result only when it refuses the argument, and that result is
	// passed straight to the completion.
	Ref<QUORLToolCallResult> refused = QUORLScreenshotParameters::read_format(p_arguments, format);
	if (refused.is_valid()) {
		p_completion.call(refused);
		return;
	}
	const double scale = QUORLScreenshotParameters::read_scale(p_arguments);
	// Zero and negative scales are refused here, before any polling starts.
	if (scale <= 0) {
		logger->log_error(vformat(BAD_SCALE_LOG_TEXT, QUORLScreenshotParameters::default_scale_text()), true);
		p_completion.call(make_error_result(BAD_SCALE_ERROR_TEXT));
		return;
	}
	// The first poll runs immediately with all attempts available.
	poll_running_scene_screenshot(format, scale, MAX_ATTEMPTS, p_completion);
}

void QUORLToolGetRunningSceneScreenshot::poll_running_scene_screenshot(const String &p_format, double p_scale, int p_attempts_left, const Callable &p_completion) {
	// One waiting branch: another poll later while attempts are left, else the branch's failure.
	auto wait_or_fail = [&](const WaitingBranch &p_branch, const String &p_failure_log_line) {
		// With 0 attempts left, this poll is the last one and the branch's failure completes the
		// call.
		if (p_attempts_left > 0) {
			logger->log_info(p_branch.retry_log_text, true);
			schedule_screenshot_retry(p_format, p_scale, p_attempts_left, p_completion);
			return;
		}
		logger->log_error(p_failure_log_line, true);
		p_completion.call(make_error_result(p_branch.failure_error_text));
	};

	if (!EditorInterface::get_singleton()->is_playing_scene()) {
		wait_or_fail(NOT_PLAYING, NOT_PLAYING.failure_log_text);
		return;
	}
	const String path = QUORLRuntimeServer::SCREENSHOT_PATH;
	const uint64_t modified_time = FileAccess::get_modified_time(path);
	// A modification time of 0 alone does not mean the file is missing, so file_exists decides. An
	// existing file that reports 0 goes on to the freshness test and is judged stale.
	if (modified_time == 0 && !FileAccess::file_exists(path)) {
		wait_or_fail(MISSING_FILE, MISSING_FILE.failure_log_text);
		return;
	}
	const double now = Time::get_singleton()->get_unix_time_from_system();
	if (!is_fresh(modified_time, now)) {
		// The logged age is the whole number of seconds since the file was modified.
		wait_or_fail(STALE_FILE, vformat(STALE_FILE.failure_log_text, int64_t(now - double(modified_time))));
		return;
	}
	Ref<Image> image = Image::load_from_file(path);
	if (image.is_null()) {
		wait_or_fail(LOAD_FAILED, LOAD_FAILED.failure_log_text);
		return;
	}
	// The scale and format are applied when the result is built from the loaded image.
	p_completion.call(QUORLScreenshotParameters::make_image_result(image, p_format, p_scale));
}

void QUORLToolGetRunningSceneScreenshot::schedule_screenshot_retry(const String &p_format, double p_scale, int p_attempts_left, const Callable &p_completion) {
	// The delay is chosen with the attempts left before the decrement passed to the next poll.
	const float delay = retry_delay(p_attempts_left);
	SceneTree *tree = editor_plugin ? editor_plugin->get_tree() : nullptr;
	if (tree == nullptr) {
		// Without the editor's tree there is no later poll: this one is the last.
		poll_running_scene_screenshot(p_format, p_scale, 0, p_completion);
		return;
	}
	// By the Godot API, the arguments make the timer run even while the tree is paused, count in
	// idle frames and ignore the engine's time scale.
	Ref<SceneTreeTimer> timer = tree->create_timer(double(delay), true, false, true);
	// The retry's number is MAX_ATTEMPTS + 1 minus the attempts left, so the first retry (10 left)
	// is logged as 1.
	logger->log_info(vformat(RETRY_SCHEDULE_TEXT, MAX_ATTEMPTS + 1 - p_attempts_left, String::num(double(delay), 2)), true);
	// bind appends the arguments in the method's order, and the next poll gets one attempt fewer.
	Callable poll = callable_mp(this, &QUORLToolGetRunningSceneScreenshot::poll_running_scene_screenshot)
							.bind(p_format, p_scale, p_attempts_left - 1, p_completion);
	timer->connect("timeout", poll, 0);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolGetRunningSceneScreenshot)

} // namespace godot

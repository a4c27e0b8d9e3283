/*
 * Fetches the running game's picture from a file that QUORLRuntimeServer writes, and returns it
 * scaled and base64-encoded through a completion callable rather than a return value.
 * execute_async checks the format and scale, then starts poll_running_scene_screenshot. That
 * method tests in turn that a game is playing, that the file exists, that it is no older than
 * MAX_AGE_SECONDS and that it loads. Each failed test goes through wait_or_fail: while attempts
 * remain, it schedules another poll on a SceneTreeTimer via schedule_screenshot_retry; otherwise
 * it completes with that branch's error.
 */
#include "quorl_tool_get_running_scene_screenshot.h"

#include "quorl_image_encoding.h"
#include "quorl_mcp_editor_plugin.h"
#include "quorl_runtime_server.h"
#include "quorl_tool_helpers.h"

#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/marshalls.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/scene_tree_timer.hpp>
#include <godot_cpp/classes/time.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

namespace godot {

namespace {

const char *TOOL_NAME = "get_running_scene_screenshot";
const char *TOOL_DESCRIPTION = "Returns a picture of the game that the editor is running (started with play_scene), scaled "
							   "and encoded as an image. The game's scene must contain a QUORLRuntimeServer node, which saves "
							   "its view twice a second; without a fresh picture the call waits up to about 16 seconds.";
const char *LOGGER_NAME = "RunningSceneScreenshot";

const char *FORMAT_PARAMETER = "format";
const char *FORMAT_DESCRIPTION = "Image encoding of the picture: jpg (smallest), webp (lossless) or png (the default).";
const char *SCALE_PARAMETER = "scale";
const char *SCALE_DESCRIPTION_START = "Factor by which the game window's size is scaled, above 0 (default ";
const char *SCALE_DESCRIPTION_END = "; 1 keeps the window's size).";

const char *UNSUPPORTED_FORMAT_TEXT = "Unsupported image format: send format as jpg, webp or png.";
const char *BAD_SCALE_LOG_TEXT = "Refused a scale of zero or less; the default scale is ";
const char *BAD_SCALE_ERROR_TEXT = "The scale must be above 0 (for example 0.5, or 1 for the window's own size).";

const char *RETRY_SCHEDULE_TEXT_START = "Running-game screenshot: retry ";
const char *RETRY_SCHEDULE_TEXT_MIDDLE = " in seconds: ";

// The four waiting branches: the retry line, the failure line and the failure reply of each.
struct WaitingBranch {
	const char *retry_log_text;
	const char *failure_log_text;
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
	"Gave up: the running game's picture stayed old; its age in seconds: ",
	"The running game's picture is old: the game may be paused or stuck, or its QUORLRuntimeServer node gone.",
};
const WaitingBranch LOAD_FAILED = {
	"The running game's picture could not be read; trying again.",
	"Gave up: the running game's picture could not be read.",
	"The running game's picture could not be read.",
};

} // namespace

// An out-of-class definition that gives the constexpr array storage for the run-time indexing in
// retry_delay.
constexpr float QUORLToolGetRunningSceneScreenshot::RETRY_DELAYS[];

float QUORLToolGetRunningSceneScreenshot::retry_delay(int p_attempts_left) {
	// attempts_left counts down from MAX_ATTEMPTS, so the first retry reads RETRY_DELAYS[0] and
	// the last, with one attempt left, reads index MAX_ATTEMPTS - 1.
	return RETRY_DELAYS[MAX_ATTEMPTS - p_attempts_left];
}

bool QUORLToolGetRunningSceneScreenshot::is_fresh(uint64_t p_modified_time, double p_now) {
	// A modification time later than p_now gives a negative age, which counts as fresh.
	return p_now - double(p_modified_time) <= MAX_AGE_SECONDS;
}

QUORLToolGetRunningSceneScreenshot::QUORLToolGetRunningSceneScreenshot() :
		logger(make_logger(LOGGER_NAME)), allowed_formats(QUORLImageFormats::names()), default_scale(QUORLImageFormats::DEFAULT_SCALE) {
}

String QUORLToolGetRunningSceneScreenshot::get_name() const {
	return TOOL_NAME;
}

String QUORLToolGetRunningSceneScreenshot::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolGetRunningSceneScreenshot::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(FORMAT_PARAMETER)->set_allowed_values(allowed_formats)->set_description(FORMAT_DESCRIPTION));
	parameters.push_back(make_parameter(SCALE_PARAMETER)
								 ->set_description(scale_description(SCALE_DESCRIPTION_START, default_scale, SCALE_DESCRIPTION_END))
								 ->set_type(QUORLToolParameter::TYPE_NUMBER));
	return parameters;
}

void QUORLToolGetRunningSceneScreenshot::execute_async(const Dictionary &p_arguments, const Callable &p_completion) {
	const String format = p_arguments.get(FORMAT_PARAMETER, QUORLImageFormats::DEFAULT_FORMAT);
	if (!allowed_formats.has(format)) {
		p_completion.call(make_error_result(UNSUPPORTED_FORMAT_TEXT));
		return;
	}
	const float scale = float(double(p_arguments.get(SCALE_PARAMETER, double(default_scale))));
	// Unlike the editor screenshot tool, this tool refuses a non-positive scale rather than
	// replacing it with the default, though it logs the default.
	if (scale <= 0) {
		logger->log_error(String(BAD_SCALE_LOG_TEXT) + String::num(double(default_scale), 2), true);
		p_completion.call(make_error_result(BAD_SCALE_ERROR_TEXT));
		return;
	}
	// Starting with MAX_ATTEMPTS left allows that many retries after this first poll, so
	// MAX_ATTEMPTS + 1 polls in all.
	poll_running_scene_screenshot(format, scale, MAX_ATTEMPTS, p_completion);
}

void QUORLToolGetRunningSceneScreenshot::poll_running_scene_screenshot(const String &p_format, float p_scale, int p_attempts_left, const Callable &p_completion) {
	// One waiting branch: another poll later while attempts are left, else the branch's failure.
	auto wait_or_fail = [&](const WaitingBranch &p_branch, const String &p_failure_detail) {
		if (p_attempts_left > 0) {
			logger->log_info(p_branch.retry_log_text, true);
			schedule_screenshot_retry(p_format, p_attempts_left, p_completion, p_scale);
			return;
		}
		logger->log_error(String(p_branch.failure_log_text) + p_failure_detail, true);
		p_completion.call(make_error_result(p_branch.failure_error_text));
	};

	if (!EditorInterface::get_singleton()->is_playing_scene()) {
		wait_or_fail(NOT_PLAYING, String());
		return;
	}
	const String path = QUORLRuntimeServer::SCREENSHOT_PATH;
	const uint64_t modified_time = FileAccess::get_modified_time(path);
	// A zero time is only taken as a missing file when file_exists agrees.
	if (modified_time == 0 && !FileAccess::file_exists(path)) {
		wait_or_fail(MISSING_FILE, String());
		return;
	}
	// The age in seconds between the system clock and the file's modification time.
	const double age = Time::get_singleton()->get_unix_time_from_system() - double(modified_time);
	if (age > MAX_AGE_SECONDS) {
		wait_or_fail(STALE_FILE, String::num_int64(int64_t(age)));
		return;
	}
	Ref<Image> image = Image::load_from_file(path);
	if (image.is_null()) {
		wait_or_fail(LOAD_FAILED, String());
		return;
	}
	scale_image(image, p_scale);
	// The image is encoded in the requested format, then turned into base64 text; the MIME type
	// set below lets the receiver decode it.
	const String text = Marshalls::get_singleton()->raw_to_base64(encode_image(p_format, image));
	Ref<QUORLToolCallResult> result = make_success_result(text, QUORLToolCallResult::KIND_IMAGE);
	result->set_mime_type(mime_type_for_format(p_format));
	p_completion.call(result);
}

void QUORLToolGetRunningSceneScreenshot::schedule_screenshot_retry(const String &p_format, int p_attempts_left, const Callable &p_completion, float p_scale) {
	const float delay = retry_delay(p_attempts_left);
	SceneTree *tree = editor_plugin ? editor_plugin->get_tree() : nullptr;
	if (tree == nullptr) {
		// Without the editor's tree there is no later poll: this one is the last.
		poll_running_scene_screenshot(p_format, p_scale, 0, p_completion);
		return;
	}
	// The create_timer arguments make it process even while the tree is paused, on idle frames,
	// and ignoring the engine's time scale, so the wait is in real time.
	Ref<SceneTreeTimer> timer = tree->create_timer(double(delay), true, false, true);
	// The retry number counts from 1: with MAX_ATTEMPTS left, it logs retry 1.
	logger->log_info(String(RETRY_SCHEDULE_TEXT_START) + String::num_int64(MAX_ATTEMPTS + 1 - p_attempts_left) +
					String(RETRY_SCHEDULE_TEXT_MIDDLE) + String::num(double(delay), 2),
			true);
	// The scale is bound as a double, and each scheduled poll gets one attempt fewer. A poll
	// reached with 0 left completes with its branch's error on any failure.
	Callable poll = callable_mp(this, &QUORLToolGetRunningSceneScreenshot::poll_running_scene_screenshot)
							.bind(p_format, double(p_scale), p_attempts_left - 1, p_completion);
	// The timer fires once, so the bound poll runs once after the delay.
	timer->connect("timeout", poll, 0);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolGetRunningSceneScreenshot)

} // namespace godot

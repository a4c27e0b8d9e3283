/*
 * Captures the editor window's last drawn frame and returns it as an encoded image. execute reads
 * the format and scale through QUORLScreenshotParameters and uses the default scale, with a logged
 * warning, when the scale is zero or less. It then goes from the editor's base control to its
 * viewport, texture and image, and hands the image to make_image_result to scale and encode.
 */
#include "tools/quorl_tool_get_editor_screenshot.h"

#include "tool_support/quorl_screenshot_parameters.h"

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/viewport.hpp>
#include <godot_cpp/classes/viewport_texture.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Returns a picture of the whole Godot editor window as it was last drawn (docks, the scene "
							   "view, panels), scaled and encoded as an image.";
const char *LOGGER_NAME = "EditorScreenshot";

const char *SCALE_DESCRIPTION = "Factor by which the window's size is scaled, above 0 (default %s; 1 keeps the window's size, "
								"2 doubles it). Each side of the picture must come out from 1 to %d pixels long, or up to the "
								"window's own side when that is longer.";

const char *SCALE_WARNING_TEXT = "A scale of zero or less was given; using the default scale %s";
const char *NO_EDITOR_CONTROL_TEXT = "The editor's window is not available.";
const char *NO_IMAGE_TEXT = "The editor's window has no picture to capture yet.";

} // namespace

QUORLToolGetEditorScreenshot::QUORLToolGetEditorScreenshot() :
		logger(make_logger(LOGGER_NAME)) {
}

String QUORLToolGetEditorScreenshot::get_name() const {
	return TOOL_NAME;
}

String QUORLToolGetEditorScreenshot::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolGetEditorScreenshot::get_parameters() const {
	return QUORLScreenshotParameters::make_list(SCALE_DESCRIPTION);
}

Ref<QUORLToolCallResult> QUORLToolGetEditorScreenshot::execute(const Dictionary &p_arguments) {
	String format;
	// An unknown format ends the call before anything is captured.
	Ref<QUORLToolCallResult> refused = QUORLScreenshotParameters::read_format(p_arguments, format);
	if (refused.is_valid()) {
		return refused;
	}
	double scale = QUORLScreenshotParameters::read_scale(p_arguments);
	if (scale <= 0) {
		// A bad scale is not refused: the call goes on with the default, and only the log shows
		// it.
		logger->log_error(vformat(SCALE_WARNING_TEXT, QUORLScreenshotParameters::default_scale_text()), true);
		scale = QUORLScreenshotParameters::DEFAULT_SCALE;
	}
	Control *base = EditorInterface::get_singleton()->get_base_control();
	if (base == nullptr) {
		return make_error_result(NO_EDITOR_CONTROL_TEXT);
	}
	Viewport *viewport = base->get_viewport();
	// Each step accepts a null from the one before, so any missing link ends in the single
	// no-image error.
	Ref<ViewportTexture> texture = viewport ? viewport->get_texture() : Ref<ViewportTexture>();
	Ref<Image> image = texture.is_valid() ? texture->get_image() : Ref<Image>();
	if (image.is_null()) {
		return make_error_result(NO_IMAGE_TEXT);
	}
	return QUORLScreenshotParameters::make_image_result(image, format, scale);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolGetEditorScreenshot)

} // namespace godot

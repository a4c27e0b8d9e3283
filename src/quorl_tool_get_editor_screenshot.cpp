/*
 * Captures the editor window's last drawn frame, scales it and returns it base64-encoded as an
 * image result. execute checks the format against the encodings QUORLImageFormats names and falls
 * back to the default scale for a non-positive one. It then reads the image from the viewport that
 * holds the editor's base control, before scaling and encoding it.
 */
#include "quorl_tool_get_editor_screenshot.h"

#include "quorl_image_encoding.h"
#include "quorl_tool_helpers.h"

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/marshalls.hpp>
#include <godot_cpp/classes/viewport.hpp>
#include <godot_cpp/classes/viewport_texture.hpp>

namespace godot {

namespace {

const char *TOOL_NAME = "get_editor_screenshot";
const char *TOOL_DESCRIPTION = "Returns a picture of the whole Godot editor window as it was last drawn (docks, the scene "
							   "view, panels), scaled and encoded as an image.";
const char *LOGGER_NAME = "EditorScreenshot";

const char *FORMAT_PARAMETER = "format";
const char *FORMAT_DESCRIPTION = "Image encoding of the picture: jpg (smallest), webp (lossless) or png (the default).";
const char *SCALE_PARAMETER = "scale";
const char *SCALE_DESCRIPTION_START = "Factor by which the window's size is scaled, above 0 (default ";
const char *SCALE_DESCRIPTION_END = "; 1 keeps the window's size, 2 doubles it).";

const char *SCALE_WARNING_TEXT = "A scale of zero or less was given; using the default scale ";
const char *UNSUPPORTED_FORMAT_TEXT = "Unsupported image format: send format as jpg, webp or png.";
const char *NO_EDITOR_CONTROL_TEXT = "The editor's window is not available.";
const char *NO_IMAGE_TEXT = "The editor's window has no picture to capture yet.";

} // namespace

// allowed_formats and default_scale are fixed here and shared by get_parameters and execute, so
// the choices advertised and the ones accepted match.
QUORLToolGetEditorScreenshot::QUORLToolGetEditorScreenshot() :
		logger(make_logger(LOGGER_NAME)), allowed_formats(QUORLImageFormats::names()), default_scale(QUORLImageFormats::DEFAULT_SCALE) {
}

String QUORLToolGetEditorScreenshot::get_name() const {
	return TOOL_NAME;
}

String QUORLToolGetEditorScreenshot::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolGetEditorScreenshot::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(FORMAT_PARAMETER)->set_allowed_values(allowed_formats)->set_description(FORMAT_DESCRIPTION));
	parameters.push_back(make_parameter(SCALE_PARAMETER)
								 ->set_description(scale_description(SCALE_DESCRIPTION_START, default_scale, SCALE_DESCRIPTION_END))
								 ->set_type(QUORLToolParameter::TYPE_NUMBER));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolGetEditorScreenshot::execute(const Dictionary &p_arguments) {
	// A missing format means DEFAULT_FORMAT; any value not in allowed_formats is refused before
	// anything is captured.
	const String format = p_arguments.get(FORMAT_PARAMETER, QUORLImageFormats::DEFAULT_FORMAT);
	if (!allowed_formats.has(format)) {
		return make_error_result(UNSUPPORTED_FORMAT_TEXT);
	}
	// The scale is read as a double and narrowed to float; an absent scale means default_scale. A
	// value of 0 or -1 is not refused but logged and replaced by the default.
	float scale = float(double(p_arguments.get(SCALE_PARAMETER, double(default_scale))));
	if (scale <= 0) {
		logger->log_error(String(SCALE_WARNING_TEXT) + String::num(double(default_scale), 2), true);
		scale = default_scale;
	}
	Control *base = EditorInterface::get_singleton()->get_base_control();
	if (base == nullptr) {
		return make_error_result(NO_EDITOR_CONTROL_TEXT);
	}
	Viewport *viewport = base->get_viewport();
	// Each link may be missing: no viewport or no texture leaves image null, which the next check
	// turns into an error.
	Ref<ViewportTexture> texture = viewport ? viewport->get_texture() : Ref<ViewportTexture>();
	Ref<Image> image = texture.is_valid() ? texture->get_image() : Ref<Image>();
	if (image.is_null()) {
		return make_error_result(NO_IMAGE_TEXT);
	}
	scale_image(image, scale);
	// The encoded bytes are sent as base64 text, with the chosen format's MIME type set on the
	// result so the receiver can decode it.
	const String text = Marshalls::get_singleton()->raw_to_base64(encode_image(format, image));
	Ref<QUORLToolCallResult> result = make_success_result(text, QUORLToolCallResult::KIND_IMAGE);
	result->set_mime_type(mime_type_for_format(format));
	return result;
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolGetEditorScreenshot)

} // namespace godot

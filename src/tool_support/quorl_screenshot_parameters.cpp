/*
 * Declares the format and scale parameters that the screenshot tools share, reads their values
 * from a call's arguments, and turns a captured Image into the answer. A tool takes its schema
 * from make_list, calls read_format and read_scale on the call's Dictionary, then passes both to
 * make_image_result. A null return from read_format means the format is one of the known names.
 * make_image_result scales the picture first, encodes it after, and answers the base64 text as an
 * image result tagged with the format's MIME type.
 */
#include "tool_support/quorl_screenshot_parameters.h"

#include "tool_support/quorl_image_encoding.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/marshalls.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

namespace {

const char *FORMAT_DESCRIPTION = "Image encoding of the picture: jpg (smallest), webp (lossless) or png (the default).";
const char *UNSUPPORTED_FORMAT_TEXT = "Unsupported image format: send format as jpg, webp or png.";
// The placeholders take, in order: the refused scale, the original width and height, the largest
// scaled width and height, and the lowest and highest allowed scale.
const char *SCALE_RANGE_TEXT = "A scale of %s cannot be honoured for the %dx%d picture: the scaled picture must be 1 to %d pixels "
							   "wide and 1 to %d pixels high, so give a scale from %s to %s.";
const char *RESIZE_FAILED_TEXT = "The %dx%d picture could not be scaled by %s.";
// Bounds are shown with the four decimals they are rounded to.
constexpr int SCALE_BOUND_DECIMALS = 4;

} // namespace

TypedArray<QUORLToolParameter> QUORLScreenshotParameters::make_list(const char *p_scale_description) {
	TypedArray<QUORLToolParameter> parameters;
	// The allowed values are the encoder's own format names, so the schema and read_format's check
	// always agree.
	parameters.push_back(make_parameter(FORMAT)->set_allowed_values(QUORLImageFormats::names())->set_description(FORMAT_DESCRIPTION));
	parameters.push_back(make_parameter(SCALE)
								 ->set_description(vformat(p_scale_description, default_scale_text(), QUORLPictureScale::MAX_SCALED_SIDE))
								 ->set_type(QUORLToolParameter::TYPE_NUMBER));
	return parameters;
}

String QUORLScreenshotParameters::default_scale_text() {
	// DEFAULT_SCALE is widened to double and rounded to two decimals, so its float value prints as
	// a short number.
	return String::num(double(DEFAULT_SCALE), 2);
}

Ref<QUORLToolCallResult> QUORLScreenshotParameters::read_format(const Dictionary &p_arguments, String &r_format) {
	// A missing format takes the default; any value that is given is converted to String before
	// the names check.
	r_format = p_arguments.get(FORMAT, QUORLImageFormats::DEFAULT_FORMAT);
	if (!QUORLImageFormats::names().has(r_format)) {
		return make_error_result(UNSUPPORTED_FORMAT_TEXT);
	}
	return Ref<QUORLToolCallResult>();
}

double QUORLScreenshotParameters::read_scale(const Dictionary &p_arguments) {
	// There is no range check here; make_image_result answers a scale the picture cannot take.
	return double(p_arguments.get(SCALE, double(DEFAULT_SCALE)));
}

Ref<QUORLToolCallResult> QUORLScreenshotParameters::make_image_result(const Ref<Image> &p_image, const String &p_format, double p_scale) {
	// The size is read before scaling, because scale_image changes p_image in place and the
	// messages name the original size.
	const int32_t width = p_image->get_width();
	const int32_t height = p_image->get_height();
	const Error scaled = scale_image(p_image, p_scale);
	// Only a range error gets the allowed bounds in its answer; any other failure gets the plain
	// resize message.
	if (scaled == ERR_PARAMETER_RANGE_ERROR) {
		return make_error_result(vformat(SCALE_RANGE_TEXT, String::num_scientific(p_scale), width, height, QUORLPictureScale::max_side(width),
				QUORLPictureScale::max_side(height), String::num(QUORLPictureScale::min_scale(width, height), SCALE_BOUND_DECIMALS),
				String::num(QUORLPictureScale::max_scale(width, height), SCALE_BOUND_DECIMALS)));
	}
	if (scaled != OK) {
		return make_error_result(vformat(RESIZE_FAILED_TEXT, width, height, String::num_scientific(p_scale)));
	}
	const String text = Marshalls::get_singleton()->raw_to_base64(encode_image(p_format, p_image));
	Ref<QUORLToolCallResult> result = make_success_result(text, QUORLToolCallResult::KIND_IMAGE);
	result->set_mime_type(mime_type_for_format(p_format));
	return result;
}

} // namespace godot

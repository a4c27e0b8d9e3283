#ifndef QUORL_SCREENSHOT_PARAMETERS_H
#define QUORL_SCREENSHOT_PARAMETERS_H

#include "tool_support/quorl_tool_call_result.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/typed_array.hpp>

namespace godot {

// The format and scale parameters of the screenshot tools, and the image result they answer with.
struct QUORLScreenshotParameters {
	static constexpr const char *FORMAT = "format";
	static constexpr const char *SCALE = "scale";
	static constexpr float DEFAULT_SCALE = 0.8f;

	// The format parameter, then the scale parameter described by p_scale_description, whose %s is the
	// default scale and whose %d the longest side a scaled picture may have.
	static TypedArray<QUORLToolParameter> make_list(const char *p_scale_description);
	// The default scale as descriptions and log lines show it.
	static String default_scale_text();

	// Reads the format (PNG by default) into r_format; an error result when it is not one of the formats,
	// otherwise null.
	static Ref<QUORLToolCallResult> read_format(const Dictionary &p_arguments, String &r_format);
	// Reads the scale as given, DEFAULT_SCALE when it is not.
	static double read_scale(const Dictionary &p_arguments);

	// The picture scaled and encoded in the format, as a client receives it; an error result naming the
	// allowed range when the scale cannot be honoured for the picture's size, or when the resize fails.
	static Ref<QUORLToolCallResult> make_image_result(const Ref<Image> &p_image, const String &p_format, double p_scale);
};

} // namespace godot

#endif // QUORL_SCREENSHOT_PARAMETERS_H

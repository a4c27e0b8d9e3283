#ifndef QUORL_IMAGE_ENCODING_H
#define QUORL_IMAGE_ENCODING_H

#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/typed_array.hpp>

namespace godot {

// The picture formats of the screenshot tools, their encodings and MIME types.
struct QUORLImageFormats {
	static constexpr const char *JPEG = "jpg";
	static constexpr const char *WEBP = "webp";
	static constexpr const char *PNG = "png";
	static constexpr const char *DEFAULT_FORMAT = PNG;

	static constexpr const char *JPEG_MIME_TYPE = "image/jpeg";
	static constexpr const char *WEBP_MIME_TYPE = "image/webp";
	static constexpr const char *PNG_MIME_TYPE = "image/png";

	static constexpr double JPEG_QUALITY = 0.75;
	static constexpr double WEBP_QUALITY = 0.75;
	// The engine's Lanczos interpolation (Image::INTERPOLATE_LANCZOS).
	static constexpr int RESIZE_INTERPOLATION = 4;

	// The format names in the order clients see them: JPEG, WebP, PNG.
	static TypedArray<String> names();
};

// The image encoded in the named format; any other text gets PNG.
PackedByteArray encode_image(const String &p_format, const Ref<Image> &p_image);
// The MIME type of what encode_image gives for the same format text.
String mime_type_for_format(const String &p_format);
// The bounds of a scaled picture: each side from 1 pixel to MAX_SCALED_SIDE, or to the picture's own side
// when that is longer.
struct QUORLPictureScale {
	static constexpr int32_t MAX_SCALED_SIDE = 4096;

	// The longest a side of p_side pixels may become.
	static int32_t max_side(int32_t p_side);
	// A side of p_side pixels scaled by p_scale (in single precision, truncated toward zero), or 0 when
	// that is under 1 pixel or over max_side (checked before any conversion, so any double is safe).
	static int32_t scale_side(int32_t p_side, double p_scale);
	// Whether both sides of a p_width by p_height picture can be scaled by p_scale.
	static bool is_honoured(int32_t p_width, int32_t p_height, double p_scale);
	// The smallest and largest scale honoured for the picture, rounded inward to four decimals.
	static double min_scale(int32_t p_width, int32_t p_height);
	static double max_scale(int32_t p_width, int32_t p_height);
};

// Scales the image in place by p_scale with Lanczos interpolation. ERR_PARAMETER_RANGE_ERROR (the image
// unchanged) when the scale is not honoured for its size, FAILED when the resize did not give the size.
Error scale_image(const Ref<Image> &p_image, double p_scale);

} // namespace godot

#endif // QUORL_IMAGE_ENCODING_H

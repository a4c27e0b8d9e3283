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
// Scales the image in place by p_scale (sizes truncated toward zero) with Lanczos interpolation.
void scale_image(const Ref<Image> &p_image, float p_scale);

} // namespace godot

#endif // QUORL_IMAGE_ENCODING_H

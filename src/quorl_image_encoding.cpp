/*
 * Encodes screenshot images and names their formats. encode_image and mime_type_for_format test
 * the format text in the same order, jpg first and then webp, and give PNG for any other text, so
 * the MIME type always matches the encoding that was produced.
 */
#include "quorl_image_encoding.h"

namespace godot {

TypedArray<String> QUORLImageFormats::names() {
	TypedArray<String> formats;
	formats.push_back(JPEG);
	formats.push_back(WEBP);
	formats.push_back(PNG);
	return formats;
}

PackedByteArray encode_image(const String &p_format, const Ref<Image> &p_image) {
	if (p_format == QUORLImageFormats::JPEG) {
		return p_image->save_jpg_to_buffer(QUORLImageFormats::JPEG_QUALITY);
	}
	if (p_format == QUORLImageFormats::WEBP) {
		return p_image->save_webp_to_buffer(false, QUORLImageFormats::WEBP_QUALITY);
	}
	return p_image->save_png_to_buffer();
}

String mime_type_for_format(const String &p_format) {
	if (p_format == QUORLImageFormats::JPEG) {
		return QUORLImageFormats::JPEG_MIME_TYPE;
	}
	if (p_format == QUORLImageFormats::WEBP) {
		return QUORLImageFormats::WEBP_MIME_TYPE;
	}
	return QUORLImageFormats::PNG_MIME_TYPE;
}

// Both sizes are truncated toward zero, e.g. 1920x1080 scaled by 0.333 gives 639x359.
void scale_image(const Ref<Image> &p_image, float p_scale) {
	const int32_t width = int32_t(float(p_image->get_width()) * p_scale);
	const int32_t height = int32_t(float(p_image->get_height()) * p_scale);
	p_image->resize(width, height, Image::Interpolation(QUORLImageFormats::RESIZE_INTERPOLATION));
}

} // namespace godot

/*
 * Encodes pictures in a named format and scales them within pixel bounds. encode_image and
 * mime_type_for_format test the same format texts in the same order, so each encoding keeps its
 * MIME type and both fall back to PNG.
 */
#include "tool_support/quorl_image_encoding.h"

#include <algorithm>
#include <cmath>

namespace godot {

namespace {

// The scale bounds are shown with four decimals.
constexpr double SCALE_DECIMALS_FACTOR = 10000.0;

} // namespace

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

int32_t QUORLPictureScale::max_side(int32_t p_side) {
	// A side longer than 4096 keeps its own length as the bound: max_side(5000) is 5000, and
	// max_side(100) is 4096.
	return std::max(p_side, MAX_SCALED_SIDE);
}

int32_t QUORLPictureScale::scale_side(int32_t p_side, double p_scale) {
	const double exact = double(p_side) * p_scale;
	// Written so that NaN fails too; within it the scale fits a float.
	if (!(exact >= 1.0 && exact < double(max_side(p_side)) + 1.0)) {
		return 0;
	}
	// The product is computed again in single precision, truncated and checked once more, since it
	// can differ from the double.
	const int64_t side = int64_t(float(p_side) * float(p_scale));
	return side >= 1 && side <= max_side(p_side) ? int32_t(side) : 0;
}

bool QUORLPictureScale::is_honoured(int32_t p_width, int32_t p_height, double p_scale) {
	return scale_side(p_width, p_scale) > 0 && scale_side(p_height, p_scale) > 0;
}

double QUORLPictureScale::min_scale(int32_t p_width, int32_t p_height) {
	// Rounding up keeps the scale honoured: a 3 pixel side gives 1/3, which becomes 0.3334, and 3
	// times 0.3334 is about 1.0002, so the side stays at least 1 pixel.
	const double exact = 1.0 / double(std::max(std::min(p_width, p_height), 1));
	return std::ceil(exact * SCALE_DECIMALS_FACTOR) / SCALE_DECIMALS_FACTOR;
}

double QUORLPictureScale::max_scale(int32_t p_width, int32_t p_height) {
	// The side with the least room decides: 1000 by 2000 gives min(4.096, 2.048), which is 2.048.
	const double exact = std::min(double(max_side(p_width)) / double(std::max(p_width, 1)), double(max_side(p_height)) / double(std::max(p_height, 1)));
	return std::floor(exact * SCALE_DECIMALS_FACTOR) / SCALE_DECIMALS_FACTOR;
}

Error scale_image(const Ref<Image> &p_image, double p_scale) {
	const int32_t width = QUORLPictureScale::scale_side(p_image->get_width(), p_scale);
	const int32_t height = QUORLPictureScale::scale_side(p_image->get_height(), p_scale);
	if (width == 0 || height == 0) {
		return ERR_PARAMETER_RANGE_ERROR;
	}
	p_image->resize(width, height, Image::Interpolation(QUORLImageFormats::RESIZE_INTERPOLATION));
	return p_image->get_width() == width && p_image->get_height() == height ? OK : FAILED;
}

} // namespace godot

/*
 * Implements Image as a width, height, format, mipmap flag and one tightly packed row-major byte
 * vector. Per-pixel work goes through read_pixel and write_pixel, which convert between a format's
 * bytes and a Color using the format table, so conversion, resizing, filling and alpha checks work
 * for every uncompressed format the switch handles. Block-compressed formats can be stored and
 * serialized, but pixel operations refuse them. PNG, JPEG and WebP are encoded and decoded in
 * memory through libpng, libjpeg and libwebp, and the file methods only add reading or writing the
 * bytes. Serialization goes through a single "data" property holding a dictionary of size, format
 * name, mipmap flag and bytes.
 */
#include <godot_cpp/classes/image.hpp>

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"

#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>

namespace godot {

namespace {

// Per-format facts the pixel code relies on: the serialized name, bytes per pixel and the number
// of channels stored.
struct FormatInfo {
	const char *name;
	int pixel_size; // bytes per pixel, 0 for block-compressed formats
	int channels;
};

// Indexed directly by Image::Format, so the entries must stay in the enum's order; the names are
// also what _get writes and _set looks up.
const FormatInfo FORMAT_INFO[Image::FORMAT_MAX] = {
	{ "Lum8", 1, 1 },
	{ "LumAlpha8", 2, 2 },
	{ "Red8", 1, 1 },
	{ "RedGreen", 2, 2 },
	{ "RGB8", 3, 3 },
	{ "RGBA8", 4, 4 },
	{ "RGBA4444", 2, 4 },
	{ "RGBA5551", 2, 3 },
	{ "RFloat", 4, 1 },
	{ "RGFloat", 8, 2 },
	{ "RGBFloat", 12, 3 },
	{ "RGBAFloat", 16, 4 },
	{ "RHalf", 2, 1 },
	{ "RGHalf", 4, 2 },
	{ "RGBHalf", 6, 3 },
	{ "RGBAHalf", 8, 4 },
	{ "RGBE9995", 4, 3 },
	{ "DXT1 RGB8", 0, 3 },
	{ "DXT3 RGBA8", 0, 4 },
	{ "DXT5 RGBA8", 0, 4 },
	{ "RGTC Red8", 0, 1 },
	{ "RGTC RedGreen8", 0, 2 },
	{ "BPTC_RGBA", 0, 4 },
	{ "BPTC_RGBF", 0, 3 },
	{ "BPTC_RGBFU", 0, 3 },
	{ "ETC", 0, 3 },
	{ "ETC2_R11", 0, 1 },
	{ "ETC2_R11S", 0, 1 },
	{ "ETC2_RG11", 0, 2 },
	{ "ETC2_RG11S", 0, 2 },
	{ "ETC2_RGB8", 0, 3 },
	{ "ETC2_RGBA8", 0, 4 },
	{ "ETC2_RGB8A1", 0, 4 },
	{ "ETC2_RA_AS_RG", 0, 4 },
	{ "FORMAT_DXT5_RA_AS_RG", 0, 4 },
	{ "ASTC_4x4", 0, 4 },
	{ "ASTC_4x4_HDR", 0, 4 },
	{ "ASTC_8x8", 0, 4 },
	{ "ASTC_8x8_HDR", 0, 4 },
};

uint8_t to_byte(float p_value) {
	// Rounds to the nearest of 256 levels and clamps, so 0.5 becomes 128 (127.5 rounded) and
	// values outside 0..1 saturate to 0 or 255.
	return uint8_t(std::clamp(int(std::lround(p_value * 255.0f)), 0, 255));
}

// Expands an IEEE half float by rebiasing the exponent from 15 to 127 and widening the 10-bit
// mantissa to 23 bits.
float half_to_float(uint16_t p_h) {
	uint32_t sign = uint32_t(p_h >> 15) << 31;
	uint32_t exponent = (p_h >> 10) & 0x1F;
	uint32_t mantissa = p_h & 0x3FF;
	uint32_t bits;
	if (exponent == 0) {
		if (mantissa == 0) {
			bits = sign;
		} else {
			// A half subnormal is normalised by shifting the mantissa until its hidden bit (0x400)
			// appears, lowering the exponent once per shift.
			exponent = 127 - 15 + 1;
			while (!(mantissa & 0x400)) {
				mantissa <<= 1;
				exponent--;
			}
			mantissa &= 0x3FF;
			bits = sign | (exponent << 23) | (mantissa << 13);
		}
	} else if (exponent == 31) {
		// Exponent 31 keeps infinity and NaN: the float's exponent field is all ones and the
		// mantissa carries over.
		bits = sign | 0x7F800000 | (mantissa << 13);
	} else {
		bits = sign | ((exponent + 127 - 15) << 23) | (mantissa << 13);
	}
	float result;
	std::memcpy(&result, &bits, 4);
	return result;
}

// Narrows by rebiasing the exponent and truncating the mantissa to 10 bits, without rounding.
uint16_t float_to_half(float p_f) {
	uint32_t bits;
	std::memcpy(&bits, &p_f, 4);
	uint32_t sign = (bits >> 16) & 0x8000;
	int32_t exponent = int32_t((bits >> 23) & 0xFF) - 127 + 15;
	uint32_t mantissa = bits & 0x7FFFFF;
	// Results too small for a normal half become signed zero, so half subnormals are never
	// produced.
	if (exponent <= 0) {
		return uint16_t(sign);
	}
	// Results too large for a half become signed infinity.
	if (exponent >= 31) {
		return uint16_t(sign | 0x7C00);
	}
	return uint16_t(sign | (uint32_t(exponent) << 10) | (mantissa >> 13));
}

Color read_pixel(const uint8_t *p_ptr, Image::Format p_format) {
	switch (p_format) {
		case Image::FORMAT_L8: {
			// 8-bit channels map 0..255 to 0..1; luminance formats repeat the one value into r, g
			// and b.
			float l = p_ptr[0] / 255.0f;
			return Color(l, l, l, 1);
		}
		case Image::FORMAT_LA8: {
			float l = p_ptr[0] / 255.0f;
			return Color(l, l, l, p_ptr[1] / 255.0f);
		}
		case Image::FORMAT_R8:
			return Color(p_ptr[0] / 255.0f, 0, 0, 1);
		case Image::FORMAT_RG8:
			return Color(p_ptr[0] / 255.0f, p_ptr[1] / 255.0f, 0, 1);
		case Image::FORMAT_RGB8:
			return Color(p_ptr[0] / 255.0f, p_ptr[1] / 255.0f, p_ptr[2] / 255.0f, 1);
		case Image::FORMAT_RGBA8:
			return Color(p_ptr[0] / 255.0f, p_ptr[1] / 255.0f, p_ptr[2] / 255.0f, p_ptr[3] / 255.0f);
		case Image::FORMAT_RGBA4444: {
			// The two bytes form a little-endian 16-bit word, with red in the top four bits and
			// alpha in the bottom four.
			uint16_t u = uint16_t(p_ptr[0] | (p_ptr[1] << 8));
			return Color(((u >> 12) & 0xF) / 15.0f, ((u >> 8) & 0xF) / 15.0f, ((u >> 4) & 0xF) / 15.0f, (u & 0xF) / 15.0f);
		}
		case Image::FORMAT_RGB565: {
			// Red is taken from the low five bits and blue from the high five, with six bits of
			// green between them. For example, bytes 0x1F 0x00 read as pure red.
			uint16_t u = uint16_t(p_ptr[0] | (p_ptr[1] << 8));
			return Color((u & 0x1F) / 31.0f, ((u >> 5) & 0x3F) / 63.0f, ((u >> 11) & 0x1F) / 31.0f, 1);
		}
		case Image::FORMAT_RF:
		case Image::FORMAT_RGF:
		case Image::FORMAT_RGBF:
		case Image::FORMAT_RGBAF: {
			// Channels the format does not store keep 0, and alpha keeps 1, so an RF pixel reads
			// as (r, 0, 0, 1).
			float c[4] = { 0, 0, 0, 1 };
			int n = FORMAT_INFO[p_format].channels;
			std::memcpy(c, p_ptr, size_t(n) * 4);
			return Color(c[0], c[1], c[2], c[3]);
		}
		case Image::FORMAT_RH:
		case Image::FORMAT_RGH:
		case Image::FORMAT_RGBH:
		case Image::FORMAT_RGBAH: {
			float c[4] = { 0, 0, 0, 1 };
			int n = FORMAT_INFO[p_format].channels;
			for (int i = 0; i < n; i++) {
				uint16_t h;
				std::memcpy(&h, p_ptr + i * 2, 2);
				c[i] = half_to_float(h);
			}
			return Color(c[0], c[1], c[2], c[3]);
		}
		// Formats without a case here, such as the compressed ones, read as a default Color.
		default:
			return Color();
	}
}

void write_pixel(uint8_t *p_ptr, Image::Format p_format, const Color &p_color) {
	switch (p_format) {
		case Image::FORMAT_L8:
			// Luminance formats store the largest of r, g and b, so writing (1, 0, 0) directly
			// gives 255. convert averages the channels first instead.
			p_ptr[0] = to_byte(std::max({ p_color.r, p_color.g, p_color.b }));
			break;
		case Image::FORMAT_LA8:
			p_ptr[0] = to_byte(std::max({ p_color.r, p_color.g, p_color.b }));
			p_ptr[1] = to_byte(p_color.a);
			break;
		case Image::FORMAT_R8:
			p_ptr[0] = to_byte(p_color.r);
			break;
		case Image::FORMAT_RG8:
			p_ptr[0] = to_byte(p_color.r);
			p_ptr[1] = to_byte(p_color.g);
			break;
		case Image::FORMAT_RGB8:
			p_ptr[0] = to_byte(p_color.r);
			p_ptr[1] = to_byte(p_color.g);
			p_ptr[2] = to_byte(p_color.b);
			break;
		case Image::FORMAT_RGBA8:
			p_ptr[0] = to_byte(p_color.r);
			p_ptr[1] = to_byte(p_color.g);
			p_ptr[2] = to_byte(p_color.b);
			p_ptr[3] = to_byte(p_color.a);
			break;
		case Image::FORMAT_RGBA4444: {
			// Each channel is rounded to one of 16 levels and packed in the same bit layout that
			// read_pixel unpacks.
			auto q = [](float v) { return uint16_t(std::clamp(int(std::lround(v * 15.0f)), 0, 15)); };
			uint16_t u = uint16_t((q(p_color.r) << 12) | (q(p_color.g) << 8) | (q(p_color.b) << 4) | q(p_color.a));
			p_ptr[0] = uint8_t(u & 0xFF);
			p_ptr[1] = uint8_t(u >> 8);
		} break;
		case Image::FORMAT_RGB565: {
			uint16_t r = uint16_t(std::clamp(int(std::lround(p_color.r * 31.0f)), 0, 31));
			uint16_t g = uint16_t(std::clamp(int(std::lround(p_color.g * 63.0f)), 0, 63));
			uint16_t b = uint16_t(std::clamp(int(std::lround(p_color.b * 31.0f)), 0, 31));
			uint16_t u = uint16_t(r | (g << 5) | (b << 11));
			p_ptr[0] = uint8_t(u & 0xFF);
			p_ptr[1] = uint8_t(u >> 8);
		} break;
		case Image::FORMAT_RF:
		case Image::FORMAT_RGF:
		case Image::FORMAT_RGBF:
		case Image::FORMAT_RGBAF: {
			float c[4] = { p_color.r, p_color.g, p_color.b, p_color.a };
			// Only as many floats as the format has channels are written, so a pixel never spills
			// into its neighbour.
			std::memcpy(p_ptr, c, size_t(FORMAT_INFO[p_format].channels) * 4);
		} break;
		case Image::FORMAT_RH:
		case Image::FORMAT_RGH:
		case Image::FORMAT_RGBH:
		case Image::FORMAT_RGBAH: {
			float c[4] = { p_color.r, p_color.g, p_color.b, p_color.a };
			for (int i = 0; i < FORMAT_INFO[p_format].channels; i++) {
				uint16_t h = float_to_half(c[i]);
				std::memcpy(p_ptr + i * 2, &h, 2);
			}
		} break;
		// Formats without a case are left untouched.
		default:
			break;
	}
}

bool is_pixel_format(Image::Format p_format) {
	// Pixel operations are allowed only for in-range formats with a per-pixel size. RGBE9995 is
	// excluded because read_pixel and write_pixel have no case for it.
	return p_format >= 0 && p_format < Image::FORMAT_MAX && FORMAT_INFO[p_format].pixel_size > 0 && p_format != Image::FORMAT_RGBE9995;
}

// ---------------------------------------------------------------- codecs

struct PngWriteBuffer {
	// Collects the encoder's output; libpng hands it over through the io pointer.
	std::vector<uint8_t> bytes;
};

// libpng may call this several times per row or chunk; each call appends to the end of the buffer.
void png_write_to_buffer(png_structp p_png, png_bytep p_data, png_size_t p_length) {
	PngWriteBuffer *buffer = static_cast<PngWriteBuffer *>(png_get_io_ptr(p_png));
	buffer->bytes.insert(buffer->bytes.end(), p_data, p_data + p_length);
}

void png_flush_nothing(png_structp) {}

struct PngReadBuffer {
	const uint8_t *data;
	size_t size;
	size_t offset;
};

void png_read_from_buffer(png_structp p_png, png_bytep p_out, png_size_t p_length) {
	PngReadBuffer *buffer = static_cast<PngReadBuffer *>(png_get_io_ptr(p_png));
	// A read past the end goes through png_error, which lands in the error handler below, so
	// decode_png returns false on truncated data.
	if (buffer->offset + p_length > buffer->size) {
		png_error(p_png, "Read past the end of the data.");
	}
	std::memcpy(p_out, buffer->data + buffer->offset, p_length);
	buffer->offset += p_length;
}

void png_warning_quiet(png_structp, png_const_charp) {}

// The error handler must not return to libpng. It jumps back to the setjmp in encode_png or
// decode_png, which frees the structs and reports failure.
void png_error_jump(png_structp p_png, png_const_charp) {
	png_longjmp(p_png, 1);
}

bool encode_png(int p_width, int p_height, int p_color_type, int p_channels, const uint8_t *p_pixels, std::vector<uint8_t> &r_out) {
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_error_jump, png_warning_quiet);
	if (png == nullptr) {
		return false;
	}
	png_infop info = png_create_info_struct(png);
	if (info == nullptr) {
		png_destroy_write_struct(&png, nullptr);
		return false;
	}
	PngWriteBuffer buffer;
	// setjmp has to be armed before any libpng call that can fail, since png_error jumps back
	// here.
	if (setjmp(png_jmpbuf(png))) {
		png_destroy_write_struct(&png, &info);
		return false;
	}
	png_set_write_fn(png, &buffer, png_write_to_buffer, png_flush_nothing);
	png_set_IHDR(png, info, png_uint_32(p_width), png_uint_32(p_height), 8, p_color_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_write_info(png, info);
	// Rows are read from the caller's buffer as tightly packed 8-bit samples, width times channels
	// bytes each, with no padding.
	size_t stride = size_t(p_width) * size_t(p_channels);
	for (int y = 0; y < p_height; y++) {
		png_write_row(png, const_cast<png_bytep>(p_pixels + stride * size_t(y)));
	}
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	r_out = std::move(buffer.bytes);
	return true;
}

bool decode_png(const uint8_t *p_data, size_t p_size, int &r_width, int &r_height, Image::Format &r_format, std::vector<uint8_t> &r_pixels) {
	// The eight-byte PNG signature is checked before any libpng setup, so other data is rejected
	// cheaply; load relies on this when it probes formats.
	if (p_size < 8 || png_sig_cmp(p_data, 0, 8) != 0) {
		return false;
	}
	png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_error_jump, png_warning_quiet);
	if (png == nullptr) {
		return false;
	}
	png_infop info = png_create_info_struct(png);
	if (info == nullptr) {
		png_destroy_read_struct(&png, nullptr, nullptr);
		return false;
	}
	PngReadBuffer buffer{ p_data, p_size, 0 };
	if (setjmp(png_jmpbuf(png))) {
		png_destroy_read_struct(&png, &info, nullptr);
		return false;
	}
	png_set_read_fn(png, &buffer, png_read_from_buffer);
	png_read_info(png, info);
	png_uint_32 width = png_get_image_width(png, info);
	png_uint_32 height = png_get_image_height(png, info);
	int color_type = png_get_color_type(png, info);
	int bit_depth = png_get_bit_depth(png, info);
	// These transforms reduce every PNG to 8-bit gray, gray with alpha, RGB or RGBA: 16-bit
	// samples are stripped, palettes expanded, low-depth gray widened and tRNS turned into an
	// alpha channel.
	if (bit_depth == 16) {
		png_set_strip_16(png);
	}
	if (color_type == PNG_COLOR_TYPE_PALETTE) {
		png_set_palette_to_rgb(png);
	}
	if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) {
		png_set_expand_gray_1_2_4_to_8(png);
	}
	if (png_get_valid(png, info, PNG_INFO_tRNS)) {
		png_set_tRNS_to_alpha(png);
	}
	// The transforms only take effect in the channel count and row size after this update.
	png_read_update_info(png, info);
	int channels = png_get_channels(png, info);
	// After the transforms the channel count fixes the format, so 1, 2, 3 and 4 channels map to
	// L8, LA8, RGB8 and RGBA8.
	switch (channels) {
		case 1:
			r_format = Image::FORMAT_L8;
			break;
		case 2:
			r_format = Image::FORMAT_LA8;
			break;
		case 3:
			r_format = Image::FORMAT_RGB8;
			break;
		default:
			r_format = Image::FORMAT_RGBA8;
			break;
	}
	size_t stride = png_get_rowbytes(png, info);
	// Rows point into the output vector, so libpng decodes straight into the image's final buffer.
	r_pixels.assign(stride * height, 0);
	std::vector<png_bytep> rows(height);
	for (png_uint_32 y = 0; y < height; y++) {
		rows[y] = r_pixels.data() + stride * y;
	}
	png_read_image(png, rows.data());
	png_read_end(png, nullptr);
	png_destroy_read_struct(&png, &info, nullptr);
	r_width = int(width);
	r_height = int(height);
	return true;
}

// The jump buffer sits next to the libjpeg error manager, so the error callback can recover it
// from the error pointer it is given.
struct JpegError {
	jpeg_error_mgr manager;
	jmp_buf jump;
};

// libjpeg's default error_exit ends the process; replacing it with a longjmp turns errors into a
// false return.
void jpeg_error_jump(j_common_ptr p_info) {
	JpegError *error = reinterpret_cast<JpegError *>(p_info->err);
	longjmp(error->jump, 1);
}

void jpeg_message_quiet(j_common_ptr) {}

bool encode_jpg(int p_width, int p_height, const uint8_t *p_rgb, int p_quality, std::vector<uint8_t> &r_out) {
	jpeg_compress_struct info;
	JpegError error;
	info.err = jpeg_std_error(&error.manager);
	error.manager.error_exit = jpeg_error_jump;
	error.manager.output_message = jpeg_message_quiet;
	// libjpeg's memory destination allocates this buffer with malloc; it is freed with free on
	// both the success and the error path.
	unsigned char *buffer = nullptr;
	unsigned long size = 0;
	if (setjmp(error.jump)) {
		jpeg_destroy_compress(&info);
		free(buffer);
		return false;
	}
	jpeg_create_compress(&info);
	jpeg_mem_dest(&info, &buffer, &size);
	info.image_width = JDIMENSION(p_width);
	info.image_height = JDIMENSION(p_height);
	// Input must be 8-bit RGB, three bytes per pixel; callers convert to RGB8 first.
	info.input_components = 3;
	info.in_color_space = JCS_RGB;
	jpeg_set_defaults(&info);
	jpeg_set_quality(&info, p_quality, TRUE);
	jpeg_start_compress(&info, TRUE);
	size_t stride = size_t(p_width) * 3;
	// Scanlines are fed one at a time from the caller's buffer until libjpeg has taken every row.
	while (info.next_scanline < info.image_height) {
		JSAMPROW row = const_cast<JSAMPROW>(p_rgb + stride * info.next_scanline);
		jpeg_write_scanlines(&info, &row, 1);
	}
	jpeg_finish_compress(&info);
	jpeg_destroy_compress(&info);
	r_out.assign(buffer, buffer + size);
	free(buffer);
	return true;
}

bool decode_jpg(const uint8_t *p_data, size_t p_size, int &r_width, int &r_height, Image::Format &r_format, std::vector<uint8_t> &r_pixels) {
	// Data that does not start with the JPEG start-of-image marker is rejected before libjpeg is
	// set up.
	if (p_size < 3 || p_data[0] != 0xFF || p_data[1] != 0xD8) {
		return false;
	}
	jpeg_decompress_struct info;
	JpegError error;
	info.err = jpeg_std_error(&error.manager);
	error.manager.error_exit = jpeg_error_jump;
	error.manager.output_message = jpeg_message_quiet;
	if (setjmp(error.jump)) {
		jpeg_destroy_decompress(&info);
		return false;
	}
	jpeg_create_decompress(&info);
	jpeg_mem_src(&info, p_data, (unsigned long)p_size);
	jpeg_read_header(&info, TRUE);
	bool gray = info.num_components == 1;
	// Grayscale JPEGs stay one channel and every other input is asked for as RGB, so the result is
	// always L8 or RGB8.
	info.out_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
	jpeg_start_decompress(&info);
	int channels = gray ? 1 : 3;
	r_width = int(info.output_width);
	r_height = int(info.output_height);
	size_t stride = size_t(r_width) * size_t(channels);
	r_pixels.assign(stride * size_t(r_height), 0);
	while (info.output_scanline < info.output_height) {
		JSAMPROW row = r_pixels.data() + stride * info.output_scanline;
		jpeg_read_scanlines(&info, &row, 1);
	}
	jpeg_finish_decompress(&info);
	jpeg_destroy_decompress(&info);
	r_format = gray ? Image::FORMAT_L8 : Image::FORMAT_RGB8;
	return true;
}

bool decode_webp(const uint8_t *p_data, size_t p_size, int &r_width, int &r_height, Image::Format &r_format, std::vector<uint8_t> &r_pixels) {
	// WebPGetFeatures reads only the header, which is enough to size the output buffer before
	// decoding.
	WebPBitstreamFeatures features;
	if (WebPGetFeatures(p_data, p_size, &features) != VP8_STATUS_OK) {
		return false;
	}
	r_width = features.width;
	r_height = features.height;
	// Images with alpha decode to four channels and the rest to three, matching the RGBA8 and RGB8
	// formats set below.
	int channels = features.has_alpha ? 4 : 3;
	size_t stride = size_t(r_width) * size_t(channels);
	r_pixels.assign(stride * size_t(r_height), 0);
	// Decodes into the preallocated buffer with the given stride; a null result means decoding
	// failed.
	uint8_t *result = features.has_alpha ? WebPDecodeRGBAInto(p_data, p_size, r_pixels.data(), r_pixels.size(), int(stride)) : WebPDecodeRGBInto(p_data, p_size, r_pixels.data(), r_pixels.size(), int(stride));
	if (result == nullptr) {
		return false;
	}
	r_format = features.has_alpha ? Image::FORMAT_RGBA8 : Image::FORMAT_RGB8;
	return true;
}

PackedByteArray to_packed(const std::vector<uint8_t> &p_bytes) {
	PackedByteArray array;
	array.resize(int64_t(p_bytes.size()));
	// Empty input gives an empty array and skips the copy, since ptrw on an empty array has
	// nothing to write into.
	if (!p_bytes.empty()) {
		std::memcpy(array.ptrw(), p_bytes.data(), p_bytes.size());
	}
	return array;
}

Error write_file(const String &p_path, const PackedByteArray &p_bytes) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::WRITE);
	ERR_FAIL_COND_V_MSG(f.is_null(), ERR_CANT_OPEN, String("Can't save image to file '") + p_path + String("'."));
	f->store_buffer(p_bytes);
	// ERR_FILE_EOF is accepted along with OK; any other file error after writing is reported as
	// ERR_CANT_CREATE.
	if (f->get_error() != OK && f->get_error() != ERR_FILE_EOF) {
		return ERR_CANT_CREATE;
	}
	return OK;
}

// Lanczos kernel with three lobes.
double lanczos(double p_x) {
	// x = 0 is handled apart from the formula, which would divide zero by zero there.
	if (p_x == 0.0) {
		return 1.0;
	}
	// The kernel is zero from distance 3 outward, so each output pixel draws on at most six source
	// pixels per unit of support.
	if (std::fabs(p_x) >= 3.0) {
		return 0.0;
	}
	double pi_x = 3.14159265358979323846 * p_x;
	// This is sinc(x) times sinc(x/3) written out as one fraction.
	return 3.0 * std::sin(pi_x) * std::sin(pi_x / 3.0) / (pi_x * pi_x);
}

double cubic(double p_x) {
	// Catmull-Rom.
	double x = std::fabs(p_x);
	if (x < 1.0) {
		// Catmull-Rom weights: 1 at x = 0 and 0 at every other whole number, so upscaling with
		// this kernel keeps the source samples exactly.
		return 1.5 * x * x * x - 2.5 * x * x + 1.0;
	}
	if (x < 2.0) {
		return -0.5 * x * x * x + 2.5 * x * x - 4.0 * x + 2.0;
	}
	return 0.0;
}

// One-dimensional resampling of rows of float pixels (4 channels) with a kernel.
void resample_axis(const std::vector<float> &p_src, int p_src_len, int p_other, bool p_horizontal, int p_dst_len, Image::Interpolation p_interpolation, std::vector<float> &r_dst) {
	// With p_horizontal the source is p_other rows of p_src_len pixels and the output is p_other
	// rows of p_dst_len pixels. Otherwise the axis runs down columns, and both buffers are
	// p_src_len or p_dst_len rows of p_other pixels.
	r_dst.assign(size_t(p_dst_len) * size_t(p_other) * 4, 0.0f);
	double scale = double(p_src_len) / double(p_dst_len);
	// When shrinking, the kernel is stretched by the scale so that each output pixel averages
	// every source pixel it covers; when enlarging, the kernel keeps unit width.
	double support_scale = std::max(1.0, scale);
	for (int d = 0; d < p_dst_len; d++) {
		// Maps the output pixel's centre into source coordinates. Shrinking 4 pixels to 2 gives
		// scale 2, so output 0 is centred at 0.5.
		double center = (d + 0.5) * scale - 0.5;
		std::vector<std::pair<int, double>> taps;
		if (p_interpolation == Image::INTERPOLATE_NEAREST) {
			// Nearest picks the source pixel under the output centre. For 3 pixels scaled to 6 the
			// scale is 0.5, so outputs 0 and 1 take source 0 and output 2 takes source 1.
			int s = std::clamp(int(std::floor((d + 0.5) * scale)), 0, p_src_len - 1);
			taps.emplace_back(s, 1.0);
		} else if (p_interpolation == Image::INTERPOLATE_BILINEAR || p_interpolation == Image::INTERPOLATE_TRILINEAR) {
			double radius = support_scale;
			int lo = int(std::floor(center - radius));
			int hi = int(std::ceil(center + radius));
			for (int s = lo; s <= hi; s++) {
				// Tent weights: in the 4-to-2 case, source pixels 0, 1, 2 and 3 weigh 0.75, 0.75,
				// 0.25 and 0.25, and source -1 also weighs 0.25 and is clamped to pixel 0, for a
				// total of 2.25.
				double w = 1.0 - std::fabs((s - center) / support_scale);
				if (w > 0.0) {
					// Taps beyond the edges are clamped to the border pixel, so edges extend the
					// border color and do not fade to black.
					taps.emplace_back(std::clamp(s, 0, p_src_len - 1), w);
				}
			}
		} else {
			double radius = (p_interpolation == Image::INTERPOLATE_CUBIC ? 2.0 : 3.0) * support_scale;
			int lo = int(std::floor(center - radius));
			int hi = int(std::ceil(center + radius));
			for (int s = lo; s <= hi; s++) {
				double x = (s - center) / support_scale;
				double w = p_interpolation == Image::INTERPOLATE_CUBIC ? cubic(x) : lanczos(x);
				// Zero weights are dropped. Negative lobes of cubic and Lanczos are kept, which
				// can push results outside the source range.
				if (w != 0.0) {
					taps.emplace_back(std::clamp(s, 0, p_src_len - 1), w);
				}
			}
		}
		double total = 0.0;
		for (const auto &tap : taps) {
			total += tap.second;
		}
		// Weights are normalised by their sum, so a flat color stays flat; a zero sum is replaced
		// by 1 to avoid dividing by zero.
		if (total == 0.0) {
			total = 1.0;
		}
		for (int o = 0; o < p_other; o++) {
			double acc[4] = { 0, 0, 0, 0 };
			for (const auto &tap : taps) {
				size_t index = p_horizontal ? (size_t(o) * size_t(p_src_len) + size_t(tap.first)) : (size_t(tap.first) * size_t(p_other) + size_t(o));
				for (int c = 0; c < 4; c++) {
					acc[c] += p_src[index * 4 + size_t(c)] * tap.second;
				}
			}
			size_t out = p_horizontal ? (size_t(o) * size_t(p_dst_len) + size_t(d)) : (size_t(d) * size_t(p_other) + size_t(o));
			for (int c = 0; c < 4; c++) {
				r_dst[out * 4 + size_t(c)] = float(acc[c] / total);
			}
		}
	}
}

} // namespace

// ---------------------------------------------------------------- Image

const int Image::MAX_WIDTH;
// Out-of-class definitions give the in-class constants storage, which they need whenever they are
// bound to a reference.
const int Image::MAX_HEIGHT;

int Image::_get_pixel_size(Image::Format p_format) {
	// Out-of-range formats report 0, the same value block-compressed formats report, so callers
	// treat both as having no per-pixel size.
	return p_format >= 0 && p_format < FORMAT_MAX ? FORMAT_INFO[p_format].pixel_size : 0;
}

String Image::_get_format_name(Image::Format p_format) {
	return p_format >= 0 && p_format < FORMAT_MAX ? String(FORMAT_INFO[p_format].name) : String();
}

// Takes ownership of already decoded pixels without checking their size against the dimensions;
// the decoders produce exactly width times height times pixel size bytes.
void Image::_set_pixels(int32_t p_width, int32_t p_height, Image::Format p_format, std::vector<uint8_t> &&p_pixels) {
	_width = p_width;
	_height = p_height;
	_format = p_format;
	_mipmaps = false;
	_pixels = std::move(p_pixels);
}

bool Image::_set(const StringName &p_name, const Variant &p_value) {
	// Only the "data" property is handled here; any other name is left to the default property
	// handling.
	if (p_name != StringName("data")) {
		return false;
	}
	Dictionary d = p_value;
	String format_name = d.get("format", String());
	Format format = FORMAT_L8;
	// An unknown or missing format name leaves L8 in place.
	for (int i = 0; i < FORMAT_MAX; i++) {
		if (format_name == FORMAT_INFO[i].name) {
			format = Format(i);
		}
	}
	PackedByteArray data = d.get("data", PackedByteArray());
	// Going through set_data applies its size checks. If they fail the image keeps its old
	// contents, yet true is still returned because the property name was handled.
	set_data(int32_t(int64_t(d.get("width", 0))), int32_t(int64_t(d.get("height", 0))), bool(d.get("mipmaps", false)), format, data);
	return true;
}

bool Image::_get(const StringName &p_name, Variant &r_value) const {
	if (p_name != StringName("data")) {
		return false;
	}
	// The dictionary mirrors what _set reads, so writing it back restores the same image.
	Dictionary d;
	d["width"] = _width;
	d["height"] = _height;
	d["format"] = _get_format_name(_format);
	d["mipmaps"] = _mipmaps;
	d["data"] = get_data();
	r_value = d;
	return true;
}

int32_t Image::get_width() const {
	return _width;
}

int32_t Image::get_height() const {
	return _height;
}

Vector2i Image::get_size() const {
	return Vector2i(_width, _height);
}

bool Image::has_mipmaps() const {
	return _mipmaps;
}

Image::Format Image::get_format() const {
	return _format;
}

PackedByteArray Image::get_data() const {
	return to_packed(_pixels);
}

int32_t Image::get_mipmap_count() const {
	return 0;
}

bool Image::is_empty() const {
	return _pixels.empty();
}

bool Image::is_compressed() const {
	// Relies on every format from DXT1 onward in the table being block-compressed.
	return _format >= FORMAT_DXT1;
}

Error Image::decompress() {
	// Only uncompressed images succeed here, as there is nothing to decode; compressed data is
	// reported as unavailable.
	return is_compressed() ? ERR_UNAVAILABLE : OK;
}

void Image::set_data(int32_t width, int32_t height, bool use_mipmaps, Image::Format format, const PackedByteArray &data) {
	// Format and size are validated before any member changes, so a rejected call leaves the image
	// as it was.
	ERR_FAIL_INDEX(int(format), int(FORMAT_MAX));
	ERR_FAIL_COND_MSG(width < 0 || height < 0 || width > MAX_WIDTH || height > MAX_HEIGHT, "Image size out of range.");
	int pixel_size = _get_pixel_size(format);
	if (pixel_size > 0 && !use_mipmaps) {
		// For uncompressed data without mipmaps the byte count must match exactly; 4 by 2 pixels
		// of RGBA8 need 32 bytes.
		int64_t expected = int64_t(width) * int64_t(height) * pixel_size;
		ERR_FAIL_COND_MSG(data.size() != expected, String("Expected Image data size of ") + String::num_int64(width) + String("x") + String::num_int64(height) + String(" (") + _get_format_name(format) + String(") = ") + String::num_int64(expected) + String(" bytes, got ") + String::num_int64(data.size()) + String(" bytes instead."));
	}
	_width = width;
	_height = height;
	_format = format;
	_mipmaps = false;
	_pixels.assign(data.ptr(), data.ptr() + data.size());
	// With mipmaps requested, only the base level's bytes are kept, and the data is cut or
	// zero-padded to that size. Compressed data is stored as given.
	if (use_mipmaps && pixel_size > 0) {
		_pixels.resize(size_t(width) * size_t(height) * size_t(pixel_size));
	}
}

Ref<Image> Image::create(int32_t width, int32_t height, bool use_mipmaps, Image::Format format) {
	ERR_FAIL_COND_V_MSG(width <= 0 || height <= 0, Ref<Image>(), "Image size must be greater than zero.");
	ERR_FAIL_INDEX_V(int(format), int(FORMAT_MAX), Ref<Image>());
	Ref<Image> image;
	image.instantiate();
	// Pixels start as zero bytes. Compressed formats get one byte per pixel because the table
	// gives them size 0.
	int pixel_size = std::max(1, _get_pixel_size(format));
	std::vector<uint8_t> pixels(size_t(width) * size_t(height) * size_t(pixel_size), 0);
	image->_set_pixels(width, height, format, std::move(pixels));
	return image;
}

Ref<Image> Image::create_from_data(int32_t width, int32_t height, bool use_mipmaps, Image::Format format, const PackedByteArray &data) {
	Ref<Image> image;
	image.instantiate();
	image->set_data(width, height, use_mipmaps, format, data);
	// A non-empty buffer that set_data rejected leaves the new image empty, and a null Ref is
	// returned in that case.
	if (image->is_empty() && data.size() > 0) {
		return Ref<Image>();
	}
	return image;
}

Color Image::get_pixel(int32_t x, int32_t y) const {
	ERR_FAIL_COND_V_MSG(!is_pixel_format(_format), Color(), "Cannot get pixel of a compressed image.");
	ERR_FAIL_INDEX_V(x, _width, Color());
	ERR_FAIL_INDEX_V(y, _height, Color());
	// Row-major offset: pixel (3, 2) of a 10-pixel-wide RGBA8 image starts at byte (2 × 10 + 3) ×
	// 4 = 92.
	size_t offset = (size_t(y) * size_t(_width) + size_t(x)) * size_t(_get_pixel_size(_format));
	return read_pixel(_pixels.data() + offset, _format);
}

Color Image::get_pixelv(const Vector2i &point) const {
	return get_pixel(point.x, point.y);
}

void Image::set_pixel(int32_t x, int32_t y, const Color &color) {
	ERR_FAIL_COND_MSG(!is_pixel_format(_format), "Cannot set pixel of a compressed image.");
	ERR_FAIL_INDEX(x, _width);
	ERR_FAIL_INDEX(y, _height);
	size_t offset = (size_t(y) * size_t(_width) + size_t(x)) * size_t(_get_pixel_size(_format));
	write_pixel(_pixels.data() + offset, _format, color);
}

void Image::set_pixelv(const Vector2i &point, const Color &color) {
	set_pixel(point.x, point.y, color);
}

void Image::convert(Image::Format format) {
	ERR_FAIL_INDEX(int(format), int(FORMAT_MAX));
	// Converting to the current format does nothing, even for compressed formats.
	if (format == _format) {
		return;
	}
	ERR_FAIL_COND_MSG(!is_pixel_format(_format) || !is_pixel_format(format), "Cannot convert to or from a compressed format.");
	int src_size = _get_pixel_size(_format);
	int dst_size = _get_pixel_size(format);
	std::vector<uint8_t> out(size_t(_width) * size_t(_height) * size_t(dst_size), 0);
	size_t count = size_t(_width) * size_t(_height);
	for (size_t i = 0; i < count; i++) {
		Color c = read_pixel(_pixels.data() + i * size_t(src_size), _format);
		// Going from a color format to a luminance format averages r, g and b first, so (1, 0, 0)
		// becomes 85 in L8. Luminance to luminance copies the value unchanged.
		if ((format == FORMAT_L8 || format == FORMAT_LA8) && (_format != FORMAT_L8 && _format != FORMAT_LA8)) {
			float l = (c.r + c.g + c.b) / 3.0f;
			c = Color(l, l, l, c.a);
		}
		write_pixel(out.data() + i * size_t(dst_size), format, c);
	}
	// The new buffer replaces the old one only after every pixel has been converted.
	_pixels = std::move(out);
	_format = format;
}

void Image::resize(int32_t width, int32_t height, Image::Interpolation interpolation) {
	ERR_FAIL_COND_MSG(_pixels.empty(), "Cannot resize image before creating it, use set_data() first.");
	ERR_FAIL_COND_MSG(!is_pixel_format(_format), "Cannot resize in compressed image formats.");
	ERR_FAIL_COND_MSG(width <= 0, "Image width must be greater than 0.");
	ERR_FAIL_COND_MSG(height <= 0, "Image height must be greater than 0.");
	ERR_FAIL_COND_MSG(width > MAX_WIDTH, "Image width cannot be greater than " + String::num_int64(MAX_WIDTH) + ".");
	ERR_FAIL_COND_MSG(height > MAX_HEIGHT, "Image height cannot be greater than " + String::num_int64(MAX_HEIGHT) + ".");
	// Only an unchanged size with nearest filtering returns early; the other filters still
	// resample, which can soften an image of the same size.
	if (width == _width && height == _height && interpolation == INTERPOLATE_NEAREST) {
		return;
	}
	int pixel_size = _get_pixel_size(_format);
	size_t count = size_t(_width) * size_t(_height);
	// Pixels are widened to four floats per pixel so that every format can share one filter path.
	std::vector<float> src(count * 4);
	for (size_t i = 0; i < count; i++) {
		Color c = read_pixel(_pixels.data() + i * size_t(pixel_size), _format);
		src[i * 4 + 0] = c.r;
		src[i * 4 + 1] = c.g;
		src[i * 4 + 2] = c.b;
		src[i * 4 + 3] = c.a;
	}
	std::vector<float> horizontal;
	// The filter runs in two passes: rows are resampled to the new width at the old height, then
	// columns to the new height.
	resample_axis(src, _width, _height, true, width, interpolation, horizontal);
	std::vector<float> result;
	resample_axis(horizontal, _height, width, false, height, interpolation, result);
	// Formats stored as integers, the 8-bit and packed ones, are clamped to 0..1. Float and half
	// formats keep the overshoot that cubic and Lanczos lobes can produce.
	bool clamp_bytes = _format != FORMAT_RF && _format != FORMAT_RGF && _format != FORMAT_RGBF && _format != FORMAT_RGBAF && _format < FORMAT_RH;
	std::vector<uint8_t> out(size_t(width) * size_t(height) * size_t(pixel_size));
	for (size_t i = 0; i < size_t(width) * size_t(height); i++) {
		Color c(result[i * 4 + 0], result[i * 4 + 1], result[i * 4 + 2], result[i * 4 + 3]);
		if (clamp_bytes) {
			c = Color(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f));
		}
		write_pixel(out.data() + i * size_t(pixel_size), _format, c);
	}
	_pixels = std::move(out);
	_width = width;
	_height = height;
	_mipmaps = false;
}

void Image::resize_to_po2(bool square, Image::Interpolation interpolation) {
	// Smallest power of two not below the value, so 100 by 30 becomes 128 by 32, or 128 by 128
	// when a square is asked for.
	auto next_po2 = [](int32_t v) {
		int32_t p = 1;
		while (p < v) {
			p <<= 1;
		}
		return p;
	};
	int32_t w = next_po2(_width);
	int32_t h = next_po2(_height);
	if (square) {
		w = h = std::max(w, h);
	}
	// Images already at the target size are left as they are, with no filtering.
	if (w != _width || h != _height) {
		resize(w, h, interpolation);
	}
}

void Image::shrink_x2() {
	// Halves each side with integer division and keeps at least 1, so 5 by 1 becomes 2 by 1.
	resize(std::max(1, _width / 2), std::max(1, _height / 2), INTERPOLATE_BILINEAR);
}

void Image::crop(int32_t width, int32_t height) {
	ERR_FAIL_COND_MSG(!is_pixel_format(_format), "Cannot crop in compressed image formats.");
	ERR_FAIL_COND(width <= 0 || height <= 0);
	int pixel_size = _get_pixel_size(_format);
	// Cropping keeps the top-left corner. A larger size pads the new area with zero bytes, which
	// is transparent black in formats with alpha.
	std::vector<uint8_t> out(size_t(width) * size_t(height) * size_t(pixel_size), 0);
	for (int32_t y = 0; y < std::min(height, _height); y++) {
		for (int32_t x = 0; x < std::min(width, _width); x++) {
			std::memcpy(out.data() + (size_t(y) * size_t(width) + size_t(x)) * size_t(pixel_size), _pixels.data() + (size_t(y) * size_t(_width) + size_t(x)) * size_t(pixel_size), size_t(pixel_size));
		}
	}
	_pixels = std::move(out);
	_width = width;
	_height = height;
}

void Image::flip_x() {
	int pixel_size = _get_pixel_size(_format);
	ERR_FAIL_COND(pixel_size == 0);
	for (int32_t y = 0; y < _height; y++) {
		// Each row swaps pixel x with its mirror at width - 1 - x; on odd widths the middle column
		// stays in place.
		for (int32_t x = 0; x < _width / 2; x++) {
			uint8_t *a = _pixels.data() + (size_t(y) * size_t(_width) + size_t(x)) * size_t(pixel_size);
			uint8_t *b = _pixels.data() + (size_t(y) * size_t(_width) + size_t(_width - 1 - x)) * size_t(pixel_size);
			std::swap_ranges(a, a + pixel_size, b);
		}
	}
}

void Image::flip_y() {
	int pixel_size = _get_pixel_size(_format);
	ERR_FAIL_COND(pixel_size == 0);
	size_t stride = size_t(_width) * size_t(pixel_size);
	for (int32_t y = 0; y < _height / 2; y++) {
		// Swaps whole rows, the top half with the bottom half in mirror order.
		std::swap_ranges(_pixels.begin() + std::ptrdiff_t(size_t(y) * stride), _pixels.begin() + std::ptrdiff_t(size_t(y + 1) * stride), _pixels.begin() + std::ptrdiff_t(size_t(_height - 1 - y) * stride));
	}
}

void Image::rotate_180() {
	// Flipping both axes turns the image half a turn.
	flip_x();
	flip_y();
}

Error Image::generate_mipmaps(bool renormalize) {
	ERR_FAIL_COND_V_MSG(_pixels.empty(), ERR_UNCONFIGURED, "Cannot generate mipmaps with no data.");
	return OK;
}

void Image::clear_mipmaps() {
	_mipmaps = false;
}

Image::AlphaMode Image::detect_alpha() const {
	// Formats without an alpha channel always answer ALPHA_NONE, whatever their pixels hold.
	if (_format != FORMAT_LA8 && _format != FORMAT_RGBA8 && _format != FORMAT_RGBA4444 && _format != FORMAT_RGBAF && _format != FORMAT_RGBAH) {
		return ALPHA_NONE;
	}
	bool bit = false;
	for (int32_t y = 0; y < _height; y++) {
		for (int32_t x = 0; x < _width; x++) {
			float a = get_pixel(x, y).a;
			// One partly transparent pixel decides the result at once. Fully transparent pixels
			// only mark the image as having bit alpha.
			if (a > 0.0f && a < 1.0f) {
				return ALPHA_BLEND;
			}
			if (a == 0.0f) {
				bit = true;
			}
		}
	}
	return bit ? ALPHA_BIT : ALPHA_NONE;
}

bool Image::is_invisible() const {
	// An empty image in an alpha format counts as invisible, since no pixel has any alpha.
	if (_format != FORMAT_LA8 && _format != FORMAT_RGBA8 && _format != FORMAT_RGBA4444 && _format != FORMAT_RGBAF && _format != FORMAT_RGBAH) {
		return false;
	}
	for (int32_t y = 0; y < _height; y++) {
		for (int32_t x = 0; x < _width; x++) {
			if (get_pixel(x, y).a > 0.0f) {
				return false;
			}
		}
	}
	return true;
}

void Image::fix_alpha_edges() {
}

void Image::premultiply_alpha() {
	for (int32_t y = 0; y < _height; y++) {
		for (int32_t x = 0; x < _width; x++) {
			Color c = get_pixel(x, y);
			// Works through get_pixel and set_pixel, so 8-bit formats round each result back to
			// 256 levels.
			set_pixel(x, y, Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a));
		}
	}
}

void Image::srgb_to_linear() {
	// Standard sRGB decoding curve: linear below 0.04045, a 2.4 power above it. Alpha is left as
	// it is.
	auto convert_channel = [](float v) { return v < 0.04045f ? v * (1.0f / 12.92f) : std::pow((v + 0.055f) * (1.0f / (1.0f + 0.055f)), 2.4f); };
	for (int32_t y = 0; y < _height; y++) {
		for (int32_t x = 0; x < _width; x++) {
			Color c = get_pixel(x, y);
			set_pixel(x, y, Color(convert_channel(c.r), convert_channel(c.g), convert_channel(c.b), c.a));
		}
	}
}

void Image::normal_map_to_xy() {
	// Converts to RGBA8 first, then stores red in r, g and b and green in alpha.
	convert(FORMAT_RGBA8);
	for (int32_t y = 0; y < _height; y++) {
		for (int32_t x = 0; x < _width; x++) {
			Color c = get_pixel(x, y);
			set_pixel(x, y, Color(c.r, c.r, c.r, c.g));
		}
	}
}

void Image::blit_rect(const Ref<Image> &src, const Rect2i &src_rect, const Vector2i &dst) {
	ERR_FAIL_COND_MSG(src.is_null(), "Cannot blit_rect an image: invalid source Image object.");
	// Bytes are copied with no conversion, so both images must have the same format.
	ERR_FAIL_COND_MSG(src->get_format() != _format, "Cannot blit_rect an image: source and destination formats differ.");
	int pixel_size = _get_pixel_size(_format);
	ERR_FAIL_COND(pixel_size == 0);
	for (int32_t y = 0; y < src_rect.size.y; y++) {
		for (int32_t x = 0; x < src_rect.size.x; x++) {
			int32_t sx = src_rect.position.x + x;
			int32_t sy = src_rect.position.y + y;
			int32_t dx = dst.x + x;
			int32_t dy = dst.y + y;
			// Each pixel is clipped against both images separately, so parts of the rectangle that
			// fall outside either image are skipped without error.
			if (sx < 0 || sy < 0 || sx >= src->_width || sy >= src->_height || dx < 0 || dy < 0 || dx >= _width || dy >= _height) {
				continue;
			}
			std::memcpy(_pixels.data() + (size_t(dy) * size_t(_width) + size_t(dx)) * size_t(pixel_size), src->_pixels.data() + (size_t(sy) * size_t(src->_width) + size_t(sx)) * size_t(pixel_size), size_t(pixel_size));
		}
	}
}

void Image::fill(const Color &color) {
	fill_rect(Rect2i(0, 0, _width, _height), color);
}

void Image::fill_rect(const Rect2i &rect, const Color &color) {
	ERR_FAIL_COND_MSG(!is_pixel_format(_format), "Cannot fill in compressed image formats.");
	int pixel_size = _get_pixel_size(_format);
	// The color is encoded once and then copied into each pixel; 16 bytes hold the largest pixel,
	// RGBAF.
	uint8_t pixel[16];
	write_pixel(pixel, _format, color);
	int32_t x0 = std::max(0, rect.position.x);
	int32_t y0 = std::max(0, rect.position.y);
	// The rectangle is clipped to the image, so parts outside it, including negative positions,
	// are ignored.
	int32_t x1 = std::min(_width, rect.position.x + rect.size.x);
	int32_t y1 = std::min(_height, rect.position.y + rect.size.y);
	for (int32_t y = y0; y < y1; y++) {
		for (int32_t x = x0; x < x1; x++) {
			std::memcpy(_pixels.data() + (size_t(y) * size_t(_width) + size_t(x)) * size_t(pixel_size), pixel, size_t(pixel_size));
		}
	}
}

Rect2i Image::get_used_rect() const {
	int32_t minx = _width, miny = _height, maxx = -1, maxy = -1;
	for (int32_t y = 0; y < _height; y++) {
		for (int32_t x = 0; x < _width; x++) {
			// Pixels with alpha above zero count as used. Formats without alpha read alpha 1, so
			// every pixel counts.
			if (get_pixel(x, y).a > 0.0f) {
				minx = std::min(minx, x);
				miny = std::min(miny, y);
				maxx = std::max(maxx, x);
				maxy = std::max(maxy, y);
			}
		}
	}
	if (maxx == -1) {
		return Rect2i();
	}
	// A single visible pixel at (4, 7) gives the rectangle (4, 7, 1, 1).
	return Rect2i(minx, miny, maxx - minx + 1, maxy - miny + 1);
}

Ref<Image> Image::get_region(const Rect2i &region) const {
	// The region is never smaller than 1 by 1. Any part of it outside this image stays zero in the
	// copy.
	Ref<Image> image = create(std::max(1, region.size.x), std::max(1, region.size.y), false, _format);
	if (image.is_valid()) {
		// blit_rect takes a Ref, so the image wraps itself in one to act as the source.
		Ref<Image> self(const_cast<Image *>(this));
		image->blit_rect(self, region, Vector2i(0, 0));
	}
	return image;
}

void Image::copy_from(const Ref<Image> &src) {
	ERR_FAIL_COND(src.is_null());
	_width = src->_width;
	_height = src->_height;
	_format = src->_format;
	_mipmaps = src->_mipmaps;
	// The pixel vector is assigned by value, so the two images share no storage afterwards.
	_pixels = src->_pixels;
}

// ---------------------------------------------------------------- files

Error Image::load_png_from_buffer(const PackedByteArray &buffer) {
	int width = 0;
	int height = 0;
	Format format = FORMAT_RGBA8;
	std::vector<uint8_t> pixels;
	ERR_FAIL_COND_V_MSG(!decode_png(buffer.ptr(), size_t(buffer.size()), width, height, format, pixels), ERR_PARSE_ERROR, "Failed decoding PNG image.");
	// On a decode failure the method returns before this line, so the image keeps its old
	// contents. On success the contents are replaced and the mipmap flag is cleared.
	_set_pixels(width, height, format, std::move(pixels));
	return OK;
}

Error Image::load_jpg_from_buffer(const PackedByteArray &buffer) {
	int width = 0;
	int height = 0;
	Format format = FORMAT_RGB8;
	std::vector<uint8_t> pixels;
	ERR_FAIL_COND_V_MSG(!decode_jpg(buffer.ptr(), size_t(buffer.size()), width, height, format, pixels), ERR_PARSE_ERROR, "Error decoding JPEG image.");
	_set_pixels(width, height, format, std::move(pixels));
	return OK;
}

Error Image::load_webp_from_buffer(const PackedByteArray &buffer) {
	int width = 0;
	int height = 0;
	Format format = FORMAT_RGBA8;
	std::vector<uint8_t> pixels;
	ERR_FAIL_COND_V_MSG(!decode_webp(buffer.ptr(), size_t(buffer.size()), width, height, format, pixels), ERR_FILE_CORRUPT, "Failed decoding WebP image.");
	_set_pixels(width, height, format, std::move(pixels));
	return OK;
}

Error Image::load(const String &path) {
	Ref<FileAccess> f = FileAccess::open(path, FileAccess::READ);
	if (f.is_null()) {
		ERR_PRINT(String("Error opening file '") + path + String("'."));
		return ERR_CANT_OPEN;
	}
	// The whole file is read into memory before decoding.
	PackedByteArray bytes = f->get_buffer(int64_t(f->get_length()));
	String extension = path.get_extension().to_lower();
	// A known extension chooses its decoder alone; content that does not match returns that
	// decoder's error, with no fallback to the others.
	if (extension == "png") {
		return load_png_from_buffer(bytes);
	}
	if (extension == "jpg" || extension == "jpeg") {
		return load_jpg_from_buffer(bytes);
	}
	if (extension == "webp") {
		return load_webp_from_buffer(bytes);
	}
	// Unknown extension: try the formats by their contents.
	if (load_png_from_buffer(bytes) == OK || load_jpg_from_buffer(bytes) == OK || load_webp_from_buffer(bytes) == OK) {
		return OK;
	}
	return ERR_FILE_UNRECOGNIZED;
}

Ref<Image> Image::load_from_file(const String &path) {
	Ref<Image> image;
	image.instantiate();
	Error err = image->load(path);
	// Any load error gives a null Ref along with an error message carrying the numeric code.
	ERR_FAIL_COND_V_MSG(err != OK, Ref<Image>(), String("Failed to load image. Error ") + String::num_int64(err));
	return image;
}

PackedByteArray Image::save_png_to_buffer() const {
	ERR_FAIL_COND_V_MSG(_pixels.empty(), PackedByteArray(), "Can't save an empty image as PNG.");
	Ref<Image> source(const_cast<Image *>(this));
	Ref<Image> copy;
	int color_type;
	int channels;
	switch (_format) {
		// 8-bit layouts that PNG stores directly are encoded from this image's own bytes without a
		// copy.
		case FORMAT_L8:
			color_type = PNG_COLOR_TYPE_GRAY;
			channels = 1;
			break;
		case FORMAT_LA8:
			color_type = PNG_COLOR_TYPE_GRAY_ALPHA;
			channels = 2;
			break;
		case FORMAT_RGB8:
			color_type = PNG_COLOR_TYPE_RGB;
			channels = 3;
			break;
		case FORMAT_RGBA8:
			color_type = PNG_COLOR_TYPE_RGB_ALPHA;
			channels = 4;
			break;
		default: {
			ERR_FAIL_COND_V_MSG(is_compressed(), PackedByteArray(), "Can't save a compressed image as PNG.");
			copy.instantiate();
			copy->copy_from(source);
			// Other formats are converted on a copy, so this image is not changed. Alpha is kept
			// when the pixels show transparency or the format has four channels.
			bool alpha = copy->detect_alpha() != ALPHA_NONE || FORMAT_INFO[_format].channels == 4;
			copy->convert(alpha ? FORMAT_RGBA8 : FORMAT_RGB8);
			source = copy;
			color_type = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
			channels = alpha ? 4 : 3;
		} break;
	}
	std::vector<uint8_t> bytes;
	ERR_FAIL_COND_V_MSG(!encode_png(source->_width, source->_height, color_type, channels, source->_pixels.data(), bytes), PackedByteArray(), "Failed encoding PNG image.");
	return to_packed(bytes);
}

Error Image::save_png(const String &path) const {
	PackedByteArray bytes = save_png_to_buffer();
	// An empty buffer stands for any failure above and is reported as ERR_INVALID_DATA; nothing is
	// written to disk then.
	if (bytes.is_empty()) {
		return ERR_INVALID_DATA;
	}
	return write_file(path, bytes);
}

PackedByteArray Image::save_jpg_to_buffer(double quality) const {
	ERR_FAIL_COND_V_MSG(_pixels.empty() || is_compressed(), PackedByteArray(), "Can't save this image as JPEG.");
	Ref<Image> copy;
	copy.instantiate();
	copy->copy_from(Ref<Image>(const_cast<Image *>(this)));
	// JPEG has no alpha, so the copy is converted to RGB8 and any alpha is dropped.
	copy->convert(FORMAT_RGB8);
	std::vector<uint8_t> bytes;
	// Quality runs from 0 to 1 and is scaled to libjpeg's 0..100, so 0.75 becomes 75; values
	// outside that range clamp.
	int q = std::clamp(int(quality * 100.0), 0, 100);
	ERR_FAIL_COND_V_MSG(!encode_jpg(copy->_width, copy->_height, copy->_pixels.data(), q, bytes), PackedByteArray(), "Failed encoding JPEG image.");
	return to_packed(bytes);
}

Error Image::save_jpg(const String &path, double quality) const {
	PackedByteArray bytes = save_jpg_to_buffer(quality);
	if (bytes.is_empty()) {
		return ERR_INVALID_DATA;
	}
	return write_file(path, bytes);
}

PackedByteArray Image::save_webp_to_buffer(bool lossy, double quality) const {
	ERR_FAIL_COND_V_MSG(_pixels.empty() || is_compressed(), PackedByteArray(), "Can't save this image as WebP.");
	Ref<Image> copy;
	copy.instantiate();
	copy->copy_from(Ref<Image>(const_cast<Image *>(this)));
	// Alpha is kept only when the pixels actually use it, so a fully opaque RGBA image is saved
	// without an alpha channel.
	bool alpha = copy->detect_alpha() != ALPHA_NONE;
	copy->convert(alpha ? FORMAT_RGBA8 : FORMAT_RGB8);
	uint8_t *output = nullptr;
	size_t size = 0;
	int stride = copy->_width * (alpha ? 4 : 3);
	float q = float(std::clamp(quality, 0.0, 1.0) * 100.0);
	if (lossy) {
		size = alpha ? WebPEncodeRGBA(copy->_pixels.data(), copy->_width, copy->_height, stride, q, &output) : WebPEncodeRGB(copy->_pixels.data(), copy->_width, copy->_height, stride, q, &output);
	} else {
		// Lossless encoding does not use the quality value.
		size = alpha ? WebPEncodeLosslessRGBA(copy->_pixels.data(), copy->_width, copy->_height, stride, &output) : WebPEncodeLosslessRGB(copy->_pixels.data(), copy->_width, copy->_height, stride, &output);
	}
	ERR_FAIL_COND_V_MSG(size == 0 || output == nullptr, PackedByteArray(), "Failed encoding WebP image.");
	std::vector<uint8_t> bytes(output, output + size);
	// libwebp allocates the output, so it is copied out and then released with WebPFree.
	WebPFree(output);
	return to_packed(bytes);
}

Error Image::save_webp(const String &path, bool lossy, double quality) const {
	PackedByteArray bytes = save_webp_to_buffer(lossy, quality);
	if (bytes.is_empty()) {
		return ERR_INVALID_DATA;
	}
	return write_file(path, bytes);
}

namespace internal {

GODOT_STANDIN_REGISTER_TYPES(register_image_types, 130) {
	// Adds Image to the class registry as an engine class.
	ClassRegistry::register_engine_class<Image>();
}

} // namespace internal

} // namespace godot

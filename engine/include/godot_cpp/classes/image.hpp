/*
 * Declares an image resource that keeps its pixels in a plain byte vector, along with a width, a
 * height, a format and a mipmap flag. The static factories create, create_from_data and
 * load_from_file return new Refs. set_data, load and the buffer loaders refill an existing image
 * instead. Conversion, resizing, flipping and pixel access all work on that stored data, and the
 * save functions encode it either to a path or to a byte buffer. _get_pixels and _set_pixels
 * expose the byte vector directly.
 */
#ifndef GODOT_IMAGE_HPP
#define GODOT_IMAGE_HPP

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/rect2i.hpp>
#include <godot_cpp/variant/vector2i.hpp>

#include <cstdint>
#include <vector>

namespace godot {

class Image : public Resource {
	GDEXTENSION_CLASS(Image, Resource)

public:
	// Format values run from 0 to 38. FORMAT_MAX (39) is the number of formats, not a format
	// itself.
	enum Format {
		FORMAT_L8 = 0,
		FORMAT_LA8 = 1,
		FORMAT_R8 = 2,
		FORMAT_RG8 = 3,
		FORMAT_RGB8 = 4,
		FORMAT_RGBA8 = 5,
		FORMAT_RGBA4444 = 6,
		FORMAT_RGB565 = 7,
		FORMAT_RF = 8,
		FORMAT_RGF = 9,
		FORMAT_RGBF = 10,
		FORMAT_RGBAF = 11,
		FORMAT_RH = 12,
		FORMAT_RGH = 13,
		FORMAT_RGBH = 14,
		FORMAT_RGBAH = 15,
		FORMAT_RGBE9995 = 16,
		FORMAT_DXT1 = 17,
		FORMAT_DXT3 = 18,
		FORMAT_DXT5 = 19,
		FORMAT_RGTC_R = 20,
		FORMAT_RGTC_RG = 21,
		FORMAT_BPTC_RGBA = 22,
		FORMAT_BPTC_RGBF = 23,
		FORMAT_BPTC_RGBFU = 24,
		FORMAT_ETC = 25,
		FORMAT_ETC2_R11 = 26,
		FORMAT_ETC2_R11S = 27,
		FORMAT_ETC2_RG11 = 28,
		FORMAT_ETC2_RG11S = 29,
		FORMAT_ETC2_RGB8 = 30,
		FORMAT_ETC2_RGBA8 = 31,
		FORMAT_ETC2_RGB8A1 = 32,
		FORMAT_ETC2_RA_AS_RG = 33,
		FORMAT_DXT5_RA_AS_RG = 34,
		FORMAT_ASTC_4x4 = 35,
		FORMAT_ASTC_4x4_HDR = 36,
		FORMAT_ASTC_8x8 = 37,
		FORMAT_ASTC_8x8_HDR = 38,
		FORMAT_MAX = 39,
	};

	// The default for resize and resize_to_po2 casts 1, which is INTERPOLATE_BILINEAR.
	enum Interpolation {
		INTERPOLATE_NEAREST = 0,
		INTERPOLATE_BILINEAR = 1,
		INTERPOLATE_CUBIC = 2,
		INTERPOLATE_TRILINEAR = 3,
		INTERPOLATE_LANCZOS = 4,
	};

	enum AlphaMode {
		ALPHA_NONE = 0,
		ALPHA_BIT = 1,
		ALPHA_BLEND = 2,
	};

	// The limit for both width and height is 16777216, which is 2 to the 24th.
	static const int MAX_WIDTH = 16777216;
	static const int MAX_HEIGHT = 16777216;

private:
	// A new image starts at 0 by 0 with an empty _pixels vector, so its dimensions and its byte
	// count agree from the start.
	int32_t _width = 0;
	int32_t _height = 0;
	// FORMAT_L8 is the default format, and mipmaps are off by default.
	Format _format = FORMAT_L8;
	bool _mipmaps = false;
	// The image owns these raw pixel bytes.
	std::vector<uint8_t> _pixels;

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_value) const;

public:
	int32_t get_width() const;
	int32_t get_height() const;
	Vector2i get_size() const;
	bool has_mipmaps() const;
	Image::Format get_format() const;
	PackedByteArray get_data() const;
	void convert(Image::Format format);
	int32_t get_mipmap_count() const;
	void resize_to_po2(bool square = false, Image::Interpolation interpolation = (Image::Interpolation)1);
	void resize(int32_t width, int32_t height, Image::Interpolation interpolation = (Image::Interpolation)1);
	void shrink_x2();
	// Takes only a width and a height, with no origin parameter.
	void crop(int32_t width, int32_t height);
	void flip_x();
	void flip_y();
	Error generate_mipmaps(bool renormalize = false);
	void clear_mipmaps();
	static Ref<Image> create(int32_t width, int32_t height, bool use_mipmaps, Image::Format format);
	// create_from_data takes the same parameters as set_data, but it returns a new image instead
	// of refilling this one.
	static Ref<Image> create_from_data(int32_t width, int32_t height, bool use_mipmaps, Image::Format format, const PackedByteArray &data);
	void set_data(int32_t width, int32_t height, bool use_mipmaps, Image::Format format, const PackedByteArray &data);
	bool is_empty() const;
	Error load(const String &path);
	static Ref<Image> load_from_file(const String &path);
	Error save_png(const String &path) const;
	PackedByteArray save_png_to_buffer() const;
	// Quality defaults to 0.75 for both the JPEG and WebP savers. The WebP savers also default
	// lossy to false.
	Error save_jpg(const String &path, double quality = 0.75) const;
	PackedByteArray save_jpg_to_buffer(double quality = 0.75) const;
	Error save_webp(const String &path, bool lossy = false, double quality = 0.75) const;
	PackedByteArray save_webp_to_buffer(bool lossy = false, double quality = 0.75) const;
	Image::AlphaMode detect_alpha() const;
	bool is_invisible() const;
	bool is_compressed() const;
	Error decompress();
	void rotate_180();
	void fix_alpha_edges();
	void premultiply_alpha();
	void srgb_to_linear();
	void normal_map_to_xy();
	void blit_rect(const Ref<Image> &src, const Rect2i &src_rect, const Vector2i &dst);
	void fill(const Color &color);
	void fill_rect(const Rect2i &rect, const Color &color);
	Rect2i get_used_rect() const;
	Ref<Image> get_region(const Rect2i &region) const;
	void copy_from(const Ref<Image> &src);
	Color get_pixelv(const Vector2i &point) const;
	Color get_pixel(int32_t x, int32_t y) const;
	void set_pixelv(const Vector2i &point, const Color &color);
	void set_pixel(int32_t x, int32_t y, const Color &color);
	Error load_png_from_buffer(const PackedByteArray &buffer);
	Error load_jpg_from_buffer(const PackedByteArray &buffer);
	Error load_webp_from_buffer(const PackedByteArray &buffer);

	// Stand-in internals.
	static int _get_pixel_size(Image::Format p_format);
	static String _get_format_name(Image::Format p_format);
	// Returns a reference to the member vector itself. The reference reflects later changes to the
	// pixels, and it dangles once the image is destroyed.
	const std::vector<uint8_t> &_get_pixels() const { return _pixels; }
	// The bytes bind only as an rvalue reference, so a caller holding a named vector must pass
	// std::move(vec).
	void _set_pixels(int32_t p_width, int32_t p_height, Image::Format p_format, std::vector<uint8_t> &&p_pixels);
};

} // namespace godot

// Registers all three enums for Variant-typed bindings.
VARIANT_ENUM_CAST(Image::Format);
VARIANT_ENUM_CAST(Image::Interpolation);
VARIANT_ENUM_CAST(Image::AlphaMode);

#endif // GODOT_IMAGE_HPP

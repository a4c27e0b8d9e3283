/*
 * Implements 2D textures backed by in-memory images. Texture2D's public methods forward to
 * protected hooks whose base versions report a 0×0 texture that has alpha, treats every pixel as
 * opaque and draws nothing. ImageTexture holds its own copy of an Image, set from code or through
 * the storage-only "image" property. CompressedTexture2D decodes the first image in an imported
 * .ctex file, or the source image when that file is unusable. Both subclasses hand out copies from
 * _get_image_data, so callers cannot modify the held image, and the "image" and "load_path"
 * properties are routed through _set and _get.
 */
#include <godot_cpp/classes/texture2d.hpp>

#include <godot_cpp/classes/compressed_texture2d.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/image_texture.hpp>
#include <godot_cpp/classes/texture.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"

namespace godot {

// ---------------------------------------------------------------- Texture2D

int32_t Texture2D::get_width() const {
	return _get_width();
}

int32_t Texture2D::get_height() const {
	return _get_height();
}

Vector2 Texture2D::get_size() const {
	// Both dimensions are cast to real_t; a base Texture2D yields (0, 0).
	return Vector2(real_t(get_width()), real_t(get_height()));
}

bool Texture2D::has_alpha() const {
	return _has_alpha();
}

void Texture2D::draw(const RID &canvas_item, const Vector2 &position, const Color &modulate, bool transpose) const {
	_draw(canvas_item, position, modulate, transpose);
}

void Texture2D::draw_rect(const RID &canvas_item, const Rect2 &rect, bool tile, const Color &modulate, bool transpose) const {
	_draw_rect(canvas_item, rect, tile, modulate, transpose);
}

void Texture2D::draw_rect_region(const RID &canvas_item, const Rect2 &rect, const Rect2 &src_rect, const Color &modulate, bool transpose, bool clip_uv) const {
	_draw_rect_region(canvas_item, rect, src_rect, modulate, transpose, clip_uv);
}

Ref<Image> Texture2D::get_image() const {
	return _get_image_data();
}

Ref<Resource> Texture2D::create_placeholder() const {
	Ref<ImageTexture> placeholder;
	placeholder.instantiate();
	// The placeholder holds no image, only a size override, so it reports this texture's size;
	// e.g. a 64×32 texture gives a 64×32 placeholder with no pixels.
	placeholder->set_size_override(Vector2i(get_width(), get_height()));
	return placeholder;
}

int32_t Texture2D::_get_width() const {
	return 0;
}

int32_t Texture2D::_get_height() const {
	return 0;
}

bool Texture2D::_is_pixel_opaque(int32_t x, int32_t y) const {
	// The base version reports every pixel as opaque, whatever the coordinates.
	return true;
}

bool Texture2D::_has_alpha() const {
	return true;
}

void Texture2D::_draw(const RID &to_canvas_item, const Vector2 &pos, const Color &modulate, bool transpose) const {
}

void Texture2D::_draw_rect(const RID &to_canvas_item, const Rect2 &rect, bool tile, const Color &modulate, bool transpose) const {
}

void Texture2D::_draw_rect_region(const RID &to_canvas_item, const Rect2 &rect, const Rect2 &src_rect, const Color &modulate, bool transpose, bool clip_uv) const {
}

// With no image data in the base, get_image returns a null Ref.
Ref<Image> Texture2D::_get_image_data() const {
	return Ref<Image>();
}

// ---------------------------------------------------------------- ImageTexture

bool ImageTexture::_set(const StringName &p_name, const Variant &p_value) {
	// Setting "image" goes through update, so a null value clears the texture instead of being
	// rejected with an error.
	if (p_name == StringName("image")) {
		update(p_value);
		return true;
	}
	return false;
}

bool ImageTexture::_get(const StringName &p_name, Variant &r_value) const {
	if (p_name == StringName("image")) {
		// Reading "image" returns a copy, or a null Ref when no image is held.
		r_value = _get_image_data();
		return true;
	}
	return false;
}

Ref<ImageTexture> ImageTexture::create_from_image(const Ref<Image> &image) {
	// Null and empty images are rejected with an error and a null Ref rather than an empty
	// texture.
	ERR_FAIL_COND_V_MSG(image.is_null(), Ref<ImageTexture>(), "Invalid image: null");
	ERR_FAIL_COND_V_MSG(image->is_empty(), Ref<ImageTexture>(), "Invalid image: image is empty");
	Ref<ImageTexture> texture;
	texture.instantiate();
	texture->set_image(image);
	return texture;
}

Image::Format ImageTexture::get_format() const {
	// With no image, FORMAT_L8 is reported, which _has_alpha treats as having no alpha.
	return _image.is_valid() ? _image->get_format() : Image::FORMAT_L8;
}

void ImageTexture::set_image(const Ref<Image> &image) {
	ERR_FAIL_COND_MSG(image.is_null() || image->is_empty(), "Invalid image");
	// A fresh Image is created and filled with copy_from, so later edits to the caller's image do
	// not reach this texture.
	_image.instantiate();
	_image->copy_from(image);
	// Listeners are notified only after a valid image has been stored.
	emit_changed();
}

void ImageTexture::update(const Ref<Image> &image) {
	if (image.is_null()) {
		// Clearing drops the image without emitting changed; any size override still applies
		// afterwards.
		_image = Ref<Image>();
		return;
	}
	set_image(image);
}

void ImageTexture::set_size_override(const Vector2i &size) {
	// A component of zero or less leaves that dimension to the image; e.g. (64, 0) reports width
	// 64 and the image's own height.
	_size_override = size;
}

int32_t ImageTexture::_get_width() const {
	if (_size_override.x > 0) {
		return _size_override.x;
	}
	return _image.is_valid() ? _image->get_width() : 0;
}

int32_t ImageTexture::_get_height() const {
	if (_size_override.y > 0) {
		return _size_override.y;
	}
	return _image.is_valid() ? _image->get_height() : 0;
}

bool ImageTexture::_has_alpha() const {
	Image::Format format = get_format();
	// Alpha is decided by format alone, not by pixel content; e.g. an RGBA8 image whose pixels are
	// all opaque still gives true.
	return format == Image::FORMAT_LA8 || format == Image::FORMAT_RGBA8 || format == Image::FORMAT_RGBA4444 || format == Image::FORMAT_RGBAF || format == Image::FORMAT_RGBAH;
}

Ref<Image> ImageTexture::_get_image_data() const {
	if (_image.is_null()) {
		return Ref<Image>();
	}
	Ref<Image> copy;
	copy.instantiate();
	copy->copy_from(_image);
	return copy;
}

// ---------------------------------------------------------------- CompressedTexture2D

namespace {

// Layout of the engine's imported texture files: "GST2", version, width, height, flags, mipmap
// limit, three reserved words, then the data format, size, mipmap count, image format and, per
// level, a length and a "PNG "/"WEBP"-tagged image.
const uint32_t CTEX_DATA_FORMAT_PNG = 1;
const uint32_t CTEX_DATA_FORMAT_WEBP = 2;

// Only the first stored level is read, and the header's size, flags and image format are skipped;
// the result takes all of these from the decoded data.
Ref<Image> read_ctex(const String &p_path, Error &r_error) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		r_error = ERR_CANT_OPEN;
		return Ref<Image>();
	}
	// A braced initialiser evaluates its four reads left to right, so magic holds the bytes in
	// file order.
	uint8_t magic[4] = { f->get_8(), f->get_8(), f->get_8(), f->get_8() };
	if (magic[0] != 'G' || magic[1] != 'S' || magic[2] != 'T' || magic[3] != '2') {
		r_error = ERR_FILE_UNRECOGNIZED;
		return Ref<Image>();
	}
	f->get_32(); // version
	f->get_32(); // width
	f->get_32(); // height
	f->get_32(); // flags
	f->get_32(); // mipmap limit
	f->get_32();
	f->get_32();
	f->get_32();
	uint32_t data_format = f->get_32();
	// The second 16-bit width and height are read only to advance past them.
	f->get_16();
	f->get_16();
	f->get_32(); // mipmaps
	f->get_32(); // image format
	// The format word is checked only after the whole fixed header has been consumed.
	if (data_format != CTEX_DATA_FORMAT_PNG && data_format != CTEX_DATA_FORMAT_WEBP) {
		r_error = ERR_FILE_UNRECOGNIZED;
		return Ref<Image>();
	}
	// The length includes the 4-byte tag that precedes the encoded image.
	uint32_t length = f->get_32();
	PackedByteArray tagged = f->get_buffer(length);
	// A level shorter than its tag, including one cut off by the end of the file, is reported as
	// corrupt.
	if (tagged.size() < 4) {
		r_error = ERR_FILE_CORRUPT;
		return Ref<Image>();
	}
	// Drops the "PNG "/"WEBP" tag; the decoder is chosen by data_format, not by the tag.
	PackedByteArray data = tagged.slice(4);
	Ref<Image> image;
	image.instantiate();
	r_error = data_format == CTEX_DATA_FORMAT_PNG ? image->load_png_from_buffer(data) : image->load_webp_from_buffer(data);
	// On a decode failure, r_error carries the decoder's error and a null Ref is returned.
	return r_error == OK ? image : Ref<Image>();
}

} // namespace

bool CompressedTexture2D::_set(const StringName &p_name, const Variant &p_value) {
	if (p_name == StringName("load_path")) {
		// Assigning "load_path" loads at once; load's result is not passed back, and _set returns
		// true either way.
		load(p_value);
		return true;
	}
	return false;
}

bool CompressedTexture2D::_get(const StringName &p_name, Variant &r_value) const {
	if (p_name == StringName("load_path")) {
		r_value = _load_path;
		return true;
	}
	return false;
}

Error CompressedTexture2D::load(const String &path) {
	Error err = OK;
	Ref<Image> image = read_ctex(path, err);
	// A null image with err still OK is reported as ERR_FILE_CORRUPT; on failure, _image and
	// _load_path keep their previous values.
	ERR_FAIL_COND_V_MSG(image.is_null(), err == OK ? ERR_FILE_CORRUPT : err, String("Unable to open file: ") + path + String("."));
	_image = image;
	_load_path = path;
	emit_changed();
	return OK;
}

// Tries the .ctex first; when p_load_path is empty, missing or unreadable, the source image is
// decoded directly, so a texture loads even without an import. _load_path becomes p_load_path in
// both cases, and unlike load, no changed signal is emitted.
Error CompressedTexture2D::_load_from_source(const String &p_source_path, const String &p_load_path) {
	Error err = OK;
	Ref<Image> image;
	if (!p_load_path.is_empty() && FileAccess::file_exists(p_load_path)) {
		image = read_ctex(p_load_path, err);
	}
	if (image.is_null()) {
		image.instantiate();
		err = image->load(p_source_path);
		if (err != OK) {
			return err;
		}
	}
	_image = image;
	_load_path = p_load_path;
	return OK;
}

String CompressedTexture2D::get_load_path() const {
	return _load_path;
}

int32_t CompressedTexture2D::_get_width() const {
	return _image.is_valid() ? _image->get_width() : 0;
}

int32_t CompressedTexture2D::_get_height() const {
	return _image.is_valid() ? _image->get_height() : 0;
}

bool CompressedTexture2D::_has_alpha() const {
	if (_image.is_null()) {
		return false;
	}
	Image::Format format = _image->get_format();
	// Only LA8 and RGBA8 count as having alpha, a narrower set than ImageTexture::_has_alpha,
	// which also accepts RGBA4444 and the float formats.
	return format == Image::FORMAT_LA8 || format == Image::FORMAT_RGBA8;
}

Ref<Image> CompressedTexture2D::_get_image_data() const {
	if (_image.is_null()) {
		return Ref<Image>();
	}
	Ref<Image> copy;
	copy.instantiate();
	copy->copy_from(_image);
	return copy;
}

namespace internal {

GODOT_STANDIN_REGISTER_TYPES(register_texture_types, 135) {
	ClassRegistry::register_engine_class<Texture>();
	ClassRegistry::register_engine_class<Texture2D>();
	ClassRegistry::register_engine_class<ImageTexture>();
	ClassRegistry::register_engine_class<CompressedTexture2D>();
	// "image" is flagged for storage with RESOURCE_NOT_PERSISTENT and hinted as an Image resource;
	// it is added only after ImageTexture itself has been registered.
	ClassRegistry::add_property("ImageTexture", PropertyInfo(Variant::OBJECT, "image", PROPERTY_HINT_RESOURCE_TYPE, "Image", PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_RESOURCE_NOT_PERSISTENT), Variant(), false);
}

} // namespace internal

} // namespace godot

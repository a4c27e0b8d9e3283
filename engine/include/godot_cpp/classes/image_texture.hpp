/*
 * Declares a 2D texture backed by an Image reference and a size override. It answers Texture2D's
 * width, height, alpha and image-data queries through its overrides. It can be built from an image
 * with create_from_image, or given new pixels with set_image or update.
 */
#ifndef GODOT_IMAGE_TEXTURE_HPP
#define GODOT_IMAGE_TEXTURE_HPP

#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/texture2d.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/vector2i.hpp>

namespace godot {

class ImageTexture : public Texture2D {
	GDEXTENSION_CLASS(ImageTexture, Texture2D)

	Ref<Image> _image;
	// Default-constructed, so the override starts at (0, 0).
	Vector2i _size_override;

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_value) const;

public:
	static Ref<ImageTexture> create_from_image(const Ref<Image> &image);
	Image::Format get_format() const;
	void set_image(const Ref<Image> &image);
	void update(const Ref<Image> &image);
	void set_size_override(const Vector2i &size);

	// These four overrides replace the Texture2D virtual queries.
	int32_t _get_width() const override;
	int32_t _get_height() const override;
	bool _has_alpha() const override;
	Ref<Image> _get_image_data() const override;
};

} // namespace godot

#endif // GODOT_IMAGE_TEXTURE_HPP

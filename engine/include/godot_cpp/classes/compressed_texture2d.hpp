#ifndef GODOT_COMPRESSED_TEXTURE2D_HPP
#define GODOT_COMPRESSED_TEXTURE2D_HPP

#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/texture2d.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class CompressedTexture2D : public Texture2D {
	GDEXTENSION_CLASS(CompressedTexture2D, Texture2D)

	String _load_path;
	Ref<Image> _image;

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_value) const;

public:
	Error load(const String &path);
	String get_load_path() const;

	int32_t _get_width() const override;
	int32_t _get_height() const override;
	bool _has_alpha() const override;
	Ref<Image> _get_image_data() const override;

	// Stand-in internals: the imported data comes from the source image; p_load_path is the imported file's path.
	Error _load_from_source(const String &p_source_path, const String &p_load_path);
};

} // namespace godot

#endif // GODOT_COMPRESSED_TEXTURE2D_HPP

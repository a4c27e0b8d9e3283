/*
 * Declares Texture2D. Its width, height, alpha and three draw calls are each paired with an
 * underscore-prefixed virtual hook, and a per-pixel opacity hook sits alongside them.
 * register_virtuals binds only the hooks a subclass overrides, and _get_image_data is the
 * overridable source of the texture's image.
 */
#ifndef GODOT_TEXTURE2D_HPP
#define GODOT_TEXTURE2D_HPP

#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/texture.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/rid.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

class Texture2D : public Texture {
	GDEXTENSION_CLASS(Texture2D, Texture)

protected:
	static void _bind_methods() {}

public:
	int32_t get_width() const;
	int32_t get_height() const;
	Vector2 get_size() const;
	bool has_alpha() const;
	// modulate defaults to opaque white, Color(1, 1, 1, 1), which leaves the texture's colors
	// unchanged.
	void draw(const RID &canvas_item, const Vector2 &position, const Color &modulate = Color(1, 1, 1, 1), bool transpose = false) const;
	void draw_rect(const RID &canvas_item, const Rect2 &rect, bool tile, const Color &modulate = Color(1, 1, 1, 1), bool transpose = false) const;
	// src_rect selects the part of the texture that is drawn into rect, and clip_uv defaults to
	// true.
	void draw_rect_region(const RID &canvas_item, const Rect2 &rect, const Rect2 &src_rect, const Color &modulate = Color(1, 1, 1, 1), bool transpose = false, bool clip_uv = true) const;
	Ref<Image> get_image() const;
	Ref<Resource> create_placeholder() const;

	// The hooks take the same arguments as their public calls, in the same order, but without
	// default values.
	virtual int32_t _get_width() const;
	virtual int32_t _get_height() const;
	virtual bool _is_pixel_opaque(int32_t x, int32_t y) const;
	virtual bool _has_alpha() const;
	virtual void _draw(const RID &to_canvas_item, const Vector2 &pos, const Color &modulate, bool transpose) const;
	virtual void _draw_rect(const RID &to_canvas_item, const Rect2 &rect, bool tile, const Color &modulate, bool transpose) const;
	virtual void _draw_rect_region(const RID &to_canvas_item, const Rect2 &rect, const Rect2 &src_rect, const Color &modulate, bool transpose, bool clip_uv) const;

	// Chains to Texture::register_virtuals, then binds each of the seven hooks only when T
	// overrides it.
	template <class T, class B>
	static void register_virtuals() {
		Texture::register_virtuals<T, B>();
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_get_width)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_get_height)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_is_pixel_opaque)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_has_alpha)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_draw)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_draw_rect)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_draw_rect_region)
	}

	// Stand-in internals: the texture's pixels as an image (engine textures override it).
	virtual Ref<Image> _get_image_data() const;
};

} // namespace godot

#endif // GODOT_TEXTURE2D_HPP

/*
 * Declares TextureRect, a Control that holds one texture plus an ExpandMode, a StretchMode and
 * horizontal and vertical flip flags, each behind a setter and getter. _set and _get serve as the
 * generic property hooks.
 */
#ifndef GODOT_TEXTURE_RECT_HPP
#define GODOT_TEXTURE_RECT_HPP

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>

namespace godot {

// A forward declaration is enough, because the texture crosses the API as Ref<Texture2D> and is
// stored as a Variant.
class Texture2D;

class TextureRect : public Control {
	GDEXTENSION_CLASS(TextureRect, Control)

public:
	enum ExpandMode {
		EXPAND_KEEP_SIZE = 0,
		EXPAND_IGNORE_SIZE = 1,
		EXPAND_FIT_WIDTH = 2,
		EXPAND_FIT_WIDTH_PROPORTIONAL = 3,
		EXPAND_FIT_HEIGHT = 4,
		EXPAND_FIT_HEIGHT_PROPORTIONAL = 5,
	};

	enum StretchMode {
		STRETCH_SCALE = 0,
		STRETCH_TILE = 1,
		STRETCH_KEEP = 2,
		STRETCH_KEEP_CENTERED = 3,
		STRETCH_KEEP_ASPECT = 4,
		STRETCH_KEEP_ASPECT_CENTERED = 5,
		STRETCH_KEEP_ASPECT_COVERED = 6,
	};

private:
	// Stored as a Variant rather than as a Ref<Texture2D>.
	Variant _texture;
	// The defaults are EXPAND_KEEP_SIZE and STRETCH_SCALE, both value 0, with neither flip set.
	ExpandMode _expand_mode = EXPAND_KEEP_SIZE;
	StretchMode _stretch_mode = STRETCH_SCALE;
	bool _flip_h = false;
	bool _flip_v = false;

public:
	TextureRect();

	void set_texture(const Ref<Texture2D> &texture);
	Ref<Texture2D> get_texture() const;
	void set_expand_mode(TextureRect::ExpandMode expand_mode);
	TextureRect::ExpandMode get_expand_mode() const;
	void set_flip_h(bool enable);
	bool is_flipped_h() const;
	void set_flip_v(bool enable);
	bool is_flipped_v() const;
	void set_stretch_mode(TextureRect::StretchMode stretch_mode);
	TextureRect::StretchMode get_stretch_mode() const;

	// Stand-in internals.
	Vector2 _get_engine_minimum_size() const override;

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

VARIANT_ENUM_CAST(TextureRect::ExpandMode);
VARIANT_ENUM_CAST(TextureRect::StretchMode);

#endif // GODOT_TEXTURE_RECT_HPP

/*
 * Implements a texture display control whose settings live in plain fields and are also reachable
 * by name through _set and _get, so the engine's generic property path and the typed setters
 * change the same state. Only the texture and the expand mode affect layout, so just their setters
 * ask the engine to recompute the minimum size. The flip and stretch settings are only stored and
 * returned here.
 */
#include <godot_cpp/classes/texture2d.hpp>
#include <godot_cpp/classes/texture_rect.hpp>

namespace godot {

TextureRect::TextureRect() {
	// Pass lets this control receive mouse events while events it does not handle still propagate
	// to its parents.
	set_mouse_filter(MOUSE_FILTER_PASS);
}

void TextureRect::set_expand_mode(TextureRect::ExpandMode expand_mode) {
	_expand_mode = expand_mode;
	update_minimum_size();
}

TextureRect::ExpandMode TextureRect::get_expand_mode() const {
	return _expand_mode;
}

void TextureRect::set_flip_h(bool enable) {
	_flip_h = enable;
}

bool TextureRect::is_flipped_h() const {
	return _flip_h;
}

void TextureRect::set_flip_v(bool enable) {
	_flip_v = enable;
}

bool TextureRect::is_flipped_v() const {
	return _flip_v;
}

void TextureRect::set_stretch_mode(TextureRect::StretchMode stretch_mode) {
	_stretch_mode = stretch_mode;
}

TextureRect::StretchMode TextureRect::get_stretch_mode() const {
	return _stretch_mode;
}

Vector2 TextureRect::_get_engine_minimum_size() const {
	// Every mode other than keep-size reports zero, so layout may size the rect smaller than the
	// texture's pixels.
	if (_expand_mode != EXPAND_KEEP_SIZE) {
		return Vector2();
	}
	Object *texture = _texture.operator Object *();
	if (!texture) {
		return Vector2();
	}
	// Width and height are fetched by dynamic call and converted through int64_t, so a 64×32
	// texture yields (64, 32).
	Variant width = texture->call("get_width");
	Variant height = texture->call("get_height");
	return Vector2(real_t(int64_t(width)), real_t(int64_t(height)));
}

bool TextureRect::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	if (name == "texture") {
		_texture = p_value;
		update_minimum_size();
	} else if (name == "expand_mode") {
		set_expand_mode(ExpandMode(int64_t(p_value)));
	} else if (name == "stretch_mode") {
		set_stretch_mode(StretchMode(int64_t(p_value)));
	} else if (name == "flip_h") {
		set_flip_h(p_value);
	} else if (name == "flip_v") {
		set_flip_v(p_value);
	} else {
		// Unclaimed names return false so the engine falls back to its own property handling.
		return false;
	}
	return true;
}

bool TextureRect::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "texture") {
		r_ret = _texture;
	} else if (name == "expand_mode") {
		r_ret = int64_t(get_expand_mode());
	} else if (name == "stretch_mode") {
		r_ret = int64_t(get_stretch_mode());
	} else if (name == "flip_h") {
		r_ret = is_flipped_h();
	} else if (name == "flip_v") {
		r_ret = is_flipped_v();
	} else {
		return false;
	}
	return true;
}

void TextureRect::set_texture(const Ref<Texture2D> &texture) {
	_texture = texture;
	update_minimum_size();
}

Ref<Texture2D> TextureRect::get_texture() const {
	return _texture;
}

} // namespace godot

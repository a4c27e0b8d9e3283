/*
 * Stores one color, requests a redraw whenever it is set, and exposes it as the "color" property
 * by name through _set and _get.
 */
#include <godot_cpp/classes/color_rect.hpp>

namespace godot {

void ColorRect::set_color(const Color &color) {
	_color = color;
	queue_redraw();
}

Color ColorRect::get_color() const {
	return _color;
}

bool ColorRect::_set(const StringName &p_name, const Variant &p_value) {
	if (p_name == StringName("color")) {
		// Goes through set_color so a change made by name also triggers the redraw.
		set_color(p_value);
		return true;
	}
	return false;
}

bool ColorRect::_get(const StringName &p_name, Variant &r_ret) const {
	if (p_name == StringName("color")) {
		r_ret = get_color();
		return true;
	}
	return false;
}

} // namespace godot

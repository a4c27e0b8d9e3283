/*
 * Declares ColorRect, a Control holding a single Color that has a setter and getter and is exposed
 * as a property through _set and _get.
 */
#ifndef GODOT_COLOR_RECT_HPP
#define GODOT_COLOR_RECT_HPP

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/color.hpp>

namespace godot {

class ColorRect : public Control {
	GDEXTENSION_CLASS(ColorRect, Control)

	Color _color = Color(1, 1, 1, 1);

public:
	// The stored colour starts as opaque white (1, 1, 1, 1).
	void set_color(const Color &color);
	Color get_color() const;

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

#endif // GODOT_COLOR_RECT_HPP

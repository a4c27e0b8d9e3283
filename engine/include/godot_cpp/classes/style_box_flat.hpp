/*
 * Declares StyleBoxFlat, a StyleBox configured by background and border colors, border widths,
 * corner radii, shadow, skew and anti-aliasing settings, each with a setter and getter. Border
 * widths and expand margins are addressed per Side and corner radii per Corner. The _all setters
 * apply one value to every side or corner in one call.
 */
#ifndef GODOT_STYLE_BOX_FLAT_HPP
#define GODOT_STYLE_BOX_FLAT_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/style_box.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

class StyleBoxFlat : public StyleBox {
	GDEXTENSION_CLASS(StyleBoxFlat, StyleBox)

protected:
	static void _bind_methods() {}

public:
	void set_bg_color(const Color &bg_color);
	Color get_bg_color() const;
	void set_border_color(const Color &border_color);
	Color get_border_color() const;
	void set_border_blend(bool border_blend);
	bool get_border_blend() const;
	void set_draw_center(bool draw_center);
	bool is_draw_center_enabled() const;
	void set_skew(const Vector2 &skew);
	Vector2 get_skew() const;
	void set_shadow_color(const Color &shadow_color);
	Color get_shadow_color() const;
	void set_shadow_size(int32_t shadow_size);
	int32_t get_shadow_size() const;
	void set_shadow_offset(const Vector2 &shadow_offset);
	Vector2 get_shadow_offset() const;
	void set_anti_aliased(bool anti_aliasing);
	bool is_anti_aliased() const;
	// anti_aliasing_size is a double, separate from the on/off flag set through set_anti_aliased.
	void set_aa_size(double anti_aliasing_size);
	double get_aa_size() const;
	void set_corner_detail(int32_t corner_detail);
	int32_t get_corner_detail() const;
	// Border widths and corner radii are 32-bit integers, while expand margins are doubles.
	void set_border_width_all(int32_t width);
	int32_t get_border_width_min() const;
	void set_border_width(Side margin, int32_t width);
	int32_t get_border_width(Side margin) const;
	void set_corner_radius_all(int32_t radius);
	void set_corner_radius(Corner corner, int32_t radius);
	int32_t get_corner_radius(Corner corner) const;
	void set_expand_margin(Side margin, double size);
	void set_expand_margin_all(double size);
	double get_expand_margin(Side margin) const;
};

} // namespace godot

#endif // GODOT_STYLE_BOX_FLAT_HPP

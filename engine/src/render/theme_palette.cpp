/*
 * Builds the two fixed palettes, one for games and one for the editor, out of flat box styles.
 * Each factory starts from the struct's field defaults and overrides only the fields it sets, so
 * the margins and, for games, the line spacing keep their header values.
 */
#include "render/theme_palette.h"

namespace godot::internal {

namespace {

// Gives a box with only its background and corner radius set; every other BoxStyle field keeps its
// default, and a radius of 0 gives square corners.
BoxStyle flat(const Color &p_background, double p_radius = 0.0) {
	BoxStyle style;
	style.background = p_background;
	style.corner_radius = p_radius;
	return style;
}

// Maps 0-255 channels to 0-1 floats with full alpha, e.g. 255 gives 1.0 and 29 gives about 0.114.
Color rgb8(int p_r, int p_g, int p_b) {
	return Color(p_r / 255.0f, p_g / 255.0f, p_b / 255.0f, 1.0f);
}

} // namespace

// edited_scene_origin keeps the Vector2 default here; only the editor palette sets it.
ThemePalette ThemePalette::game() {
	ThemePalette p;
	p.clear_color = Color(0.3f, 0.3f, 0.3f, 1.0f);
	p.font = Color(0.875f, 0.875f, 0.875f, 1.0f);
	p.label_font = Color(1, 1, 1, 1);
	p.placeholder_font = Color(0.875f, 0.875f, 0.875f, 0.6f);
	p.disabled_font = Color(0.875f, 0.875f, 0.875f, 0.5f);
	p.pressed_font = Color(1, 1, 1, 1);
	p.font_size = 16.0;
	p.panel = flat(Color(0.1f, 0.1f, 0.1f, 0.6f), 3.0);
	// A copy of the panel style, so later changes to p.panel do not reach it.
	p.panel_container = p.panel;
	p.button = flat(Color(0.1f, 0.1f, 0.1f, 0.6f), 3.0);
	p.button_pressed = flat(Color(0.0f, 0.0f, 0.0f, 0.6f), 3.0);
	p.field = flat(Color(0.1f, 0.1f, 0.1f, 0.6f), 3.0);
	p.tab_selected = flat(Color(0.1f, 0.1f, 0.1f, 0.6f), 3.0);
	p.tab_unselected = flat(Color(0.1f, 0.1f, 0.1f, 0.4f), 3.0);
	return p;
}

ThemePalette ThemePalette::editor() {
	ThemePalette p;
	p.clear_color = rgb8(29, 34, 41);
	p.font = rgb8(196, 199, 202);
	p.label_font = p.font;
	// Uses the editor font's RGB with lower alpha, so these two follow p.font as it is set just
	// above.
	p.placeholder_font = Color(p.font.r, p.font.g, p.font.b, 0.6f);
	p.disabled_font = Color(p.font.r, p.font.g, p.font.b, 0.35f);
	p.pressed_font = rgb8(112, 186, 250);
	p.font_size = 14.0;
	p.line_spacing = 3.0;
	p.panel = flat(rgb8(29, 34, 41));
	p.panel_container = flat(rgb8(33, 38, 46), 3.0);
	// Editor buttons are flat: text only, a box when pressed.
	p.button = flat(rgb8(54, 61, 74), 3.0);
	p.button.draw_center = false;
	p.button_pressed = flat(rgb8(37, 43, 52), 3.0);
	p.field = flat(rgb8(29, 34, 41), 3.0);
	p.tab_selected = flat(rgb8(54, 61, 74));
	p.tab_unselected = flat(rgb8(37, 43, 52));
	p.edited_scene_origin = Vector2(164, 95);
	return p;
}

} // namespace godot::internal

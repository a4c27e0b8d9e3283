#ifndef GODOT_STANDIN_RENDER_THEME_PALETTE_H
#define GODOT_STANDIN_RENDER_THEME_PALETTE_H

#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include "render/canvas_painter.h"

namespace godot::internal {

// The look of controls without theme overrides: Godot 4.2's default theme for games, its
// editor theme (dark, default base colour) for the editor's own controls.
struct ThemePalette {
	Color clear_color;
	Color font;
	Color label_font;
	Color placeholder_font;
	Color disabled_font;
	Color pressed_font;
	double font_size = 16.0;
	double line_spacing = 3.0;
	double button_margin = 4.0;
	double field_margin = 4.0;
	double tab_margin_h = 12.0;
	double tab_margin_v = 4.0;
	BoxStyle panel;
	BoxStyle panel_container;
	BoxStyle button;
	BoxStyle button_pressed;
	BoxStyle field;
	BoxStyle tab_selected;
	BoxStyle tab_unselected;
	// Where the edited scene's origin sits inside the editor's main screen.
	Vector2 edited_scene_origin;

	static ThemePalette game();
	static ThemePalette editor();
};

} // namespace godot::internal

#endif // GODOT_STANDIN_RENDER_THEME_PALETTE_H

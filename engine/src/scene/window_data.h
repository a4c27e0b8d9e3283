/*
 * Holds the state behind a Window as plain fields with defaults. A new window starts windowed,
 * visible, not transient or exclusive, with auto-translate and font oversampling on. Content
 * scaling starts disabled with a factor of 1.0, and the layout direction starts inherited.
 */
#ifndef GODOT_STANDIN_WINDOW_DATA_H
#define GODOT_STANDIN_WINDOW_DATA_H

#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/variant/packed_vector2_array.hpp>

#include "scene/theme_overrides.h"

namespace godot::internal {

// The engine's state behind Window.
struct WindowData {
	String title;
	Vector2i position;
	Vector2i min_size;
	Vector2i max_size;
	Window::Mode mode = Window::MODE_WINDOWED;
	// One entry per Window flag, indexed by the flag value; every flag starts false.
	bool flags[Window::FLAG_MAX] = {};
	bool visible = true;
	bool transient = false;
	bool exclusive = false;
	bool wrap_controls = false;
	bool unparent_when_invisible = false;
	bool keep_title_visible = false;
	bool auto_translate = true;
	bool use_font_oversampling = true;
	bool focused = false;
	Window::WindowInitialPosition initial_position = Window::WINDOW_INITIAL_POSITION_ABSOLUTE;
	int32_t current_screen = 0;
	Vector2i content_scale_size;
	Window::ContentScaleMode content_scale_mode = Window::CONTENT_SCALE_MODE_DISABLED;
	Window::ContentScaleAspect content_scale_aspect = Window::CONTENT_SCALE_ASPECT_IGNORE;
	Window::ContentScaleStretch content_scale_stretch = Window::CONTENT_SCALE_STRETCH_FRACTIONAL;
	double content_scale_factor = 1.0;
	Window::LayoutDirection layout_direction = Window::LAYOUT_DIRECTION_INHERITED;
	PackedVector2Array mouse_passthrough_polygon;
	// Kept as a Variant, so it starts as nil until a theme is stored.
	Variant theme;
	StringName theme_type_variation;
	ThemeOverrides theme_overrides;
	// Starts at zero.
	uint64_t exclusive_child = 0;
};

} // namespace godot::internal

#endif // GODOT_STANDIN_WINDOW_DATA_H

/*
 * Holds a control's layout, sizing, input, focus, tooltip, translation and theme state as plain
 * fields with the defaults they start from. It also names the layout modes that stored_layout_mode
 * holds. Code reads and writes these fields directly, so the defaults below are the values a new
 * control starts with.
 */
#ifndef GODOT_STANDIN_CONTROL_DATA_H
#define GODOT_STANDIN_CONTROL_DATA_H

#include <godot_cpp/classes/control.hpp>

#include "scene/theme_overrides.h"

namespace godot::internal {

// How a control is placed, as the layout_mode property says.
enum ControlLayoutMode {
	// The values are written out because stored_layout_mode keeps them as a plain int.
	LAYOUT_MODE_POSITION = 0,
	LAYOUT_MODE_ANCHORS = 1,
	LAYOUT_MODE_CONTAINER = 2,
	LAYOUT_MODE_UNCONTROLLED = 3,
};

// The engine's state behind Control. Anchors and offsets are single precision, as in the engine.
struct ControlData {
	real_t anchor[4] = { 0, 0, 0, 0 };
	real_t offset[4] = { 0, 0, 0, 0 };
	Point2 pos_cache;
	Size2 size_cache;
	Size2 custom_minimum_size;
	Size2 last_minimum_size;
	bool updating_last_minimum_size = false;
	// Size flags are bit sets tested with masks such as SIZE_EXPAND, so they are kept as int64_t
	// rather than a single enum value.
	int64_t h_size_flags = Control::SIZE_FILL;
	int64_t v_size_flags = Control::SIZE_FILL;
	real_t stretch_ratio = 1.0;
	real_t rotation = 0.0;
	Vector2 scale = Vector2(1, 1);
	Vector2 pivot_offset;
	Control::GrowDirection h_grow = Control::GROW_DIRECTION_END;
	Control::GrowDirection v_grow = Control::GROW_DIRECTION_END;
	Control::LayoutDirection layout_dir = Control::LAYOUT_DIRECTION_INHERITED;
	Control::MouseFilter mouse_filter = Control::MOUSE_FILTER_STOP;
	bool force_pass_scroll_events = true;
	Control::FocusMode focus_mode = Control::FOCUS_NONE;
	Control::CursorShape default_cursor = Control::CURSOR_ARROW;
	bool clip_contents = false;
	String tooltip;
	NodePath focus_neighbor[4];
	NodePath focus_next;
	NodePath focus_prev;
	// Holds one of the ControlLayoutMode values.
	int stored_layout_mode = LAYOUT_MODE_POSITION;
	bool stored_use_custom_anchors = false;
	bool auto_translate = true;
	bool localize_numeral_system = true;
	Variant theme;
	StringName theme_type_variation;
	ThemeOverrides theme_overrides;
	uint64_t shortcut_context = 0;
	Control *parent_control = nullptr;
};

} // namespace godot::internal

#endif // GODOT_STANDIN_CONTROL_DATA_H

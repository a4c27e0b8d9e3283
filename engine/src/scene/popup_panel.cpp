/*
 * Keeps each non-top-level Control child covering the whole popup, refreshing on ready, resize,
 * visibility and child-order changes, and sizes the contents to the largest visible child minimum
 * per axis.
 */
#include <godot_cpp/classes/popup_panel.hpp>

#include <godot_cpp/classes/control.hpp>

namespace godot {

void PopupPanel::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_READY:
		case NOTIFICATION_WM_SIZE_CHANGED:
		case NOTIFICATION_VISIBILITY_CHANGED:
		case NOTIFICATION_CHILD_ORDER_CHANGED: {
			_update_child_rects();
		} break;
	}
}

void PopupPanel::_update_child_rects() {
	Vector2i size = get_size();
	for (int32_t i = 0; i < get_child_count(); i++) {
		Control *c = Object::cast_to<Control>(get_child(i));
		// Top-level children keep their own rect.
		if (c && !c->is_set_as_top_level()) {
			c->_set_rect_internal(Rect2(0, 0, real_t(size.x), real_t(size.y)));
		}
	}
}

Vector2 PopupPanel::_get_engine_contents_minimum_size() const {
	Vector2 max;
	for (int32_t i = 0; i < get_child_count(); i++) {
		Control *c = Object::cast_to<Control>(get_child(i));
		// Unlike the rect update, hidden children are left out of the minimum size.
		if (c && c->is_visible() && !c->is_set_as_top_level()) {
			Vector2 s = c->get_combined_minimum_size();
			max.x = MAX(max.x, s.x);
			max.y = MAX(max.y, s.y);
		}
	}
	return max;
}

} // namespace godot

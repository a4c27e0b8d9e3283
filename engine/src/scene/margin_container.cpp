/*
 * Places every sortable child in the container's rect, inset by four theme margin constants. The
 * minimum size is the largest child minimum on each axis plus those margins. Children are placed
 * on NOTIFICATION_SORT_CHILDREN, while a theme change only requests a new minimum size.
 */
#include <godot_cpp/classes/margin_container.hpp>

namespace godot {

void MarginContainer::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_SORT_CHILDREN: {
			_resort();
		} break;
		case NOTIFICATION_THEME_CHANGED: {
			update_minimum_size();
		} break;
	}
}

void MarginContainer::_resort() {
	real_t left = real_t(get_theme_constant("margin_left"));
	real_t top = real_t(get_theme_constant("margin_top"));
	real_t right = real_t(get_theme_constant("margin_right"));
	real_t bottom = real_t(get_theme_constant("margin_bottom"));
	Vector2 size = get_size();
	for (Control *c : _get_sortable_children()) {
		// All children get the same rect. For example, a size of 100x50 with margins of 10 on
		// every side gives Rect2(10, 10, 80, 30).
		fit_child_in_rect(c, Rect2(left, top, size.x - left - right, size.y - top - bottom));
	}
}

Vector2 MarginContainer::_get_engine_minimum_size() const {
	Vector2 max;
	for (Control *c : _get_sortable_children()) {
		Vector2 s = c->get_combined_minimum_size();
		max.x = MAX(max.x, s.x);
		max.y = MAX(max.y, s.y);
	}
	max.x += real_t(get_theme_constant("margin_left") + get_theme_constant("margin_right"));
	max.y += real_t(get_theme_constant("margin_top") + get_theme_constant("margin_bottom"));
	return max;
}

} // namespace godot

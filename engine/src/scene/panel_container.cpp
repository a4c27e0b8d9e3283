/*
 * Stretches every sortable child over the whole container on each sort, and takes as its minimum
 * size the per-axis largest combined minimum of those children.
 */
#include <godot_cpp/classes/panel_container.hpp>

namespace godot {

PanelContainer::PanelContainer() {
	set_mouse_filter(MOUSE_FILTER_STOP);
}

void PanelContainer::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_SORT_CHILDREN: {
			_resort();
		} break;
	}
}

void PanelContainer::_resort() {
	Rect2 rect(Vector2(), get_size());
	for (Control *c : _get_sortable_children()) {
		fit_child_in_rect(c, rect);
	}
}

Vector2 PanelContainer::_get_engine_minimum_size() const {
	Vector2 max;
	for (Control *c : _get_sortable_children()) {
		Vector2 s = c->get_combined_minimum_size();
		// Axes are maxed apart: children of 40x10 and 20x30 give 40x30.
		max.x = MAX(max.x, s.x);
		max.y = MAX(max.y, s.y);
	}
	return max;
}

} // namespace godot

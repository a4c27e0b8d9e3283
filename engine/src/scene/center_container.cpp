/*
 * Centers each sortable child at its combined minimum size, either in the middle of the container
 * or, with use_top_left, around the container's own origin. The minimum size follows the same
 * choice.
 */
#include <godot_cpp/classes/center_container.hpp>

#include <cmath>

namespace godot {

void CenterContainer::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_SORT_CHILDREN: {
			_resort();
		} break;
	}
}

void CenterContainer::_resort() {
	Vector2 size = get_size();
	for (Control *c : _get_sortable_children()) {
		Vector2 min = c->get_combined_minimum_size();
		// For a 30×20 child in a 100×50 container, the offset is (35, 15); with use_top_left it is
		// (-15, -10).
		Vector2 ofs = _use_top_left ? (-min * 0.5f).floor() : ((size - min) / 2.0).floor();
		fit_child_in_rect(c, Rect2(ofs, min));
	}
}

Vector2 CenterContainer::_get_engine_minimum_size() const {
	if (_use_top_left) {
		// Children centered on the origin spill outside the rectangle anyway, so the container
		// asks for no minimum size.
		return Vector2();
	}
	Vector2 max;
	for (Control *c : _get_sortable_children()) {
		Vector2 s = c->get_combined_minimum_size();
		max.x = MAX(max.x, s.x);
		max.y = MAX(max.y, s.y);
	}
	return max;
}

void CenterContainer::set_use_top_left(bool enable) {
	_use_top_left = enable;
	update_minimum_size();
	queue_sort();
}

bool CenterContainer::is_using_top_left() const {
	return _use_top_left;
}

bool CenterContainer::_set(const StringName &p_name, const Variant &p_value) {
	if (p_name == StringName("use_top_left")) {
		set_use_top_left(p_value);
		return true;
	}
	return false;
}

bool CenterContainer::_get(const StringName &p_name, Variant &r_ret) const {
	if (p_name == StringName("use_top_left")) {
		r_ret = is_using_top_left();
		return true;
	}
	return false;
}

} // namespace godot

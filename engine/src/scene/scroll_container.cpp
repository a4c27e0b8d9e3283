/*
 * Lays out a container's children inside a scrolled, clipped view. A sort notification runs
 * _resort, which clamps the stored scroll offsets to the room the content leaves and shifts each
 * sortable child by them. Setters store a value and queue a sort, so layout changes land on the
 * next sort rather than at once. Content size feeds both the scroll limits and, on axes whose
 * scroll mode is disabled, the container's own minimum size. Properties can also be read and
 * written by name through _set and _get.
 */
#include <godot_cpp/classes/scroll_container.hpp>

namespace godot {

ScrollContainer::ScrollContainer() {
	// Clipping hides the parts of children that the scroll offset pushes outside the view.
	set_clip_contents(true);
}

void ScrollContainer::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_SORT_CHILDREN: {
			_resort();
		} break;
	}
}

Vector2 ScrollContainer::_content_size() const {
	Vector2 content;
	// Children overlap rather than stack, so each axis takes the largest combined minimum size,
	// not the sum. With no children the result is zero.
	for (Control *c : _get_sortable_children()) {
		Vector2 s = c->get_combined_minimum_size();
		content.x = MAX(content.x, s.x);
		content.y = MAX(content.y, s.y);
	}
	return content;
}

void ScrollContainer::_resort() {
	Vector2 size = get_size();
	Vector2 content = _content_size();
	// The upper bound is how far the content exceeds the view, and never below 0. Example: content
	// 500 wide in a 200-wide view allows 0 to 300, so a stored 350 becomes 300; content 150 wide
	// forces 0.
	_scroll_h = CLAMP(_scroll_h, 0, MAX(int32_t(content.x - size.x), 0));
	_scroll_v = CLAMP(_scroll_v, 0, MAX(int32_t(content.y - size.y), 0));
	for (Control *c : _get_sortable_children()) {
		Vector2 min = c->get_combined_minimum_size();
		// Each child starts at minus the scroll offset and fills at least the view on both axes.
		Rect2 r(-real_t(_scroll_h), -real_t(_scroll_v), MAX(min.x, size.x), MAX(min.y, size.y));
		// Without SIZE_EXPAND, a child keeps its minimum width on a scrollable axis but still
		// fills the view when scrolling is disabled. Example: minimum 100 in a 300-wide view gives
		// width 100 when scrolling and 300 when disabled.
		if (!(int64_t(c->get_h_size_flags()) & SIZE_EXPAND)) {
			r.size.x = MAX(min.x, _mode_h == SCROLL_MODE_DISABLED ? size.x : min.x);
		}
		if (!(int64_t(c->get_v_size_flags()) & SIZE_EXPAND)) {
			r.size.y = MAX(min.y, _mode_v == SCROLL_MODE_DISABLED ? size.y : min.y);
		}
		fit_child_in_rect(c, r);
	}
}

Vector2 ScrollContainer::_get_engine_minimum_size() const {
	Vector2 content = _content_size();
	Vector2 min;
	// A scrollable axis reports 0, so the container may be smaller than its content there. A
	// disabled axis must fit the whole content.
	if (_mode_h == SCROLL_MODE_DISABLED) {
		min.x = content.x;
	}
	if (_mode_v == SCROLL_MODE_DISABLED) {
		min.y = content.y;
	}
	return min;
}

void ScrollContainer::set_h_scroll(int32_t value) {
	// Negative values become 0 here. The upper limit is applied by _resort when the queued sort
	// runs.
	_scroll_h = MAX(value, 0);
	queue_sort();
}

int32_t ScrollContainer::get_h_scroll() const {
	return _scroll_h;
}

void ScrollContainer::set_v_scroll(int32_t value) {
	_scroll_v = MAX(value, 0);
	queue_sort();
}

int32_t ScrollContainer::get_v_scroll() const {
	return _scroll_v;
}

void ScrollContainer::set_horizontal_custom_step(double value) {
	_scroll_step_h = value;
}

double ScrollContainer::get_horizontal_custom_step() const {
	return _scroll_step_h;
}

void ScrollContainer::set_vertical_custom_step(double value) {
	_scroll_step_v = value;
}

double ScrollContainer::get_vertical_custom_step() const {
	return _scroll_step_v;
}

void ScrollContainer::set_horizontal_scroll_mode(ScrollContainer::ScrollMode enable) {
	// The scroll mode changes the minimum size, so both the minimum size and the layout are
	// refreshed.
	_mode_h = enable;
	update_minimum_size();
	queue_sort();
}

ScrollContainer::ScrollMode ScrollContainer::get_horizontal_scroll_mode() const {
	return _mode_h;
}

void ScrollContainer::set_vertical_scroll_mode(ScrollContainer::ScrollMode enable) {
	_mode_v = enable;
	update_minimum_size();
	queue_sort();
}

ScrollContainer::ScrollMode ScrollContainer::get_vertical_scroll_mode() const {
	return _mode_v;
}

void ScrollContainer::set_deadzone(int32_t deadzone) {
	_deadzone = deadzone;
}

int32_t ScrollContainer::get_deadzone() const {
	return _deadzone;
}

void ScrollContainer::set_follow_focus(bool enabled) {
	_follow_focus = enabled;
}

bool ScrollContainer::is_following_focus() const {
	return _follow_focus;
}

void ScrollContainer::ensure_control_visible(Control *control) {
	ERR_FAIL_NULL_MSG(control, "Parameter \"control\" is null.");
	// The control must be a descendant of this container. Otherwise an error is logged and nothing
	// scrolls.
	ERR_FAIL_COND_MSG(!is_ancestor_of(control), "Must be an ancestor of the control.");
	Rect2 global_rect = get_global_rect();
	Rect2 other_rect = control->get_global_rect();
	Vector2 diff;
	// On each axis the scroll shifts by how far the control sticks out of the view, and the start
	// edge is checked first, so it wins when both edges stick out. Example: view spanning y 0 to
	// 200 and control 250 to 300 gives diff.y 100, so the vertical scroll grows by 100.
	if (other_rect.position.y < global_rect.position.y) {
		diff.y = other_rect.position.y - global_rect.position.y;
	} else if (other_rect.get_end().y > global_rect.get_end().y) {
		diff.y = other_rect.get_end().y - global_rect.get_end().y;
	}
	if (other_rect.position.x < global_rect.position.x) {
		diff.x = other_rect.position.x - global_rect.position.x;
	} else if (other_rect.get_end().x > global_rect.get_end().x) {
		diff.x = other_rect.get_end().x - global_rect.get_end().x;
	}
	// Offsets are truncated to whole pixels, and set_h_scroll and set_v_scroll clamp the result.
	set_h_scroll(get_h_scroll() + int32_t(diff.x));
	set_v_scroll(get_v_scroll() + int32_t(diff.y));
}

bool ScrollContainer::_set(const StringName &p_name, const Variant &p_value) {
	// Unknown names return false, so the default property handling can take them. Scroll modes
	// travel as integers.
	String name = p_name;
	if (name == "scroll_horizontal") {
		set_h_scroll(p_value);
	} else if (name == "scroll_vertical") {
		set_v_scroll(p_value);
	} else if (name == "horizontal_scroll_mode") {
		set_horizontal_scroll_mode(ScrollMode(int64_t(p_value)));
	} else if (name == "vertical_scroll_mode") {
		set_vertical_scroll_mode(ScrollMode(int64_t(p_value)));
	} else if (name == "scroll_deadzone") {
		set_deadzone(p_value);
	} else if (name == "follow_focus") {
		set_follow_focus(p_value);
	} else if (name == "scroll_horizontal_custom_step") {
		set_horizontal_custom_step(p_value);
	} else if (name == "scroll_vertical_custom_step") {
		set_vertical_custom_step(p_value);
	} else {
		return false;
	}
	return true;
}

bool ScrollContainer::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "scroll_horizontal") {
		r_ret = get_h_scroll();
	} else if (name == "scroll_vertical") {
		r_ret = get_v_scroll();
	} else if (name == "horizontal_scroll_mode") {
		r_ret = int64_t(get_horizontal_scroll_mode());
	} else if (name == "vertical_scroll_mode") {
		r_ret = int64_t(get_vertical_scroll_mode());
	} else if (name == "scroll_deadzone") {
		r_ret = get_deadzone();
	} else if (name == "follow_focus") {
		r_ret = is_following_focus();
	} else if (name == "scroll_horizontal_custom_step") {
		r_ret = get_horizontal_custom_step();
	} else if (name == "scroll_vertical_custom_step") {
		r_ret = get_vertical_custom_step();
	} else {
		return false;
	}
	return true;
}

} // namespace godot

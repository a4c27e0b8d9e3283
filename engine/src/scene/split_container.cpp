/*
 * Lays out the first two sortable child controls side by side or stacked, with a separator gap
 * between them, and reports a minimum size that fits both. Sorting goes through _resort. It
 * derives a split position from the children's expand flags and minimum sizes, shifts it by the
 * stored split offset unless collapsed, and clamps it so each child keeps its minimum where space
 * allows. Setters store state and queue a re-sort, and the ones that change the gap or the axis
 * also refresh the minimum size. _set and _get expose the same state as named properties.
 */
#include <godot_cpp/classes/split_container.hpp>

namespace godot {

void SplitContainer::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_SORT_CHILDREN: {
			_resort();
		} break;
		case NOTIFICATION_THEME_CHANGED: {
			update_minimum_size();
		} break;
	}
}

int32_t SplitContainer::_separation() const {
	// A hidden collapsed dragger takes no room, so both the layout and the minimum size drop the
	// gap.
	if (_dragger_visibility == DRAGGER_HIDDEN_COLLAPSED) {
		return 0;
	}
	// Falls back to a 12-pixel gap when the separation constant has no theme override.
	return has_theme_constant_override("separation") ? get_theme_constant("separation") : 12;
}

void SplitContainer::_resort() {
	std::vector<Control *> children = _get_sortable_children();
	if (children.empty()) {
		return;
	}
	Vector2 size = get_size();
	// A lone child fills the whole container. Children past the second are never positioned.
	if (children.size() == 1) {
		fit_child_in_rect(children[0], Rect2(Vector2(), size));
		return;
	}
	Control *first = children[0];
	Control *second = children[1];
	const int axis = _vertical ? 1 : 0;
	int32_t sep = _separation();
	int32_t total = int32_t(size[axis]);
	int32_t first_min = int32_t(first->get_combined_minimum_size()[axis]);
	int32_t second_min = int32_t(second->get_combined_minimum_size()[axis]);
	int64_t expand_flag = SIZE_EXPAND;
	bool first_expands = (int64_t(_vertical ? first->get_v_size_flags() : first->get_h_size_flags()) & expand_flag) != 0;
	bool second_expands = (int64_t(_vertical ? second->get_v_size_flags() : second->get_h_size_flags()) & expand_flag) != 0;
	int32_t base;
	// The base position is halfway when both children expand. When only the first expands, it is
	// as far along as the second child's minimum allows. Otherwise it is the first child's
	// minimum. For example, total 300, sep 12 and both expanding give base 144.
	if (first_expands && second_expands) {
		base = (total - sep) / 2;
	} else if (first_expands) {
		base = total - sep - second_min;
	} else {
		base = first_min;
	}
	int32_t middle = _collapsed ? base : base + _split_offset;
	// The upper bound never drops below first_min, so when space is short the first child keeps
	// its minimum and the second gets what is left. Continuing the example with offset 20,
	// first_min 50 and second_min 100: 164 lies within [50, 188], so the second child starts at
	// 176. _split_offset itself is left unclamped.
	middle = CLAMP(middle, first_min, MAX(total - sep - second_min, first_min));
	if (_vertical) {
		fit_child_in_rect(first, Rect2(0, 0, size.x, real_t(middle)));
		fit_child_in_rect(second, Rect2(0, real_t(middle + sep), size.x, size.y - real_t(middle + sep)));
	} else {
		fit_child_in_rect(first, Rect2(0, 0, real_t(middle), size.y));
		fit_child_in_rect(second, Rect2(real_t(middle + sep), 0, size.x - real_t(middle + sep), size.y));
	}
}

Vector2 SplitContainer::_get_engine_minimum_size() const {
	Vector2 minimum;
	std::vector<Control *> children = _get_sortable_children();
	const int axis = _vertical ? 1 : 0;
	// Only the first two children count. Their lengths add along the split axis, and the cross
	// axis takes the larger of the two.
	for (size_t i = 0; i < children.size() && i < 2; i++) {
		Vector2 s = children[i]->get_combined_minimum_size();
		minimum[axis] += s[axis];
		minimum[1 - axis] = MAX(minimum[1 - axis], s[1 - axis]);
	}
	if (children.size() >= 2) {
		minimum[axis] += real_t(_separation());
	}
	return minimum;
}

void SplitContainer::set_split_offset(int32_t offset) {
	if (_split_offset == offset) {
		return;
	}
	_split_offset = offset;
	queue_sort();
}

int32_t SplitContainer::get_split_offset() const {
	return _split_offset;
}

// Only queues a re-sort and leaves the stored offset unchanged, because _resort clamps the derived
// position on every pass.
void SplitContainer::clamp_split_offset() {
	queue_sort();
}

void SplitContainer::set_collapsed(bool collapsed) {
	_collapsed = collapsed;
	queue_sort();
}

bool SplitContainer::is_collapsed() const {
	return _collapsed;
}

void SplitContainer::set_dragger_visibility(SplitContainer::DraggerVisibility mode) {
	_dragger_visibility = mode;
	queue_sort();
	// The visibility mode changes the separation, which feeds into the minimum size.
	update_minimum_size();
}

SplitContainer::DraggerVisibility SplitContainer::get_dragger_visibility() const {
	return _dragger_visibility;
}

void SplitContainer::set_vertical(bool vertical) {
	_vertical = vertical;
	update_minimum_size();
	queue_sort();
}

bool SplitContainer::is_vertical() const {
	return _vertical;
}

bool SplitContainer::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	if (name == "split_offset") {
		set_split_offset(p_value);
	} else if (name == "collapsed") {
		set_collapsed(p_value);
	} else if (name == "dragger_visibility") {
		set_dragger_visibility(DraggerVisibility(int64_t(p_value)));
	} else if (name == "vertical") {
		set_vertical(p_value);
	} else {
		return false;
	}
	return true;
}

bool SplitContainer::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "split_offset") {
		r_ret = get_split_offset();
	} else if (name == "collapsed") {
		r_ret = is_collapsed();
	} else if (name == "dragger_visibility") {
		r_ret = int64_t(get_dragger_visibility());
	} else if (name == "vertical") {
		r_ret = is_vertical();
	} else {
		return false;
	}
	return true;
}

} // namespace godot

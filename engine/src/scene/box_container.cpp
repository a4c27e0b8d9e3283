/*
 * Lays children out in one row or column. On NOTIFICATION_SORT_CHILDREN, _resort gives each
 * sortable child its combined minimum size along the axis and shares the leftover space among
 * SIZE_EXPAND children in proportion to their stretch ratios. It then places the children in
 * order, with the theme "separation" between them, and gives each the full container size on the
 * cross axis. _get_engine_minimum_size computes the matching minimum, and set_vertical and
 * set_alignment queue a new sort so layout and minimum stay in step.
 */
#include <godot_cpp/classes/box_container.hpp>

#include <cmath>

namespace godot {

void BoxContainer::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_SORT_CHILDREN: {
			_resort();
		} break;
		case NOTIFICATION_THEME_CHANGED: {
			update_minimum_size();
		} break;
	}
}

void BoxContainer::_resort() {
	std::vector<Control *> children = _get_sortable_children();
	if (children.empty()) {
		return;
	}
	const int axis = _vertical ? 1 : 0;
	const int separation = get_theme_constant("separation");
	Vector2 new_size = get_size();

	struct Entry {
		Control *control;
		int min_size;
		int final_size;
		bool will_stretch;
		real_t ratio;
	};
	std::vector<Entry> entries;
	int stretch_min = 0;
	real_t stretch_ratio_total = 0;
	for (Control *c : children) {
		Vector2 min = c->get_combined_minimum_size();
		int size = int(min[axis]);
		bool expand = (int64_t(_vertical ? c->get_v_size_flags() : c->get_h_size_flags()) & SIZE_EXPAND) != 0;
		real_t ratio = real_t(c->get_stretch_ratio());
		entries.push_back({ c, size, size, expand, ratio });
		stretch_min += size;
		if (expand) {
			stretch_ratio_total += ratio;
		}
	}
	// Space left for the children once the gaps are taken out: n children have n-1 separations, so
	// width 300 with 3 children and separation 4 gives 292.
	int stretch_max = int(new_size[axis]) - (int(entries.size()) - 1) * separation;
	// Clamped at 0, so a container smaller than its children's minimums never shrinks them below
	// those minimums; they overflow instead.
	int stretch_diff = MAX(stretch_max - stretch_min, 0);
	// Space for the expanding children: what the others leave.
	int stretch_avail = stretch_diff;
	for (Entry &e : entries) {
		if (e.will_stretch) {
			stretch_avail += e.min_size;
		}
	}
	bool has_stretched = stretch_ratio_total > 0;
	// Each pass splits stretch_avail by ratio. A child whose share falls below its minimum is
	// pinned at its minimum, its ratio and size are removed, and the pass restarts. For example,
	// with avail 100 and two ratio-1 children with minimums 10 and 80, the second gets 50 < 80 and
	// is pinned at 80, then the first gets the remaining 20.
	while (stretch_ratio_total > 0) {
		bool refit_successful = true;
		real_t error = 0;
		for (Entry &e : entries) {
			if (!e.will_stretch) {
				continue;
			}
			// The fraction carried in error keeps the rounded sizes near the exact total: avail
			// 101 split 1:1 gives 50.5 → 50 (carry 0.5), then 50.5 + 0.5 → 51.
			real_t desired = stretch_avail * e.ratio / stretch_ratio_total + error;
			error = desired - std::floor(desired);
			desired = std::floor(desired);
			if (desired < e.min_size) {
				e.will_stretch = false;
				stretch_ratio_total -= e.ratio;
				refit_successful = false;
				stretch_avail -= e.min_size;
				e.final_size = e.min_size;
				break;
			}
			e.final_size = int(desired);
		}
		if (refit_successful) {
			break;
		}
	}

	int ofs = 0;
	// Alignment applies only when nothing expands, because expanding children already take up all
	// the spare space.
	if (!has_stretched) {
		if (_alignment == ALIGNMENT_CENTER) {
			ofs = stretch_diff / 2;
		} else if (_alignment == ALIGNMENT_END) {
			ofs = stretch_diff;
		}
	}
	bool rtl = is_layout_rtl();
	for (Entry &e : entries) {
		int from = ofs;
		int to = ofs + e.final_size;
		Rect2 rect;
		if (_vertical) {
			rect = Rect2(0, real_t(from), new_size.x, real_t(to - from));
		} else if (rtl) {
			// Right-to-left mirrors the horizontal layout, so the first child sits at the right
			// edge.
			rect = Rect2(new_size.x - real_t(to), 0, real_t(to - from), new_size.y);
		} else {
			rect = Rect2(real_t(from), 0, real_t(to - from), new_size.y);
		}
		fit_child_in_rect(e.control, rect);
		ofs = to + separation;
	}
}

Vector2 BoxContainer::_get_engine_minimum_size() const {
	Vector2 minimum;
	const int separation = get_theme_constant("separation");
	bool first = true;
	for (Control *c : _get_sortable_children()) {
		Vector2 size = c->get_combined_minimum_size();
		if (_vertical) {
			minimum.x = MAX(minimum.x, size.x);
			// Gaps are added only between children: heights 10, 20 and 30 with separation 4 give
			// 68.
			minimum.y += size.y + (first ? 0 : separation);
		} else {
			minimum.y = MAX(minimum.y, size.y);
			minimum.x += size.x + (first ? 0 : separation);
		}
		first = false;
	}
	return minimum;
}

Control *BoxContainer::add_spacer(bool begin) {
	Control *spacer = memnew(Control);
	spacer->set_mouse_filter(MOUSE_FILTER_PASS);
	if (_vertical) {
		spacer->set_v_size_flags(SIZE_EXPAND_FILL);
	} else {
		spacer->set_h_size_flags(SIZE_EXPAND_FILL);
	}
	add_child(spacer);
	if (begin) {
		move_child(spacer, 0);
	}
	return spacer;
}

void BoxContainer::set_alignment(BoxContainer::AlignmentMode alignment) {
	_alignment = alignment;
	queue_sort();
}

BoxContainer::AlignmentMode BoxContainer::get_alignment() const {
	return _alignment;
}

void BoxContainer::set_vertical(bool vertical) {
	_vertical = vertical;
	update_minimum_size();
	queue_sort();
}

bool BoxContainer::is_vertical() const {
	return _vertical;
}

bool BoxContainer::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	if (name == "alignment") {
		set_alignment(AlignmentMode(int64_t(p_value)));
	} else if (name == "vertical") {
		set_vertical(p_value);
	} else {
		return false;
	}
	return true;
}

bool BoxContainer::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "alignment") {
		r_ret = int64_t(get_alignment());
	} else if (name == "vertical") {
		r_ret = is_vertical();
	} else {
		return false;
	}
	return true;
}

} // namespace godot

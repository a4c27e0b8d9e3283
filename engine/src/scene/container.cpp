/*
 * Lays out child controls in one deferred pass. Entering the tree and changes to child order,
 * size, theme or visibility all call queue_sort. queue_sort sets _pending_sort and defers
 * _sort_children, so many requests in one frame lead to one pass. _sort_children sends the
 * pre-sort and sort notifications and their signals, and code reacting to them places each child
 * with fit_child_in_rect.
 */
#include <godot_cpp/classes/container.hpp>

#include "scene/node_data.h"

#include <cmath>

namespace godot {

Container::Container() {
	set_mouse_filter(MOUSE_FILTER_PASS);
}

void Container::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_ENTER_TREE: {
			// A flag left set from an earlier stay in the tree would make queue_sort return early,
			// so it is cleared before the first request.
			_pending_sort = false;
			queue_sort();
		} break;
		case NOTIFICATION_CHILD_ORDER_CHANGED: {
			update_minimum_size();
			queue_sort();
		} break;
		case NOTIFICATION_RESIZED:
		case NOTIFICATION_THEME_CHANGED: {
			queue_sort();
		} break;
		case NOTIFICATION_VISIBILITY_CHANGED: {
			if (is_visible_in_tree()) {
				queue_sort();
			}
		} break;
	}
}

void Container::_sort_children() {
	// The deferred call can arrive after the container has left the tree; the flag is still
	// cleared so later queue_sort calls are not ignored.
	if (!is_inside_tree()) {
		_pending_sort = false;
		return;
	}
	notification(NOTIFICATION_PRE_SORT_CHILDREN);
	emit_signal("pre_sort_children");
	notification(NOTIFICATION_SORT_CHILDREN);
	emit_signal("sort_children");
	_pending_sort = false;
}

void Container::queue_sort() {
	// While a deferred sort is pending, further requests are dropped.
	if (!is_inside_tree() || _pending_sort) {
		return;
	}
	_pending_sort = true;
	call_deferred("_sort_children");
}

void Container::fit_child_in_rect(Control *child, const Rect2 &rect) {
	ERR_FAIL_NULL(child);
	ERR_FAIL_COND(child->get_parent() != this);
	bool rtl = is_layout_rtl();
	Size2 minsize = child->get_combined_minimum_size();
	Rect2 r = rect;
	int64_t h_flags = child->get_h_size_flags();
	int64_t v_flags = child->get_v_size_flags();
	// Without SIZE_FILL the child keeps its minimum width and is placed inside the slot, with
	// begin and end swapped in right-to-left layout. Example: a slot at x 0 that is 100 wide and a
	// minimum of 40 give x 60 with SHRINK_END and x 30 with SHRINK_CENTER in left-to-right layout.
	if (!(h_flags & SIZE_FILL)) {
		r.size.x = minsize.width;
		if (h_flags & SIZE_SHRINK_END) {
			r.position.x += rtl ? 0 : (rect.size.width - minsize.width);
		} else if (h_flags & SIZE_SHRINK_CENTER) {
			r.position.x += std::floor((rect.size.x - minsize.width) / 2);
		} else {
			r.position.x += rtl ? (rect.size.width - minsize.width) : 0;
		}
	}
	// The vertical case has no right-to-left mirroring, and a child with neither shrink flag stays
	// at the top of the slot.
	if (!(v_flags & SIZE_FILL)) {
		r.size.y = minsize.y;
		if (v_flags & SIZE_SHRINK_END) {
			r.position.y += rect.size.height - minsize.height;
		} else if (v_flags & SIZE_SHRINK_CENTER) {
			r.position.y += std::floor((rect.size.y - minsize.height) / 2);
		}
	}
	child->_set_rect_internal(r);
	// Rotation and scale are reset so the child covers exactly the rect it was given.
	child->set_rotation(0);
	child->set_scale(Vector2(1, 1));
}

std::vector<Control *> Container::_get_sortable_children() const {
	std::vector<Control *> children;
	for (int32_t i = 0; i < get_child_count(); i++) {
		Control *c = Object::cast_to<Control>(get_child(i));
		// Only visible Control children that are not top level take part in layout.
		if (c && c->is_visible_in_tree() && !c->is_set_as_top_level()) {
			children.push_back(c);
		}
	}
	return children;
}

PackedInt32Array Container::_get_allowed_size_flags_horizontal() const {
	return PackedInt32Array();
}

PackedInt32Array Container::_get_allowed_size_flags_vertical() const {
	return PackedInt32Array();
}

} // namespace godot

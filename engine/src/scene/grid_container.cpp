/*
 * Lays out the sortable children in a grid filled row by row, with _columns columns. Each column
 * is as wide, and each row as tall, as its largest combined minimum size. When sorting, leftover
 * space is split evenly among the columns or rows that expand. The minimum size adds those widths
 * and heights to the separations between them.
 */
#include <godot_cpp/classes/grid_container.hpp>

#include <map>

namespace godot {

void GridContainer::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_SORT_CHILDREN: {
			_resort();
		} break;
		case NOTIFICATION_THEME_CHANGED: {
			update_minimum_size();
		} break;
	}
}

void GridContainer::_resort() {
	std::vector<Control *> children = _get_sortable_children();
	if (children.empty()) {
		return;
	}
	int h_sep = get_theme_constant("h_separation");
	int v_sep = get_theme_constant("v_separation");
	// Keeping the count at least 1 means the divisions below never divide by zero.
	int columns = MAX(_columns, 1);
	// Rounds up, so 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
	int rows = int((children.size() + size_t(columns) - 1) / size_t(columns));
	std::vector<real_t> col_min(size_t(columns), 0);
	std::vector<real_t> row_min(size_t(rows), 0);
	std::vector<bool> col_expand(size_t(columns), false);
	std::vector<bool> row_expand(size_t(rows), false);
	for (size_t i = 0; i < children.size(); i++) {
		size_t col = i % size_t(columns);
		size_t row = i / size_t(columns);
		Vector2 min = children[i]->get_combined_minimum_size();
		col_min[col] = MAX(col_min[col], min.x);
		row_min[row] = MAX(row_min[row], min.y);
		// A single child with the expand flag makes its whole column expand.
		if (int64_t(children[i]->get_h_size_flags()) & SIZE_EXPAND) {
			col_expand[col] = true;
		}
		if (int64_t(children[i]->get_v_size_flags()) & SIZE_EXPAND) {
			row_expand[row] = true;
		}
	}
	auto distribute = [](std::vector<real_t> &r_sizes, const std::vector<bool> &p_expand, real_t p_total, int p_sep) {
		// n sizes have n - 1 gaps between them. The lambda is only called when there are children,
		// so the size is at least 1 and the subtraction cannot wrap.
		real_t used = real_t(p_sep) * real_t(r_sizes.size() - 1);
		int expanding = 0;
		for (size_t i = 0; i < r_sizes.size(); i++) {
			used += r_sizes[i];
			expanding += p_expand[i] ? 1 : 0;
		}
		real_t extra = p_total - used;
		// With no expanding entries or no spare room, the sizes stay at their minimums.
		if (expanding == 0 || extra <= 0) {
			return;
		}
		for (size_t i = 0; i < r_sizes.size(); i++) {
			if (p_expand[i]) {
				// The share is floored, so 10 spare pixels over 3 expanding columns give 3 each,
				// and 1 pixel stays unused.
				r_sizes[i] += std::floor(extra / expanding);
			}
		}
	};
	distribute(col_min, col_expand, get_size().x, h_sep);
	distribute(row_min, row_expand, get_size().y, v_sep);
	real_t y = 0;
	for (int row = 0; row < rows; row++) {
		real_t x = 0;
		for (int col = 0; col < columns; col++) {
			size_t index = size_t(row) * size_t(columns) + size_t(col);
			// Only the last row can be partly filled.
			if (index >= children.size()) {
				break;
			}
			fit_child_in_rect(children[index], Rect2(x, y, col_min[size_t(col)], row_min[size_t(row)]));
			x += col_min[size_t(col)] + h_sep;
		}
		y += row_min[size_t(row)] + v_sep;
	}
}

Vector2 GridContainer::_get_engine_minimum_size() const {
	std::vector<Control *> children = _get_sortable_children();
	if (children.empty()) {
		return Vector2();
	}
	int columns = MAX(_columns, 1);
	// The maps only hold the columns and rows that have a child. For example, 2 children in 3
	// columns add up two widths and one separation.
	std::map<int, real_t> col_min;
	std::map<int, real_t> row_min;
	for (size_t i = 0; i < children.size(); i++) {
		int col = int(i % size_t(columns));
		int row = int(i / size_t(columns));
		Vector2 min = children[i]->get_combined_minimum_size();
		col_min[col] = MAX(col_min[col], min.x);
		row_min[row] = MAX(row_min[row], min.y);
	}
	Vector2 total;
	for (const auto &entry : col_min) {
		total.x += entry.second;
	}
	for (const auto &entry : row_min) {
		total.y += entry.second;
	}
	total.x += real_t(get_theme_constant("h_separation")) * real_t(col_min.size() - 1);
	total.y += real_t(get_theme_constant("v_separation")) * real_t(row_min.size() - 1);
	return total;
}

void GridContainer::set_columns(int32_t columns) {
	// A value below 1 reports an error and leaves _columns as it was.
	ERR_FAIL_COND(columns < 1);
	_columns = columns;
	// A new column count changes both the placement and the minimum size, so it asks for both.
	queue_sort();
	update_minimum_size();
}

int32_t GridContainer::get_columns() const {
	return _columns;
}

bool GridContainer::_set(const StringName &p_name, const Variant &p_value) {
	if (p_name == StringName("columns")) {
		// Routing through set_columns applies the same check to values set by property name.
		set_columns(p_value);
		return true;
	}
	return false;
}

bool GridContainer::_get(const StringName &p_name, Variant &r_ret) const {
	if (p_name == StringName("columns")) {
		r_ret = get_columns();
		return true;
	}
	return false;
}

} // namespace godot

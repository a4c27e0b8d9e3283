/*
 * Implements the item hierarchy, selection, edit state and column layout of a Tree control, with
 * no drawing or scrolling. The tree owns one root TreeItem, and deleting it deletes the whole
 * hierarchy. TreeItems call back into _item_selected and _item_removed, which keeps the tree's
 * selected and edited cells consistent. Selected and edited items are stored as instance IDs and
 * resolved through ObjectDB, so a freed item reads back as null. Row geometry treats every visible
 * row as one text line plus 4 pixels tall. Column widths come from fixed minimum widths plus
 * shares of the remaining width given by expand ratios.
 */
#include <godot_cpp/classes/tree.hpp>

#include <godot_cpp/classes/tree_item.hpp>

#include "scene/text_metrics.h"

namespace godot {

Tree::Tree() {
	set_focus_mode(FOCUS_ALL);
	set_clip_contents(true);
}

Tree::~Tree() {
	// Deleting the root through clear() deletes every item, because items delete their children.
	clear();
}

void Tree::clear() {
	if (_root) {
		// _root is cleared before deletion, so the root's callback into _item_removed, and
		// anything else reached during deletion, already sees an empty tree.
		TreeItem *root = _root;
		_root = nullptr;
		memdelete(root);
	}
	// An ID of 0 stands for no item and a column of -1 for no column.
	_selected_item = 0;
	_selected_column = -1;
	_edited_item = 0;
	_edited_column = -1;
}

TreeItem *Tree::create_item(TreeItem *parent, int32_t index) {
	// -1 means append at the end; anything lower is rejected.
	ERR_FAIL_COND_V(index < -1, nullptr);
	if (parent) {
		ERR_FAIL_COND_V_MSG(parent->get_tree() != this, nullptr, "A different tree owns the given parent");
		return parent->create_child(index);
	}
	// Once a root exists, a null parent means "add under the root", so the tree never gets a
	// second root.
	if (_root) {
		return create_item(_root, index);
	}
	TreeItem *item = memnew(TreeItem);
	item->_set_tree_internal(this);
	_root = item;
	return item;
}

TreeItem *Tree::get_root() const {
	return _root;
}

// Called by items when they are deleted or detached; IDs are compared so a stale selection or edit
// is dropped.
void Tree::_item_removed(TreeItem *p_item) {
	if (p_item == _root) {
		_root = nullptr;
	}
	if (_selected_item == p_item->get_instance_id()) {
		_selected_item = 0;
		_selected_column = -1;
	}
	if (_edited_item == p_item->get_instance_id()) {
		_edited_item = 0;
		_edited_column = -1;
	}
}

void Tree::_item_selected(TreeItem *p_item, int32_t p_column) {
	// In multi-select mode, the other selected cells are left alone; only the most recent cell is
	// recorded and "multi_selected" is emitted.
	if (_select_mode == SELECT_MULTI) {
		_selected_item = p_item->get_instance_id();
		_selected_column = p_column;
		emit_signal("multi_selected", p_item, p_column, true);
		return;
	}
	// Single mode clears every other cell of the previously selected item, but keeps the cell
	// being selected when it is the same item and column.
	TreeItem *previous = get_selected();
	if (previous) {
		for (int32_t c = 0; c < get_columns(); c++) {
			if (previous != p_item || c != p_column) {
				previous->deselect(c);
			}
		}
	}
	// Computed before the fields are overwritten. Selecting the same cell twice gives false, so
	// "cell_selected" still fires but "item_selected" fires only when reselect is allowed.
	bool changed = previous != p_item || _selected_column != p_column;
	_selected_item = p_item->get_instance_id();
	_selected_column = p_column;
	emit_signal("cell_selected");
	if (changed || _allow_reselect) {
		emit_signal("item_selected");
	}
}

void Tree::_activate_selected() {
	if (get_selected()) {
		emit_signal("item_activated");
	}
}

void Tree::set_column_custom_minimum_width(int32_t column, int32_t min_width) {
	ERR_FAIL_INDEX(column, int32_t(_columns.size()));
	_columns[size_t(column)].custom_min_width = min_width;
}

void Tree::set_column_expand(int32_t column, bool expand) {
	ERR_FAIL_INDEX(column, int32_t(_columns.size()));
	_columns[size_t(column)].expand = expand;
}

void Tree::set_column_expand_ratio(int32_t column, int32_t ratio) {
	ERR_FAIL_INDEX(column, int32_t(_columns.size()));
	_columns[size_t(column)].expand_ratio = ratio;
}

void Tree::set_column_clip_content(int32_t column, bool enable) {
	ERR_FAIL_INDEX(column, int32_t(_columns.size()));
	_columns[size_t(column)].clip_content = enable;
}

bool Tree::is_column_expanding(int32_t column) const {
	ERR_FAIL_INDEX_V(column, int32_t(_columns.size()), false);
	return _columns[size_t(column)].expand;
}

bool Tree::is_column_clipping_content(int32_t column) const {
	ERR_FAIL_INDEX_V(column, int32_t(_columns.size()), false);
	return _columns[size_t(column)].clip_content;
}

int32_t Tree::get_column_expand_ratio(int32_t column) const {
	ERR_FAIL_INDEX_V(column, int32_t(_columns.size()), 1);
	return _columns[size_t(column)].expand_ratio;
}

// Expanding columns share whatever is left after the non-expanding minimums. Example: width 300, a
// fixed column of 50, and expanding columns with ratios 1 and 2 give 250 * 1 / 3 = 83 and 250 * 2
// / 3 = 166. Integer division rounds down, and a column never drops below its own minimum.
int32_t Tree::get_column_width(int32_t column) const {
	ERR_FAIL_INDEX_V(column, int32_t(_columns.size()), -1);
	int32_t fixed = 0;
	int32_t ratio_total = 0;
	for (const Column &c : _columns) {
		if (c.expand) {
			ratio_total += c.expand_ratio;
		} else {
			fixed += c.custom_min_width;
		}
	}
	const Column &c = _columns[size_t(column)];
	// With no expand ratios at all, an expanding column falls back to its minimum width and avoids
	// dividing by zero.
	if (!c.expand || ratio_total == 0) {
		return c.custom_min_width;
	}
	// Clamped so that fixed columns wider than the control leave 0 rather than a negative share.
	int32_t available = MAX(int32_t(get_size().x) - fixed, 0);
	return MAX(c.custom_min_width, available * c.expand_ratio / ratio_total);
}

void Tree::set_hide_root(bool enable) {
	_hide_root = enable;
}

bool Tree::is_root_hidden() const {
	return _hide_root;
}

TreeItem *Tree::get_next_selected(TreeItem *from) {
	if (_select_mode != SELECT_MULTI) {
		// In single mode there is at most one selected item: the first call (from null) returns it
		// and any later call ends the iteration.
		return from ? nullptr : get_selected();
	}
	// Multi mode walks the items in pre-order, starting after `from`, and returns the first item
	// that has a selected cell or is the last-selected item.
	TreeItem *item = from ? from->get_next_in_tree() : _root;
	for (; item; item = item->get_next_in_tree()) {
		for (int32_t c = 0; c < get_columns(); c++) {
			if (item->is_selected(c) || item == get_selected()) {
				return item;
			}
		}
	}
	return nullptr;
}

TreeItem *Tree::get_selected() const {
	return Object::cast_to<TreeItem>(ObjectDB::get_instance(_selected_item));
}

void Tree::set_selected(TreeItem *item, int32_t column) {
	// select() may still refuse a cell that is not selectable, and then the selection does not
	// change.
	ERR_FAIL_INDEX(column, get_columns());
	ERR_FAIL_NULL(item);
	item->select(column);
}

int32_t Tree::get_selected_column() const {
	return _selected_column;
}

int32_t Tree::get_pressed_button() const {
	return -1;
}

void Tree::set_select_mode(Tree::SelectMode mode) {
	_select_mode = mode;
}

Tree::SelectMode Tree::get_select_mode() const {
	return _select_mode;
}

void Tree::deselect_all() {
	for (TreeItem *item = _root; item; item = item->get_next_in_tree()) {
		for (int32_t c = 0; c < get_columns(); c++) {
			item->deselect(c);
		}
	}
	_selected_item = 0;
	_selected_column = -1;
}

void Tree::set_columns(int32_t amount) {
	ERR_FAIL_COND(amount < 1);
	_columns.resize(size_t(amount));
	// The selected column is clamped so it stays inside the shrunken column range.
	if (_selected_column >= amount) {
		_selected_column = amount - 1;
	}
}

int32_t Tree::get_columns() const {
	return int32_t(_columns.size());
}

TreeItem *Tree::get_edited() const {
	return Object::cast_to<TreeItem>(ObjectDB::get_instance(_edited_item));
}

int32_t Tree::get_edited_column() const {
	return _edited_column;
}

bool Tree::edit_selected(bool force_edit) {
	TreeItem *selected = get_selected();
	if (!selected || _selected_column < 0) {
		return false;
	}
	// force_edit skips the per-cell editable flag; a selected cell is still required.
	if (!force_edit && !selected->is_editable(_selected_column)) {
		return false;
	}
	_edited_item = _selected_item;
	_edited_column = _selected_column;
	return true;
}

Rect2 Tree::get_custom_popup_rect() const {
	return Rect2();
}

Rect2 Tree::get_item_area_rect(TreeItem *item, int32_t column, int32_t button_index) const {
	ERR_FAIL_NULL_V(item, Rect2());
	real_t row = internal::TextMetrics::line_height() + 4;
	int32_t index = 0;
	// The hidden root is skipped, and visible rows are counted until the item is reached; the
	// third visible row gives index 2 and a y of 2 * row. If the item is never reached, the count
	// runs to the end.
	for (TreeItem *it = _hide_root && _root ? _root->get_next_visible() : _root; it && it != item; it = it->get_next_visible()) {
		index++;
	}
	return Rect2(0, index * row, get_size().x, row);
}

TreeItem *Tree::get_item_at_position(const Vector2 &position) const {
	real_t row = internal::TextMetrics::line_height() + 4;
	// The fractional row is truncated, so y = 2.5 rows gives index 2. A negative y gives an index
	// of 0 or less and hits the first row, and a y past the last row yields null.
	int32_t index = int32_t(position.y / row);
	TreeItem *it = _hide_root && _root ? _root->get_next_visible() : _root;
	for (; it && index > 0; index--) {
		it = it->get_next_visible();
	}
	return it;
}

int32_t Tree::get_column_at_position(const Vector2 &position) const {
	real_t x = 0;
	// Column edges accumulate left to right; an x beyond the last edge gives -1.
	for (int32_t c = 0; c < get_columns(); c++) {
		x += get_column_width(c);
		if (position.x < x) {
			return c;
		}
	}
	return -1;
}

int32_t Tree::get_drop_section_at_position(const Vector2 &position) const {
	return -100;
}

int32_t Tree::get_button_id_at_position(const Vector2 &position) const {
	return -1;
}

void Tree::ensure_cursor_is_visible() {}

void Tree::set_column_titles_visible(bool visible) {
	_column_titles_visible = visible;
}

bool Tree::are_column_titles_visible() const {
	return _column_titles_visible;
}

void Tree::set_column_title(int32_t column, const String &title) {
	ERR_FAIL_INDEX(column, int32_t(_columns.size()));
	_columns[size_t(column)].title = title;
}

String Tree::get_column_title(int32_t column) const {
	ERR_FAIL_INDEX_V(column, int32_t(_columns.size()), String());
	return _columns[size_t(column)].title;
}

void Tree::set_column_title_alignment(int32_t column, HorizontalAlignment title_alignment) {
	ERR_FAIL_INDEX(column, int32_t(_columns.size()));
	_columns[size_t(column)].title_alignment = title_alignment;
}

HorizontalAlignment Tree::get_column_title_alignment(int32_t column) const {
	ERR_FAIL_INDEX_V(column, int32_t(_columns.size()), HORIZONTAL_ALIGNMENT_CENTER);
	return _columns[size_t(column)].title_alignment;
}

Vector2 Tree::get_scroll() const {
	return Vector2();
}

void Tree::scroll_to_item(TreeItem *item, bool center_on_item) {
	ERR_FAIL_NULL(item);
	// Only expands the item's ancestors, so get_next_visible can reach it; no scroll position
	// changes.
	item->uncollapse_tree();
}

void Tree::set_h_scroll_enabled(bool h_scroll) {}

bool Tree::is_h_scroll_enabled() const {
	return true;
}

void Tree::set_v_scroll_enabled(bool h_scroll) {}

bool Tree::is_v_scroll_enabled() const {
	return true;
}

void Tree::set_hide_folding(bool hide) {
	_hide_folding = hide;
}

bool Tree::is_folding_hidden() const {
	return _hide_folding;
}

void Tree::set_enable_recursive_folding(bool enable) {
	_enable_recursive_folding = enable;
}

bool Tree::is_recursive_folding_enabled() const {
	return _enable_recursive_folding;
}

void Tree::set_drop_mode_flags(int32_t flags) {
	_drop_mode_flags = flags;
}

int32_t Tree::get_drop_mode_flags() const {
	return _drop_mode_flags;
}

void Tree::set_allow_rmb_select(bool allow) {
	_allow_rmb_select = allow;
}

bool Tree::get_allow_rmb_select() const {
	return _allow_rmb_select;
}

void Tree::set_allow_reselect(bool allow) {
	_allow_reselect = allow;
}

bool Tree::get_allow_reselect() const {
	return _allow_reselect;
}

void Tree::set_allow_search(bool allow) {
	_allow_search = allow;
}

bool Tree::get_allow_search() const {
	return _allow_search;
}

bool Tree::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	// Property setters by name; returning false leaves unknown names to the base class.
	if (name == "columns") {
		set_columns(p_value);
	} else if (name == "column_titles_visible") {
		set_column_titles_visible(p_value);
	} else if (name == "allow_reselect") {
		set_allow_reselect(p_value);
	} else if (name == "allow_rmb_select") {
		set_allow_rmb_select(p_value);
	} else if (name == "allow_search") {
		set_allow_search(p_value);
	} else if (name == "hide_folding") {
		set_hide_folding(p_value);
	} else if (name == "enable_recursive_folding") {
		set_enable_recursive_folding(p_value);
	} else if (name == "hide_root") {
		set_hide_root(p_value);
	} else if (name == "drop_mode_flags") {
		set_drop_mode_flags(p_value);
	} else if (name == "select_mode") {
		set_select_mode(SelectMode(int64_t(p_value)));
	} else {
		return false;
	}
	return true;
}

bool Tree::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "columns") {
		r_ret = get_columns();
	} else if (name == "column_titles_visible") {
		r_ret = are_column_titles_visible();
	} else if (name == "allow_reselect") {
		r_ret = get_allow_reselect();
	} else if (name == "allow_rmb_select") {
		r_ret = get_allow_rmb_select();
	} else if (name == "allow_search") {
		r_ret = get_allow_search();
	} else if (name == "hide_folding") {
		r_ret = is_folding_hidden();
	} else if (name == "enable_recursive_folding") {
		r_ret = is_recursive_folding_enabled();
	} else if (name == "hide_root") {
		r_ret = is_root_hidden();
	} else if (name == "drop_mode_flags") {
		r_ret = get_drop_mode_flags();
	} else if (name == "select_mode") {
		r_ret = int64_t(get_select_mode());
	} else {
		return false;
	}
	return true;
}

} // namespace godot

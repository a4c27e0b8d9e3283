/*
 * Stores one tree item's per-column cells and its parent and child links, and provides the
 * traversals that Tree uses for selection and row geometry. Cells are created lazily: setters grow
 * _cells up to the column through _cell, while getters use _cell_or_null and return defaults for
 * columns never written. An item owns its children. On NOTIFICATION_PREDELETE it deletes them,
 * detaches itself from its parent and reports to its Tree through _item_removed. _attach and
 * _detach keep _parent and _tree in step across a whole subtree, and select() reports to
 * Tree::_item_selected. Sibling navigation finds an item's position by a linear search of its
 * parent's child vector.
 */
#include <godot_cpp/classes/tree_item.hpp>

#include <godot_cpp/classes/texture2d.hpp>
#include <godot_cpp/classes/tree.hpp>

#include <algorithm>

namespace godot {

TreeItem::TreeItem() {}

TreeItem::~TreeItem() {}

void TreeItem::_notification(int p_what) {
	if (p_what == NOTIFICATION_PREDELETE) {
		// Each child's own predelete detaches it from this vector, so the loop shrinks by one per
		// deletion. Taking the back avoids shifting the remaining elements.
		while (!_children.empty()) {
			memdelete(_children.back());
		}
		// The item leaves its parent before the tree is told, so the tree's callback sees it
		// already detached.
		if (_parent) {
			_parent->_detach(this);
		}
		if (_tree) {
			_tree->_item_removed(this);
		}
		// Cleared so that nothing later in the deletion reports to the tree again.
		_tree = nullptr;
	}
}

TreeItem::Cell &TreeItem::_cell(int32_t p_column) {
	// Grows on demand: set_text(3, ...) on a fresh item creates cells 0 to 3. Callers reject
	// negative columns before reaching this.
	if (p_column >= int32_t(_cells.size())) {
		_cells.resize(size_t(p_column) + 1);
	}
	return _cells[size_t(p_column)];
}

const TreeItem::Cell *TreeItem::_cell_or_null(int32_t p_column) const {
	// Negative or never-written columns give null, which getters turn into defaults.
	return p_column >= 0 && p_column < int32_t(_cells.size()) ? &_cells[size_t(p_column)] : nullptr;
}

void TreeItem::_set_tree(Tree *p_tree) {
	_tree = p_tree;
	// Recursive, so every descendant moves to the same tree.
	for (TreeItem *child : _children) {
		child->_set_tree(p_tree);
	}
}

void TreeItem::_attach(TreeItem *p_child, int32_t p_index) {
	p_child->_parent = this;
	p_child->_set_tree(_tree);
	// -1 or an index past the end appends. With 3 children, 5 appends, and 1 inserts before the
	// former second child.
	if (p_index < 0 || p_index > int32_t(_children.size())) {
		_children.push_back(p_child);
	} else {
		_children.insert(_children.begin() + p_index, p_child);
	}
}

void TreeItem::_detach(TreeItem *p_child) {
	auto it = std::find(_children.begin(), _children.end(), p_child);
	if (it != _children.end()) {
		_children.erase(it);
	}
	// The parent link is cleared even if the child was not in the list.
	p_child->_parent = nullptr;
}

// Only negative columns are rejected; there is no upper bound because cells grow on demand.
#define TREE_ITEM_COLUMN_CHECK(m_column) ERR_FAIL_COND((m_column) < 0)
#define TREE_ITEM_COLUMN_CHECK_V(m_column, m_ret) ERR_FAIL_COND_V((m_column) < 0, m_ret)

void TreeItem::set_cell_mode(int32_t column, TreeItem::TreeCellMode mode) {
	TREE_ITEM_COLUMN_CHECK(column);
	_cell(column).mode = mode;
}

TreeItem::TreeCellMode TreeItem::get_cell_mode(int32_t column) const {
	const Cell *cell = _cell_or_null(column);
	return cell ? cell->mode : CELL_MODE_STRING;
}

void TreeItem::set_edit_multiline(int32_t column, bool multiline) {}

void TreeItem::set_checked(int32_t column, bool checked) {
	TREE_ITEM_COLUMN_CHECK(column);
	_cell(column).checked = checked;
	// Checked and indeterminate exclude each other through these setters; setting either one
	// clears the other.
	_cell(column).indeterminate = false;
}

void TreeItem::set_indeterminate(int32_t column, bool indeterminate) {
	TREE_ITEM_COLUMN_CHECK(column);
	_cell(column).indeterminate = indeterminate;
	if (indeterminate) {
		_cell(column).checked = false;
	}
}

bool TreeItem::is_checked(int32_t column) const {
	const Cell *cell = _cell_or_null(column);
	return cell && cell->checked;
}

bool TreeItem::is_indeterminate(int32_t column) const {
	const Cell *cell = _cell_or_null(column);
	return cell && cell->indeterminate;
}

// Copies this item's checked state onto every descendant, depth first; a child's indeterminate
// flag is cleared as well.
void TreeItem::propagate_check(int32_t column, bool emit_signal) {
	bool checked = is_checked(column);
	for (TreeItem *child : _children) {
		child->set_checked(column, checked);
		child->propagate_check(column, emit_signal);
	}
}

void TreeItem::set_text(int32_t column, const String &text) {
	TREE_ITEM_COLUMN_CHECK(column);
	_cell(column).text = text;
}

String TreeItem::get_text(int32_t column) const {
	const Cell *cell = _cell_or_null(column);
	return cell ? cell->text : String();
}

void TreeItem::set_range(int32_t column, double value) {
	TREE_ITEM_COLUMN_CHECK(column);
	_cell(column).range = value;
}

double TreeItem::get_range(int32_t column) const {
	const Cell *cell = _cell_or_null(column);
	return cell ? cell->range : 0.0;
}

void TreeItem::set_metadata(int32_t column, const Variant &meta) {
	TREE_ITEM_COLUMN_CHECK(column);
	_cell(column).metadata = meta;
}

Variant TreeItem::get_metadata(int32_t column) const {
	const Cell *cell = _cell_or_null(column);
	return cell ? cell->metadata : Variant();
}

void TreeItem::set_tooltip_text(int32_t column, const String &tooltip) {
	TREE_ITEM_COLUMN_CHECK(column);
	_cell(column).tooltip = tooltip;
}

String TreeItem::get_tooltip_text(int32_t column) const {
	const Cell *cell = _cell_or_null(column);
	return cell ? cell->tooltip : String();
}

void TreeItem::set_text_alignment(int32_t column, HorizontalAlignment text_alignment) {
	TREE_ITEM_COLUMN_CHECK(column);
	_cell(column).text_alignment = text_alignment;
}

HorizontalAlignment TreeItem::get_text_alignment(int32_t column) const {
	const Cell *cell = _cell_or_null(column);
	return cell ? cell->text_alignment : HORIZONTAL_ALIGNMENT_LEFT;
}

void TreeItem::set_expand_right(int32_t column, bool enable) {
	TREE_ITEM_COLUMN_CHECK(column);
	_cell(column).expand_right = enable;
}

bool TreeItem::get_expand_right(int32_t column) const {
	const Cell *cell = _cell_or_null(column);
	return cell && cell->expand_right;
}

void TreeItem::set_collapsed(bool enable) {
	// The signal fires only on a real change and only while the item belongs to a tree.
	if (_collapsed == enable) {
		return;
	}
	_collapsed = enable;
	if (_tree) {
		_tree->emit_signal("item_collapsed", this);
	}
}

bool TreeItem::is_collapsed() {
	return _collapsed;
}

void TreeItem::set_collapsed_recursive(bool enable) {
	// Each item in the subtree emits its own "item_collapsed" if its state changed.
	set_collapsed(enable);
	for (TreeItem *child : _children) {
		child->set_collapsed_recursive(enable);
	}
}

bool TreeItem::is_any_collapsed(bool only_visible) {
	// True if this item or any descendant is collapsed.
	if (_collapsed) {
		return true;
	}
	if (only_visible && _collapsed) {
		return false;
	}
	for (TreeItem *child : _children) {
		if (child->is_any_collapsed(only_visible)) {
			return true;
		}
	}
	return false;
}

void TreeItem::set_visible(bool enable) {
	_visible = enable;
}

bool TreeItem::is_visible() {
	return _visible;
}

void TreeItem::uncollapse_tree() {
	// Expands this item and every ancestor up to the top.
	for (TreeItem *item = this; item; item = item->_parent) {
		item->set_collapsed(false);
	}
}

void TreeItem::set_custom_minimum_height(int32_t height) {
	_custom_minimum_height = height;
}

int32_t TreeItem::get_custom_minimum_height() const {
	return _custom_minimum_height;
}

void TreeItem::set_selectable(int32_t column, bool selectable) {
	TREE_ITEM_COLUMN_CHECK(column);
	_cell(column).selectable = selectable;
}

bool TreeItem::is_selectable(int32_t column) const {
	const Cell *cell = _cell_or_null(column);
	// Columns never written count as selectable.
	return cell ? cell->selectable : true;
}

bool TreeItem::is_selected(int32_t column) {
	const Cell *cell = _cell_or_null(column);
	return cell && cell->selected;
}

void TreeItem::select(int32_t column) {
	TREE_ITEM_COLUMN_CHECK(column);
	// Unselectable cells are ignored, and the tree is not notified.
	if (!is_selectable(column)) {
		return;
	}
	// The cell is marked before the tree is told, and Tree::_item_selected keeps this exact cell
	// while it clears the previous selection.
	_cell(column).selected = true;
	if (_tree) {
		_tree->_item_selected(this, column);
	}
}

void TreeItem::deselect(int32_t column) {
	TREE_ITEM_COLUMN_CHECK(column);
	// Does not notify the tree, so the tree's recorded selected item stays unchanged.
	_cell(column).selected = false;
}

void TreeItem::set_editable(int32_t column, bool enabled) {
	TREE_ITEM_COLUMN_CHECK(column);
	_cell(column).editable = enabled;
}

bool TreeItem::is_editable(int32_t column) {
	const Cell *cell = _cell_or_null(column);
	return cell && cell->editable;
}

void TreeItem::set_custom_color(int32_t column, const Color &color) {
	TREE_ITEM_COLUMN_CHECK(column);
	_cell(column).custom_color = color;
	_cell(column).custom_color_set = true;
}

Color TreeItem::get_custom_color(int32_t column) const {
	const Cell *cell = _cell_or_null(column);
	// Columns without a custom color report a default-constructed Color.
	return cell && cell->custom_color_set ? cell->custom_color : Color();
}

void TreeItem::clear_custom_color(int32_t column) {
	TREE_ITEM_COLUMN_CHECK(column);
	_cell(column).custom_color_set = false;
	_cell(column).custom_color = Color();
}

void TreeItem::set_custom_bg_color(int32_t column, const Color &color, bool just_outline) {
	TREE_ITEM_COLUMN_CHECK(column);
	_cell(column).custom_bg_color = color;
	_cell(column).custom_bg_color_set = true;
}

void TreeItem::clear_custom_bg_color(int32_t column) {
	TREE_ITEM_COLUMN_CHECK(column);
	_cell(column).custom_bg_color_set = false;
	_cell(column).custom_bg_color = Color();
}

Color TreeItem::get_custom_bg_color(int32_t column) const {
	const Cell *cell = _cell_or_null(column);
	return cell && cell->custom_bg_color_set ? cell->custom_bg_color : Color();
}

int32_t TreeItem::get_button_count(int32_t column) const {
	const Cell *cell = _cell_or_null(column);
	return cell ? int32_t(cell->buttons.size()) : 0;
}

String TreeItem::get_button_tooltip_text(int32_t column, int32_t button_index) const {
	const Cell *cell = _cell_or_null(column);
	ERR_FAIL_NULL_V(cell, String());
	ERR_FAIL_INDEX_V(button_index, int32_t(cell->buttons.size()), String());
	return cell->buttons[size_t(button_index)].tooltip;
}

int32_t TreeItem::get_button_id(int32_t column, int32_t button_index) const {
	const Cell *cell = _cell_or_null(column);
	ERR_FAIL_NULL_V(cell, -1);
	ERR_FAIL_INDEX_V(button_index, int32_t(cell->buttons.size()), -1);
	return cell->buttons[size_t(button_index)].id;
}

int32_t TreeItem::get_button_by_id(int32_t column, int32_t id) const {
	const Cell *cell = _cell_or_null(column);
	if (!cell) {
		return -1;
	}
	for (size_t i = 0; i < cell->buttons.size(); i++) {
		if (cell->buttons[i].id == id) {
			return int32_t(i);
		}
	}
	return -1;
}

void TreeItem::erase_button(int32_t column, int32_t button_index) {
	TREE_ITEM_COLUMN_CHECK(column);
	Cell &cell = _cell(column);
	ERR_FAIL_INDEX(button_index, int32_t(cell.buttons.size()));
	cell.buttons.erase(cell.buttons.begin() + button_index);
}

void TreeItem::set_button_disabled(int32_t column, int32_t button_index, bool disabled) {
	TREE_ITEM_COLUMN_CHECK(column);
	Cell &cell = _cell(column);
	ERR_FAIL_INDEX(button_index, int32_t(cell.buttons.size()));
	cell.buttons[size_t(button_index)].disabled = disabled;
}

bool TreeItem::is_button_disabled(int32_t column, int32_t button_index) const {
	const Cell *cell = _cell_or_null(column);
	ERR_FAIL_NULL_V(cell, false);
	ERR_FAIL_INDEX_V(button_index, int32_t(cell->buttons.size()), false);
	return cell->buttons[size_t(button_index)].disabled;
}

void TreeItem::_click_button(int32_t p_column, int32_t p_button_index, int32_t p_mouse_button) {
	const Cell *cell = _cell_or_null(p_column);
	ERR_FAIL_NULL(cell);
	ERR_FAIL_INDEX(p_button_index, int32_t(cell->buttons.size()));
	// Disabled buttons emit nothing, and neither does an item outside a tree.
	if (_tree && !cell->buttons[size_t(p_button_index)].disabled) {
		_tree->emit_signal("button_clicked", this, p_column, cell->buttons[size_t(p_button_index)].id, p_mouse_button);
	}
}

void TreeItem::set_disable_folding(bool disable) {
	_disable_folding = disable;
}

bool TreeItem::is_folding_disabled() const {
	return _disable_folding;
}

TreeItem *TreeItem::create_child(int32_t index) {
	TreeItem *item = memnew(TreeItem);
	_attach(item, index);
	return item;
}

void TreeItem::add_child(TreeItem *child) {
	ERR_FAIL_NULL(child);
	// The child must be detached and must not be a tree's root, which the tree holds without a
	// parent.
	ERR_FAIL_COND(child->_parent);
	ERR_FAIL_COND(child->_tree && child->_tree->get_root() == child);
	_attach(child, -1);
}

void TreeItem::remove_child(TreeItem *child) {
	ERR_FAIL_NULL(child);
	ERR_FAIL_COND(child->_parent != this);
	// The child is not deleted; after this it has neither parent nor tree.
	_detach(child);
	if (_tree) {
		// Lets the tree drop a selection or edit that pointed at the removed child.
		_tree->_item_removed(child);
	}
	child->_set_tree(nullptr);
}

Tree *TreeItem::get_tree() const {
	return _tree;
}

TreeItem *TreeItem::get_next() const {
	if (!_parent) {
		return nullptr;
	}
	const std::vector<TreeItem *> &siblings = _parent->_children;
	auto it = std::find(siblings.begin(), siblings.end(), this);
	// Null for the last sibling and for an item missing from its parent's list.
	return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
}

TreeItem *TreeItem::get_prev() {
	if (!_parent) {
		return nullptr;
	}
	const std::vector<TreeItem *> &siblings = _parent->_children;
	auto it = std::find(siblings.begin(), siblings.end(), this);
	return (it == siblings.end() || it == siblings.begin()) ? nullptr : *(it - 1);
}

TreeItem *TreeItem::get_parent() const {
	return _parent;
}

TreeItem *TreeItem::get_first_child() const {
	return _children.empty() ? nullptr : _children.front();
}

// Pre-order traversal. With root R having children A (child A1) and B, stepping from A1 climbs to
// A and returns B. Stepping from B climbs to R, finds no sibling and returns null, or R when
// wrapping.
TreeItem *TreeItem::get_next_in_tree(bool wrap) {
	if (!_children.empty()) {
		return _children.front();
	}
	for (TreeItem *item = this; item; item = item->_parent) {
		TreeItem *next = item->get_next();
		if (next) {
			return next;
		}
	}
	if (!wrap) {
		return nullptr;
	}
	TreeItem *top = this;
	while (top->_parent) {
		top = top->_parent;
	}
	return top;
}

TreeItem *TreeItem::get_prev_in_tree(bool wrap) {
	TreeItem *prev = get_prev();
	if (prev) {
		// The previous sibling's deepest last descendant is the item just before this one in
		// pre-order.
		while (!prev->_children.empty()) {
			prev = prev->_children.back();
		}
		return prev;
	}
	if (_parent) {
		return _parent;
	}
	if (!wrap) {
		return nullptr;
	}
	// Reached only at the top item, so the deepest last descendant is the last item of the whole
	// tree.
	TreeItem *last = this;
	while (!last->_children.empty()) {
		last = last->_children.back();
	}
	return last;
}

TreeItem *TreeItem::get_next_visible(bool wrap) {
	TreeItem *item = this;
	for (;;) {
		TreeItem *next = nullptr;
		// Collapsed items do not descend into their children. Hidden items are stepped over but
		// their children are still visited, unless the item is collapsed.
		if (!item->_collapsed && !item->_children.empty()) {
			next = item->_children.front();
		} else {
			for (TreeItem *up = item; up && !next; up = up->_parent) {
				next = up->get_next();
			}
		}
		if (!next) {
			return nullptr;
		}
		if (next->_visible) {
			return next;
		}
		item = next;
	}
}

TreeItem *TreeItem::get_prev_visible(bool wrap) {
	TreeItem *item = get_prev_in_tree(wrap);
	// Stops if wrapping comes back round to the start item, and then returns null.
	while (item && item != this && !item->_visible) {
		item = item->get_prev_in_tree(wrap);
	}
	return item == this ? nullptr : item;
}

TreeItem *TreeItem::get_child(int32_t index) {
	int32_t count = int32_t(_children.size());
	if (index < 0) {
		// Negative indexes count from the end: -1 is the last child.
		index += count;
	}
	ERR_FAIL_INDEX_V(index, count, nullptr);
	return _children[size_t(index)];
}

int32_t TreeItem::get_child_count() {
	return int32_t(_children.size());
}

TypedArray<TreeItem> TreeItem::get_children() {
	TypedArray<TreeItem> arr;
	for (TreeItem *child : _children) {
		arr.push_back(child);
	}
	return arr;
}

int32_t TreeItem::get_index() {
	if (!_parent) {
		// An item without a parent reports index 0.
		return 0;
	}
	auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
	return int32_t(it - _parent->_children.begin());
}

void TreeItem::move_before(TreeItem *item) {
	ERR_FAIL_NULL(item);
	ERR_FAIL_NULL(item->_parent);
	ERR_FAIL_COND(item == this);
	// Detaching first means the target's index is read after removal. With children [X, A, B],
	// moving X before B sees B at 1 and gives [A, X, B].
	if (_parent) {
		_parent->_detach(this);
	}
	TreeItem *parent = item->_parent;
	parent->_attach(this, item->get_index());
}

void TreeItem::move_after(TreeItem *item) {
	ERR_FAIL_NULL(item);
	ERR_FAIL_NULL(item->_parent);
	ERR_FAIL_COND(item == this);
	if (_parent) {
		_parent->_detach(this);
	}
	TreeItem *parent = item->_parent;
	parent->_attach(this, item->get_index() + 1);
}

void TreeItem::set_icon(int32_t column, const Ref<Texture2D> &texture) {
	ERR_FAIL_COND(column < 0);
	_cell(column).icon = texture;
}

Ref<Texture2D> TreeItem::get_icon(int32_t column) const {
	const Cell *cell = _cell_or_null(column);
	return cell ? Ref<Texture2D>(cell->icon) : Ref<Texture2D>();
}

void TreeItem::add_button(int32_t column, const Ref<Texture2D> &button, int32_t id, bool disabled, const String &tooltip_text) {
	ERR_FAIL_COND(column < 0);
	// Null textures are rejected, so every stored button has a texture.
	ERR_FAIL_COND(button.is_null());
	Cell &cell = _cell(column);
	Cell::Button b;
	b.texture = button;
	// A negative id becomes the current button count; with two buttons already present, the new
	// one gets id 2.
	b.id = id < 0 ? int32_t(cell.buttons.size()) : id;
	b.disabled = disabled;
	b.tooltip = tooltip_text;
	cell.buttons.push_back(b);
}

} // namespace godot

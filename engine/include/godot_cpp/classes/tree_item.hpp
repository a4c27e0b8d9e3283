/*
 * Declares one node of a tree control. Each item has a vector of Cell records, one per column,
 * holding text, mode, check, range, colour, metadata and button state. Raw parent, child and
 * owning-tree pointers link items into a hierarchy. Public setters and getters address cells by
 * column index, and navigation methods return neighbouring items as raw pointers. The
 * underscore-prefixed attach, detach and tree-setting members expose the linking steps to other
 * code.
 */
#ifndef GODOT_TREE_ITEM_HPP
#define GODOT_TREE_ITEM_HPP

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/typed_array.hpp>

#include <vector>

namespace godot {

class Texture2D;
class Tree;

class TreeItem : public Object {
	GDEXTENSION_CLASS(TreeItem, Object)

public:
	enum TreeCellMode {
		CELL_MODE_STRING = 0,
		CELL_MODE_CHECK = 1,
		CELL_MODE_RANGE = 2,
		CELL_MODE_ICON = 3,
		CELL_MODE_CUSTOM = 4,
	};

	// Stand-in internals: one column of an item.
	struct Cell {
		// Each cell starts in CELL_MODE_STRING, selectable, unselected, not editable and
		// unchecked.
		TreeCellMode mode = CELL_MODE_STRING;
		String text;
		String tooltip;
		Variant metadata;
		// Icons are kept as Variant, not Ref<Texture2D>, so Cell needs no complete Texture2D type,
		// which this header only forward-declares.
		Variant icon;
		bool selectable = true;
		bool selected = false;
		bool editable = false;
		bool checked = false;
		bool indeterminate = false;
		bool expand_right = false;
		// Each custom colour has its own set flag because a Color value alone cannot mark itself
		// as unset.
		bool custom_color_set = false;
		Color custom_color;
		bool custom_bg_color_set = false;
		Color custom_bg_color;
		HorizontalAlignment text_alignment = HORIZONTAL_ALIGNMENT_LEFT;
		double range = 0.0;
		struct Button {
			Variant texture;
			// Starts at -1, the same default that add_button passes for id.
			int32_t id = -1;
			bool disabled = false;
			String tooltip;
		};
		std::vector<Button> buttons;
	};

private:
	// One Cell per column, indexed by column number.
	std::vector<Cell> _cells;
	// Raw pointers; TreeItem derives from Object, so nothing reference-counts the children.
	std::vector<TreeItem *> _children;
	TreeItem *_parent = nullptr;
	Tree *_tree = nullptr;
	bool _collapsed = false;
	bool _visible = true;
	bool _disable_folding = false;
	int32_t _custom_minimum_height = 0;

	// Non-const and returning a reference, so callers can change the cell in place.
	Cell &_cell(int32_t p_column);
	// Being const, it cannot add cells, so it returns a pointer that can be null instead of a
	// reference.
	const Cell *_cell_or_null(int32_t p_column) const;
	void _set_tree(Tree *p_tree);

public:
	TreeItem();
	~TreeItem();

	void set_cell_mode(int32_t column, TreeItem::TreeCellMode mode);
	TreeItem::TreeCellMode get_cell_mode(int32_t column) const;
	void set_edit_multiline(int32_t column, bool multiline);
	void set_checked(int32_t column, bool checked);
	void set_indeterminate(int32_t column, bool indeterminate);
	bool is_checked(int32_t column) const;
	bool is_indeterminate(int32_t column) const;
	void propagate_check(int32_t column, bool emit_signal = true);
	void set_text(int32_t column, const String &text);
	String get_text(int32_t column) const;
	void set_icon(int32_t column, const Ref<Texture2D> &texture);
	Ref<Texture2D> get_icon(int32_t column) const;
	void set_range(int32_t column, double value);
	double get_range(int32_t column) const;
	void set_metadata(int32_t column, const Variant &meta);
	Variant get_metadata(int32_t column) const;
	void set_tooltip_text(int32_t column, const String &tooltip);
	String get_tooltip_text(int32_t column) const;
	void set_text_alignment(int32_t column, HorizontalAlignment text_alignment);
	HorizontalAlignment get_text_alignment(int32_t column) const;
	void set_expand_right(int32_t column, bool enable);
	bool get_expand_right(int32_t column) const;
	void set_collapsed(bool enable);
	bool is_collapsed();
	void set_collapsed_recursive(bool enable);
	bool is_any_collapsed(bool only_visible = false);
	void set_visible(bool enable);
	bool is_visible();
	void uncollapse_tree();
	void set_custom_minimum_height(int32_t height);
	int32_t get_custom_minimum_height() const;
	void set_selectable(int32_t column, bool selectable);
	bool is_selectable(int32_t column) const;
	bool is_selected(int32_t column);
	void select(int32_t column);
	void deselect(int32_t column);
	void set_editable(int32_t column, bool enabled);
	bool is_editable(int32_t column);
	void set_custom_color(int32_t column, const Color &color);
	Color get_custom_color(int32_t column) const;
	void clear_custom_color(int32_t column);
	void set_custom_bg_color(int32_t column, const Color &color, bool just_outline = false);
	void clear_custom_bg_color(int32_t column);
	Color get_custom_bg_color(int32_t column) const;
	// Defaults give id -1, matching Button::id, and an enabled button.
	void add_button(int32_t column, const Ref<Texture2D> &button, int32_t id = -1, bool disabled = false, const String &tooltip_text = String());
	int32_t get_button_count(int32_t column) const;
	String get_button_tooltip_text(int32_t column, int32_t button_index) const;
	int32_t get_button_id(int32_t column, int32_t button_index) const;
	int32_t get_button_by_id(int32_t column, int32_t id) const;
	void erase_button(int32_t column, int32_t button_index);
	void set_button_disabled(int32_t column, int32_t button_index, bool disabled);
	bool is_button_disabled(int32_t column, int32_t button_index) const;
	void set_disable_folding(bool disable);
	bool is_folding_disabled() const;
	TreeItem *create_child(int32_t index = -1);
	void add_child(TreeItem *child);
	void remove_child(TreeItem *child);
	Tree *get_tree() const;
	TreeItem *get_next() const;
	TreeItem *get_prev();
	TreeItem *get_parent() const;
	TreeItem *get_first_child() const;
	TreeItem *get_next_in_tree(bool wrap = false);
	TreeItem *get_prev_in_tree(bool wrap = false);
	TreeItem *get_next_visible(bool wrap = false);
	TreeItem *get_prev_visible(bool wrap = false);
	TreeItem *get_child(int32_t index);
	int32_t get_child_count();
	TypedArray<TreeItem> get_children();
	int32_t get_index();
	void move_before(TreeItem *item);
	void move_after(TreeItem *item);

	// Stand-in internals.
	const std::vector<TreeItem *> &_get_children_internal() const { return _children; }
	// Pairs with _detach below; it takes a position index, as create_child does.
	void _attach(TreeItem *p_child, int32_t p_index);
	void _detach(TreeItem *p_child);
	// Forwards to the private _set_tree so code outside the class can set the owning tree.
	void _set_tree_internal(Tree *p_tree) { _set_tree(p_tree); }
	// A click on a cell button, as the user makes it.
	void _click_button(int32_t p_column, int32_t p_button_index, int32_t p_mouse_button = 1);

protected:
	static void _bind_methods() {}
	void _notification(int p_what);
};

} // namespace godot

// Registers TreeCellMode with the Variant binding machinery, so bound methods can take and return
// it.
VARIANT_ENUM_CAST(TreeItem::TreeCellMode);

#endif // GODOT_TREE_ITEM_HPP

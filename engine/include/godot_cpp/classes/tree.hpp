/*
 * Declares the tree control, which holds a raw root TreeItem pointer, a list of per-column layout
 * settings, and the current selection and edit state. It exposes item creation, column
 * configuration, selection, hit-testing by position, scrolling and drop-mode settings. The
 * underscore-prefixed hooks for item removal, selection and activation are public, so code outside
 * the class can reach them.
 */
#ifndef GODOT_TREE_HPP
#define GODOT_TREE_HPP

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>

#include <vector>

namespace godot {

class TreeItem;

class Tree : public Control {
	GDEXTENSION_CLASS(Tree, Control)

public:
	enum SelectMode {
		SELECT_SINGLE = 0,
		SELECT_ROW = 1,
		SELECT_MULTI = 2,
	};

	enum DropModeFlags {
		DROP_MODE_DISABLED = 0,
		DROP_MODE_ON_ITEM = 1,
		DROP_MODE_INBETWEEN = 2,
	};

private:
	// Per-column layout and title settings. By default a column expands with ratio 1, has no
	// minimum width and no clipping, and has a centred title.
	struct Column {
		String title;
		bool expand = true;
		bool clip_content = false;
		int32_t custom_min_width = 0;
		int32_t expand_ratio = 1;
		HorizontalAlignment title_alignment = HORIZONTAL_ALIGNMENT_CENTER;
	};

	TreeItem *_root = nullptr;
	// Starts with one default Column, so a new tree has a single column until set_columns changes
	// the count.
	std::vector<Column> _columns = { Column() };
	SelectMode _select_mode = SELECT_SINGLE;
	// The selected and edited items are held as 64-bit values, not TreeItem pointers. Each is
	// paired with a column field that starts at -1, outside the column indices, which begin at 0.
	uint64_t _selected_item = 0;
	int32_t _selected_column = -1;
	uint64_t _edited_item = 0;
	int32_t _edited_column = -1;
	bool _hide_root = false;
	bool _hide_folding = false;
	bool _column_titles_visible = false;
	bool _allow_reselect = false;
	bool _allow_rmb_select = false;
	bool _allow_search = true;
	bool _enable_recursive_folding = true;
	bool _auto_tooltip = true;
	// Holds DropModeFlags bits: DROP_MODE_ON_ITEM is 1 and DROP_MODE_INBETWEEN is 2, so both
	// together give 3, and 0 is DROP_MODE_DISABLED.
	int32_t _drop_mode_flags = 0;

public:
	Tree();
	~Tree();

	void clear();
	// Returns a raw TreeItem pointer; TreeItem derives from Object, not RefCounted, so no
	// reference count keeps the item alive.
	TreeItem *create_item(TreeItem *parent = nullptr, int32_t index = -1);
	TreeItem *get_root() const;
	void set_column_custom_minimum_width(int32_t column, int32_t min_width);
	void set_column_expand(int32_t column, bool expand);
	void set_column_expand_ratio(int32_t column, int32_t ratio);
	void set_column_clip_content(int32_t column, bool enable);
	bool is_column_expanding(int32_t column) const;
	bool is_column_clipping_content(int32_t column) const;
	int32_t get_column_expand_ratio(int32_t column) const;
	int32_t get_column_width(int32_t column) const;
	void set_hide_root(bool enable);
	bool is_root_hidden() const;
	TreeItem *get_next_selected(TreeItem *from);
	TreeItem *get_selected() const;
	void set_selected(TreeItem *item, int32_t column);
	int32_t get_selected_column() const;
	int32_t get_pressed_button() const;
	void set_select_mode(Tree::SelectMode mode);
	Tree::SelectMode get_select_mode() const;
	void deselect_all();
	void set_columns(int32_t amount);
	int32_t get_columns() const;
	TreeItem *get_edited() const;
	int32_t get_edited_column() const;
	bool edit_selected(bool force_edit = false);
	Rect2 get_custom_popup_rect() const;
	Rect2 get_item_area_rect(TreeItem *item, int32_t column = -1, int32_t button_index = -1) const;
	TreeItem *get_item_at_position(const Vector2 &position) const;
	int32_t get_column_at_position(const Vector2 &position) const;
	int32_t get_drop_section_at_position(const Vector2 &position) const;
	int32_t get_button_id_at_position(const Vector2 &position) const;
	void ensure_cursor_is_visible();
	void set_column_titles_visible(bool visible);
	bool are_column_titles_visible() const;
	void set_column_title(int32_t column, const String &title);
	String get_column_title(int32_t column) const;
	void set_column_title_alignment(int32_t column, HorizontalAlignment title_alignment);
	HorizontalAlignment get_column_title_alignment(int32_t column) const;
	Vector2 get_scroll() const;
	void scroll_to_item(TreeItem *item, bool center_on_item = false);
	void set_h_scroll_enabled(bool h_scroll);
	bool is_h_scroll_enabled() const;
	void set_v_scroll_enabled(bool h_scroll);
	bool is_v_scroll_enabled() const;
	void set_hide_folding(bool hide);
	bool is_folding_hidden() const;
	void set_enable_recursive_folding(bool enable);
	bool is_recursive_folding_enabled() const;
	void set_drop_mode_flags(int32_t flags);
	int32_t get_drop_mode_flags() const;
	void set_allow_rmb_select(bool allow);
	bool get_allow_rmb_select() const;
	void set_allow_reselect(bool allow);
	bool get_allow_reselect() const;
	void set_allow_search(bool allow);
	bool get_allow_search() const;

	// Stand-in internals.
	void _item_removed(TreeItem *p_item);
	void _item_selected(TreeItem *p_item, int32_t p_column);
	// Activation (double click or Enter) of the selected item, as the user makes it.
	void _activate_selected();

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

// The casts sit after the namespace closes and give both enums the type traits needed to pass them
// through bound methods as Variant values.
VARIANT_ENUM_CAST(Tree::SelectMode);
VARIANT_ENUM_CAST(Tree::DropModeFlags);

#endif // GODOT_TREE_HPP

/*
 * Declares TextEdit, a multi-line text Control. It holds its text as a vector of lines, along with
 * one Caret and its selection, String undo and redo stacks, and many feature flags behind setter
 * and getter pairs. _replace_all takes the whole text joined with newlines. The text_changed
 * signal is coalesced through _text_changed_queued and _text_changed_deferred. register_virtuals
 * binds the overridable input and clipboard hooks, and the six enums are cast so that they pass
 * through Variant.
 */
#ifndef GODOT_TEXT_EDIT_HPP
#define GODOT_TEXT_EDIT_HPP

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/vector2i.hpp>

#include <vector>

namespace godot {

class TextEdit : public Control {
	GDEXTENSION_CLASS(TextEdit, Control)

public:
	enum EditAction {
		ACTION_NONE = 0,
		ACTION_TYPING = 1,
		ACTION_BACKSPACE = 2,
		ACTION_DELETE = 3,
	};

	// The values are distinct bits, so flags combine with bitwise OR. For example,
	// SEARCH_MATCH_CASE | SEARCH_BACKWARDS is 1 | 4 = 5, the form that search and set_search_flags
	// take as a uint32_t.
	enum SearchFlags {
		SEARCH_MATCH_CASE = 1,
		SEARCH_WHOLE_WORDS = 2,
		SEARCH_BACKWARDS = 4,
	};

	enum CaretType {
		CARET_TYPE_LINE = 0,
		CARET_TYPE_BLOCK = 1,
	};

	enum SelectionMode {
		SELECTION_MODE_NONE = 0,
		SELECTION_MODE_SHIFT = 1,
		SELECTION_MODE_POINTER = 2,
		SELECTION_MODE_WORD = 3,
		SELECTION_MODE_LINE = 4,
	};

	enum LineWrappingMode {
		LINE_WRAPPING_NONE = 0,
		LINE_WRAPPING_BOUNDARY = 1,
	};

	enum GutterType {
		GUTTER_TYPE_STRING = 0,
		GUTTER_TYPE_ICON = 1,
		GUTTER_TYPE_CUSTOM = 2,
	};

private:
	// One caret's position and its selection. line and column place the caret, selecting marks
	// whether a selection is active, and the from_ and to_ line/column pairs bound that selection.
	struct Caret {
		int32_t line = 0;
		int32_t column = 0;
		bool selecting = false;
		int32_t from_line = 0;
		int32_t from_column = 0;
		int32_t to_line = 0;
		int32_t to_column = 0;
	};

	std::vector<String> _lines = { String() };
	std::vector<Color> _line_backgrounds;
	// Undo and redo history, with each entry a String, the same type _replace_all takes as the
	// whole text.
	std::vector<String> _undo_stack;
	std::vector<String> _redo_stack;
	// Declared as a count rather than a bool, which leaves room for begin_complex_operation and
	// end_complex_operation pairs to nest.
	int _complex_operation = 0;
	// Marks a pending text_changed emission, so that several edits before the deferred flush
	// produce one signal.
	bool _text_changed_queued = false;
	Caret _caret;
	String _placeholder;
	bool _editable = true;
	bool _selecting_enabled = true;
	bool _deselect_on_focus_loss = true;
	bool _drag_and_drop_selection = true;
	bool _context_menu = true;
	bool _shortcut_keys = true;
	bool _virtual_keyboard = true;
	bool _middle_mouse_paste = true;
	bool _overtype = false;
	bool _highlight_current_line = false;
	bool _highlight_all_occurrences = false;
	bool _draw_tabs = false;
	bool _draw_spaces = false;
	bool _scroll_past_end = false;
	bool _smooth_scroll = false;
	bool _fit_content_height = false;
	bool _caret_blink = false;
	bool _multiple_carets = true;
	CaretType _caret_type = CARET_TYPE_LINE;
	LineWrappingMode _wrap_mode = LINE_WRAPPING_NONE;
	int32_t _tab_size = 4;
	// Vertical scroll is a double, matching get_scroll_pos_for_line, while horizontal scroll is a
	// whole int32_t.
	double _v_scroll = 0.0;
	int32_t _h_scroll = 0;
	// Both counters start at 0 and equal; as uint32_t values they wrap back to 0 after 4294967295.
	uint32_t _version = 0;
	uint32_t _saved_version = 0;
	String _search_text;
	// Holds an OR of SearchFlags bits, stored as a uint32_t like the flags argument of search.
	uint32_t _search_flags = 0;
	// Stored as an int32_t, although set_text_direction and get_text_direction work in
	// Control::TextDirection.
	int32_t _text_direction = 0;
	String _language;

	void _record_undo();
	void _clamp_caret();
	void _emit_text_changed();

protected:
	// The whole text, lines joined with "\n".
	void _replace_all(const String &p_text);

public:
	TextEdit();

	bool has_ime_text() const;
	void set_editable(bool enabled);
	bool is_editable() const;
	void set_text_direction(Control::TextDirection direction);
	Control::TextDirection get_text_direction() const;
	void set_language(const String &language);
	String get_language() const;
	void set_tab_size(int32_t size);
	int32_t get_tab_size() const;
	void set_overtype_mode_enabled(bool enabled);
	bool is_overtype_mode_enabled() const;
	void set_context_menu_enabled(bool enabled);
	bool is_context_menu_enabled() const;
	void set_shortcut_keys_enabled(bool enabled);
	bool is_shortcut_keys_enabled() const;
	void set_virtual_keyboard_enabled(bool enabled);
	bool is_virtual_keyboard_enabled() const;
	void set_middle_mouse_paste_enabled(bool enabled);
	bool is_middle_mouse_paste_enabled() const;
	void clear();
	void set_text(const String &text);
	String get_text() const;
	int32_t get_line_count() const;
	void set_placeholder(const String &text);
	String get_placeholder() const;
	void set_line(int32_t line, const String &new_text);
	String get_line(int32_t line) const;
	// wrap_index defaults to -1 here, but to 0 in the caret and scroll calls below.
	int32_t get_line_width(int32_t line, int32_t wrap_index = -1) const;
	int32_t get_line_height() const;
	int32_t get_indent_level(int32_t line) const;
	int32_t get_first_non_whitespace_column(int32_t line) const;
	void swap_lines(int32_t from_line, int32_t to_line);
	void insert_line_at(int32_t line, const String &text);
	// caret_index defaults to -1 on editing and clipboard calls such as this one, backspace, cut,
	// copy and paste. It defaults to 0 on caret position and selection getters and setters.
	void insert_text_at_caret(const String &text, int32_t caret_index = -1);
	void remove_text(int32_t from_line, int32_t from_column, int32_t to_line, int32_t to_column);
	int32_t get_last_unhidden_line() const;
	void backspace(int32_t caret_index = -1);
	void cut(int32_t caret_index = -1);
	void copy(int32_t caret_index = -1);
	void paste(int32_t caret_index = -1);
	void start_action(TextEdit::EditAction action);
	void end_action();
	void begin_complex_operation();
	void end_complex_operation();
	bool has_undo() const;
	bool has_redo() const;
	void undo();
	void redo();
	void clear_undo_history();
	void tag_saved_version();
	uint32_t get_version() const;
	uint32_t get_saved_version() const;
	void set_search_text(const String &search_text);
	void set_search_flags(uint32_t flags);
	// flags takes SearchFlags bits, and the two integers of the result come back packed in a
	// Vector2i; from_colum is the column to start from.
	Vector2i search(const String &text, uint32_t flags, int32_t from_line, int32_t from_colum) const;
	void set_caret_type(TextEdit::CaretType type);
	TextEdit::CaretType get_caret_type() const;
	void set_caret_blink_enabled(bool enable);
	bool is_caret_blink_enabled() const;
	void set_multiple_carets_enabled(bool enabled);
	bool is_multiple_carets_enabled() const;
	int32_t get_caret_count() const;
	void remove_secondary_carets();
	bool is_caret_visible(int32_t caret_index = 0) const;
	// Only line is required. By default the viewport adjusts, the line may be hidden, and
	// wrap_index and caret_index are 0.
	void set_caret_line(int32_t line, bool adjust_viewport = true, bool can_be_hidden = true, int32_t wrap_index = 0, int32_t caret_index = 0);
	int32_t get_caret_line(int32_t caret_index = 0) const;
	void set_caret_column(int32_t column, bool adjust_viewport = true, int32_t caret_index = 0);
	int32_t get_caret_column(int32_t caret_index = 0) const;
	int32_t get_caret_wrap_index(int32_t caret_index = 0) const;
	String get_word_under_caret(int32_t caret_index = -1) const;
	void set_selecting_enabled(bool enable);
	bool is_selecting_enabled() const;
	void set_deselect_on_focus_loss_enabled(bool enable);
	bool is_deselect_on_focus_loss_enabled() const;
	void set_drag_and_drop_selection_enabled(bool enable);
	bool is_drag_and_drop_selection_enabled() const;
	void set_selection_mode(TextEdit::SelectionMode mode, int32_t line = -1, int32_t column = -1, int32_t caret_index = 0);
	TextEdit::SelectionMode get_selection_mode() const;
	void select_all();
	void select_word_under_caret(int32_t caret_index = -1);
	// The selection is given as from and to line/column pairs, the same four values a Caret
	// stores.
	void select(int32_t from_line, int32_t from_column, int32_t to_line, int32_t to_column, int32_t caret_index = 0);
	bool has_selection(int32_t caret_index = -1) const;
	String get_selected_text(int32_t caret_index = -1);
	int32_t get_selection_line(int32_t caret_index = 0) const;
	int32_t get_selection_column(int32_t caret_index = 0) const;
	int32_t get_selection_from_line(int32_t caret_index = 0) const;
	int32_t get_selection_from_column(int32_t caret_index = 0) const;
	int32_t get_selection_to_line(int32_t caret_index = 0) const;
	int32_t get_selection_to_column(int32_t caret_index = 0) const;
	void deselect(int32_t caret_index = -1);
	void delete_selection(int32_t caret_index = -1);
	void set_line_wrapping_mode(TextEdit::LineWrappingMode mode);
	TextEdit::LineWrappingMode get_line_wrapping_mode() const;
	bool is_line_wrapped(int32_t line) const;
	int32_t get_line_wrap_count(int32_t line) const;
	void set_smooth_scroll_enabled(bool enable);
	bool is_smooth_scroll_enabled() const;
	void set_v_scroll(double value);
	double get_v_scroll() const;
	void set_h_scroll(int32_t value);
	int32_t get_h_scroll() const;
	void set_scroll_past_end_of_file_enabled(bool enable);
	bool is_scroll_past_end_of_file_enabled() const;
	void set_fit_content_height_enabled(bool enabled);
	bool is_fit_content_height_enabled() const;
	// Returns a double, the same type set_v_scroll takes, so the result can be passed straight
	// back to scroll to that line.
	double get_scroll_pos_for_line(int32_t line, int32_t wrap_index = 0) const;
	void set_line_as_first_visible(int32_t line, int32_t wrap_index = 0);
	int32_t get_first_visible_line() const;
	void set_line_as_center_visible(int32_t line, int32_t wrap_index = 0);
	void set_line_as_last_visible(int32_t line, int32_t wrap_index = 0);
	int32_t get_last_full_visible_line() const;
	int32_t get_visible_line_count() const;
	void adjust_viewport_to_caret(int32_t caret_index = 0);
	void center_viewport_to_caret(int32_t caret_index = 0);
	void set_highlight_current_line(bool enabled);
	bool is_highlight_current_line_enabled() const;
	void set_highlight_all_occurrences(bool enabled);
	bool is_highlight_all_occurrences_enabled() const;
	void set_draw_tabs(bool enabled);
	bool is_drawing_tabs() const;
	void set_draw_spaces(bool enabled);
	bool is_drawing_spaces() const;
	void set_line_background_color(int32_t line, const Color &color);
	Color get_line_background_color(int32_t line) const;

	// Overridable hooks behind input and clipboard actions; each receives the index of the caret
	// to act on.
	virtual void _handle_unicode_input(int32_t unicode_char, int32_t caret_index);
	virtual void _backspace(int32_t caret_index);
	virtual void _cut(int32_t caret_index);
	virtual void _copy(int32_t caret_index);
	virtual void _paste(int32_t caret_index);
	virtual void _paste_primary_clipboard(int32_t caret_index);

	// Chains to Control::register_virtuals first, then binds each of the six hooks only when T
	// overrides it. A subclass that overrides none of them therefore adds no bindings beyond
	// Control's.
	template <class T, class B>
	static void register_virtuals() {
		Control::register_virtuals<T, B>();
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_handle_unicode_input)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_backspace)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_cut)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_copy)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_paste)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_paste_primary_clipboard)
	}

	// Stand-in internals.
	Vector2 _get_engine_minimum_size() const override;
	// The text_changed signal, once per flush.
	void _text_changed_deferred();

protected:
	static void _bind_methods() {}
	// Generic property hooks, each returning whether it handled the given name.
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

// Registers all six enums with Variant so they can cross bound calls as typed values.
VARIANT_ENUM_CAST(TextEdit::EditAction);
VARIANT_ENUM_CAST(TextEdit::SearchFlags);
VARIANT_ENUM_CAST(TextEdit::CaretType);
VARIANT_ENUM_CAST(TextEdit::SelectionMode);
VARIANT_ENUM_CAST(TextEdit::LineWrappingMode);
VARIANT_ENUM_CAST(TextEdit::GutterType);

#endif // GODOT_TEXT_EDIT_HPP

/*
 * Declares a single-line text input control. It stores its text, placeholder, caret column,
 * selection endpoints and a long list of feature switches, each exposed as a setter and getter
 * pair. The private _set_text_checked takes new text together with a p_emit flag. _type_text and
 * _submit are public entry points, and _set and _get serve properties by name. Both enums are
 * registered as Variant types after the class.
 */
#ifndef GODOT_LINE_EDIT_HPP
#define GODOT_LINE_EDIT_HPP

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>

namespace godot {

class LineEdit : public Control {
	GDEXTENSION_CLASS(LineEdit, Control)

public:
	// Named items run from 0 to 6, then MENU_MAX jumps to 30, so values 7 to 29 have no name here.
	enum MenuItems {
		MENU_CUT = 0,
		MENU_COPY = 1,
		MENU_PASTE = 2,
		MENU_CLEAR = 3,
		MENU_SELECT_ALL = 4,
		MENU_UNDO = 5,
		MENU_REDO = 6,
		MENU_MAX = 30,
	};

	// Keyboard types run from 0 to 7.
	enum VirtualKeyboardType {
		KEYBOARD_TYPE_DEFAULT = 0,
		KEYBOARD_TYPE_MULTILINE = 1,
		KEYBOARD_TYPE_NUMBER = 2,
		KEYBOARD_TYPE_NUMBER_DECIMAL = 3,
		KEYBOARD_TYPE_PHONE = 4,
		KEYBOARD_TYPE_EMAIL_ADDRESS = 5,
		KEYBOARD_TYPE_PASSWORD = 6,
		KEYBOARD_TYPE_URL = 7,
	};

private:
	String _text;
	String _placeholder;
	HorizontalAlignment _alignment = HORIZONTAL_ALIGNMENT_LEFT;
	// The maximum length starts at 0.
	int32_t _max_length = 0;
	// The caret and both selection endpoints are column indices that start at 0, and _selecting
	// starts false.
	int32_t _caret_column = 0;
	int32_t _selection_from = 0;
	int32_t _selection_to = 0;
	bool _selecting = false;
	// Editing is on by default, and secret mode is off.
	bool _editable = true;
	bool _secret = false;
	// Built with String::utf8 because the bullet takes more than one byte in the source, so its
	// bytes must be decoded as UTF-8.
	String _secret_character = String::utf8("•");
	bool _expand_to_text_length = false;
	bool _clear_button = false;
	bool _select_all_on_focus = false;
	bool _flat = false;
	// The context menu, shortcut keys, virtual keyboard, middle-mouse paste, selecting, deselect
	// on focus loss and drag-and-drop selection all start enabled.
	bool _context_menu = true;
	bool _shortcut_keys = true;
	bool _virtual_keyboard = true;
	bool _middle_mouse_paste = true;
	bool _selecting_enabled = true;
	bool _deselect_on_focus_loss = true;
	bool _drag_and_drop_selection = true;
	// Caret blink starts off, as do flat style, the clear button and select-all on focus.
	bool _caret_blink = false;
	// Stored as int32_t, while the accessors use Control::TextDirection.
	int32_t _text_direction = 0;
	String _language;

	// Takes the new text plus a p_emit flag that callers set per call.
	void _set_text_checked(const String &p_text, bool p_emit);

public:
	LineEdit();

	void set_horizontal_alignment(HorizontalAlignment alignment);
	HorizontalAlignment get_horizontal_alignment() const;
	void clear();
	// from defaults to 0 and to defaults to -1.
	void select(int32_t from = 0, int32_t to = -1);
	void select_all();
	void deselect();
	bool has_selection() const;
	String get_selected_text();
	int32_t get_selection_from_column() const;
	int32_t get_selection_to_column() const;
	void set_text(const String &text);
	String get_text() const;
	bool get_draw_control_chars() const;
	void set_draw_control_chars(bool enable);
	void set_text_direction(Control::TextDirection direction);
	Control::TextDirection get_text_direction() const;
	void set_language(const String &language);
	String get_language() const;
	void set_placeholder(const String &text);
	String get_placeholder() const;
	void set_caret_column(int32_t position);
	int32_t get_caret_column() const;
	double get_scroll_offset() const;
	void set_expand_to_text_length_enabled(bool enabled);
	bool is_expand_to_text_length_enabled() const;
	void set_caret_blink_enabled(bool enabled);
	bool is_caret_blink_enabled() const;
	void set_max_length(int32_t chars);
	int32_t get_max_length() const;
	void insert_text_at_caret(const String &text);
	void delete_char_at_caret();
	// Takes a column range from from_column to to_column.
	void delete_text(int32_t from_column, int32_t to_column);
	void set_editable(bool enabled);
	bool is_editable() const;
	void set_secret(bool enabled);
	bool is_secret() const;
	void set_secret_character(const String &character);
	String get_secret_character() const;
	void set_context_menu_enabled(bool enable);
	bool is_context_menu_enabled();
	void set_virtual_keyboard_enabled(bool enable);
	bool is_virtual_keyboard_enabled() const;
	void set_clear_button_enabled(bool enable);
	bool is_clear_button_enabled() const;
	void set_shortcut_keys_enabled(bool enable);
	bool is_shortcut_keys_enabled() const;
	void set_middle_mouse_paste_enabled(bool enable);
	bool is_middle_mouse_paste_enabled() const;
	void set_selecting_enabled(bool enable);
	bool is_selecting_enabled() const;
	void set_deselect_on_focus_loss_enabled(bool enable);
	bool is_deselect_on_focus_loss_enabled() const;
	void set_drag_and_drop_selection_enabled(bool enable);
	bool is_drag_and_drop_selection_enabled() const;
	void set_flat(bool enabled);
	bool is_flat() const;
	void set_select_all_on_focus(bool enabled);
	bool is_select_all_on_focus() const;

	// Stand-in internals: text typed by the user, and Enter.
	void _type_text(const String &p_text);
	void _submit();
	Vector2 _get_engine_minimum_size() const override;

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

VARIANT_ENUM_CAST(LineEdit::MenuItems);
VARIANT_ENUM_CAST(LineEdit::VirtualKeyboardType);

#endif // GODOT_LINE_EDIT_HPP

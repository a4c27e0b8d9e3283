/*
 * Holds the text, caret and selection of a single-line field, keeping the caret within the text
 * length. Every text change goes through _set_text_checked. It trims to max_length, clears the
 * selection, requests a new minimum size and, for edits made as if by typing, emits
 * text_change_rejected and text_changed. set_text and clear change the text silently and then put
 * the caret at column 0. insert_text_at_caret, delete_char_at_caret and delete_text build the new
 * string around the caret and then place the caret again. _set and _get map property names onto
 * the accessors.
 */
#include <godot_cpp/classes/line_edit.hpp>

#include "scene/text_metrics.h"

namespace godot {

// The field accepts focus from both mouse and keyboard and shows an I-beam cursor.
LineEdit::LineEdit() {
	set_focus_mode(FOCUS_ALL);
	set_default_cursor_shape(CURSOR_IBEAM);
}

// Trims the text when _max_length is positive. For example, a maximum of 5 with 'abcdefg' keeps
// 'abcde' and reports 'fg' as rejected. The rejection signal fires even if the trimmed text equals
// the current text, because the equality check comes after it.
void LineEdit::_set_text_checked(const String &p_text, bool p_emit) {
	String text = p_text;
	if (_max_length > 0 && text.length() > _max_length) {
		String rejected = text.substr(_max_length);
		text = text.substr(0, _max_length);
		if (p_emit) {
			emit_signal("text_change_rejected", rejected);
		}
	}
	// An unchanged result returns here, so the selection, caret and text_changed are all left as
	// they were.
	if (text == _text) {
		return;
	}
	_text = text;
	// Clamps the caret so it never points past the new end.
	if (_caret_column > _text.length()) {
		_caret_column = int32_t(_text.length());
	}
	deselect();
	update_minimum_size();
	if (p_emit) {
		emit_signal("text_changed", _text);
	}
}

void LineEdit::set_horizontal_alignment(HorizontalAlignment alignment) {
	_alignment = alignment;
}

HorizontalAlignment LineEdit::get_horizontal_alignment() const {
	return _alignment;
}

// Silent. The caret is reset after the check because text that is already empty returns early.
void LineEdit::clear() {
	_set_text_checked(String(), false);
	_caret_column = 0;
}

// Does nothing while selecting is disabled. Otherwise it clamps instead of failing: a negative or
// too large 'to' means the end, a negative 'from' means 0, and a 'from' past 'to' collapses to an
// empty range. For example, select(4, 2) gives 2..2 with no selection.
void LineEdit::select(int32_t from, int32_t to) {
	if (!_selecting_enabled) {
		return;
	}
	int32_t length = int32_t(_text.length());
	if (to < 0 || to > length) {
		to = length;
	}
	if (from < 0) {
		from = 0;
	}
	if (from > to) {
		from = to;
	}
	_selection_from = from;
	_selection_to = to;
	_selecting = from != to;
}

// A 'to' of -1 is clamped to the text length, so the whole text is selected.
void LineEdit::select_all() {
	select(0, -1);
}

// Both columns go back to 0, so the column getters read 0 whenever nothing is selected.
void LineEdit::deselect() {
	_selection_from = 0;
	_selection_to = 0;
	_selecting = false;
}

bool LineEdit::has_selection() const {
	return _selecting;
}

// The column pair gives start and length for substr. It returns an empty string when nothing is
// selected.
String LineEdit::get_selected_text() {
	return _selecting ? _text.substr(_selection_from, _selection_to - _selection_from) : String();
}

int32_t LineEdit::get_selection_from_column() const {
	return _selection_from;
}

int32_t LineEdit::get_selection_to_column() const {
	return _selection_to;
}

// Emits no signals, and always moves the caret to column 0, even when the text is unchanged.
void LineEdit::set_text(const String &text) {
	_set_text_checked(text, false);
	_caret_column = 0;
}

String LineEdit::get_text() const {
	return _text;
}

bool LineEdit::get_draw_control_chars() const {
	return false;
}

void LineEdit::set_draw_control_chars(bool enable) {}

void LineEdit::set_text_direction(Control::TextDirection direction) {
	_text_direction = direction;
}

Control::TextDirection LineEdit::get_text_direction() const {
	return Control::TextDirection(_text_direction);
}

void LineEdit::set_language(const String &language) {
	_language = language;
}

String LineEdit::get_language() const {
	return _language;
}

void LineEdit::set_placeholder(const String &text) {
	_placeholder = text;
	update_minimum_size();
}

String LineEdit::get_placeholder() const {
	return _placeholder;
}

// Clamps into 0..length. For example, 9 on a 4-character text gives 4, and -3 gives 0.
void LineEdit::set_caret_column(int32_t position) {
	int32_t length = int32_t(_text.length());
	_caret_column = position < 0 ? 0 : (position > length ? length : position);
}

int32_t LineEdit::get_caret_column() const {
	return _caret_column;
}

double LineEdit::get_scroll_offset() const {
	return 0.0;
}

void LineEdit::set_expand_to_text_length_enabled(bool enabled) {
	_expand_to_text_length = enabled;
	update_minimum_size();
}

bool LineEdit::is_expand_to_text_length_enabled() const {
	return _expand_to_text_length;
}

void LineEdit::set_caret_blink_enabled(bool enabled) {
	_caret_blink = enabled;
}

bool LineEdit::is_caret_blink_enabled() const {
	return _caret_blink;
}

// A negative value is rejected. A value of 0 disables the limit. Re-applying the current text
// trims it at once when the limit shrinks, without signals.
void LineEdit::set_max_length(int32_t chars) {
	ERR_FAIL_COND(chars < 0);
	_max_length = chars;
	_set_text_checked(_text, false);
}

int32_t LineEdit::get_max_length() const {
	return _max_length;
}

// The target caret is computed from the inserted length before the text check. set_caret_column
// then clamps it, so if max_length cut the result, the caret stops at the new end. For example,
// caret 2 in 'abcd' with 'xy' inserted gives 'abxycd' and caret 4.
void LineEdit::insert_text_at_caret(const String &text) {
	String before = _text.substr(0, _caret_column);
	String after = _text.substr(_caret_column);
	int32_t caret = _caret_column + int32_t(text.length());
	_set_text_checked(before + text + after, true);
	set_caret_column(caret);
}

// Removes the character after the caret and leaves the caret where it is. At or past the end
// nothing happens. Signals are emitted as for typing.
void LineEdit::delete_char_at_caret() {
	if (_caret_column >= _text.length()) {
		return;
	}
	_set_text_checked(_text.substr(0, _caret_column) + _text.substr(_caret_column + 1), true);
}

void LineEdit::delete_text(int32_t from_column, int32_t to_column) {
	ERR_FAIL_COND(from_column < 0 || from_column > to_column || to_column > _text.length());
	int32_t caret = _caret_column;
	_set_text_checked(_text.substr(0, from_column) + _text.substr(to_column), true);
	if (caret > to_column) {
		caret -= to_column - from_column;
	} else if (caret > from_column) {
		caret = from_column;
	}
	set_caret_column(caret);
}

void LineEdit::set_editable(bool enabled) {
	_editable = enabled;
}

bool LineEdit::is_editable() const {
	return _editable;
}

void LineEdit::set_secret(bool enabled) {
	_secret = enabled;
}

bool LineEdit::is_secret() const {
	return _secret;
}

void LineEdit::set_secret_character(const String &character) {
	_secret_character = character;
}

String LineEdit::get_secret_character() const {
	return _secret_character;
}

void LineEdit::set_context_menu_enabled(bool enable) {
	_context_menu = enable;
}

bool LineEdit::is_context_menu_enabled() {
	return _context_menu;
}

void LineEdit::set_virtual_keyboard_enabled(bool enable) {
	_virtual_keyboard = enable;
}

bool LineEdit::is_virtual_keyboard_enabled() const {
	return _virtual_keyboard;
}

void LineEdit::set_clear_button_enabled(bool enable) {
	_clear_button = enable;
}

bool LineEdit::is_clear_button_enabled() const {
	return _clear_button;
}

void LineEdit::set_shortcut_keys_enabled(bool enable) {
	_shortcut_keys = enable;
}

bool LineEdit::is_shortcut_keys_enabled() const {
	return _shortcut_keys;
}

void LineEdit::set_middle_mouse_paste_enabled(bool enable) {
	_middle_mouse_paste = enable;
}

bool LineEdit::is_middle_mouse_paste_enabled() const {
	return _middle_mouse_paste;
}

// Turning selection off also drops the current selection, because select refuses to change it
// afterwards.
void LineEdit::set_selecting_enabled(bool enable) {
	_selecting_enabled = enable;
	if (!enable) {
		deselect();
	}
}

bool LineEdit::is_selecting_enabled() const {
	return _selecting_enabled;
}

void LineEdit::set_deselect_on_focus_loss_enabled(bool enable) {
	_deselect_on_focus_loss = enable;
}

bool LineEdit::is_deselect_on_focus_loss_enabled() const {
	return _deselect_on_focus_loss;
}

void LineEdit::set_drag_and_drop_selection_enabled(bool enable) {
	_drag_and_drop_selection = enable;
}

bool LineEdit::is_drag_and_drop_selection_enabled() const {
	return _drag_and_drop_selection;
}

void LineEdit::set_flat(bool enabled) {
	_flat = enabled;
}

bool LineEdit::is_flat() const {
	return _flat;
}

void LineEdit::set_select_all_on_focus(bool enabled) {
	_select_all_on_focus = enabled;
}

bool LineEdit::is_select_all_on_focus() const {
	return _select_all_on_focus;
}

// Typed text is ignored when the field is not editable. Otherwise it takes the signalling insert
// path.
void LineEdit::_type_text(const String &p_text) {
	if (!_editable) {
		return;
	}
	insert_text_at_caret(p_text);
}

void LineEdit::_submit() {
	emit_signal("text_submitted", _text);
}

// The height is one line height plus 8. The width is four character advances, or the width of the
// longer of text and placeholder when expand_to_text_length is on, plus 8. For example, an advance
// of 10 gives a base width of 48.
Vector2 LineEdit::_get_engine_minimum_size() const {
	real_t height = internal::TextMetrics::line_height() + 8;
	real_t width = internal::TextMetrics::char_advance() * 4;
	if (_expand_to_text_length) {
		width = MAX(width, internal::TextMetrics::line_width(_text.length() > _placeholder.length() ? _text : _placeholder));
	}
	return Vector2(width + 8, height);
}

// Each name goes through its public setter, so max_length trims and caret_column clamps just as
// through the API. The property names 'placeholder_text' and 'alignment' differ from the accessor
// names.
bool LineEdit::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	if (name == "text") {
		set_text(p_value);
	} else if (name == "placeholder_text") {
		set_placeholder(p_value);
	} else if (name == "alignment") {
		set_horizontal_alignment(HorizontalAlignment(int64_t(p_value)));
	} else if (name == "max_length") {
		set_max_length(p_value);
	} else if (name == "editable") {
		set_editable(p_value);
	} else if (name == "expand_to_text_length") {
		set_expand_to_text_length_enabled(p_value);
	} else if (name == "context_menu_enabled") {
		set_context_menu_enabled(p_value);
	} else if (name == "virtual_keyboard_enabled") {
		set_virtual_keyboard_enabled(p_value);
	} else if (name == "clear_button_enabled") {
		set_clear_button_enabled(p_value);
	} else if (name == "shortcut_keys_enabled") {
		set_shortcut_keys_enabled(p_value);
	} else if (name == "middle_mouse_paste_enabled") {
		set_middle_mouse_paste_enabled(p_value);
	} else if (name == "selecting_enabled") {
		set_selecting_enabled(p_value);
	} else if (name == "deselect_on_focus_loss_enabled") {
		set_deselect_on_focus_loss_enabled(p_value);
	} else if (name == "drag_and_drop_selection_enabled") {
		set_drag_and_drop_selection_enabled(p_value);
	} else if (name == "flat") {
		set_flat(p_value);
	} else if (name == "select_all_on_focus") {
		set_select_all_on_focus(p_value);
	} else if (name == "caret_blink") {
		set_caret_blink_enabled(p_value);
	} else if (name == "caret_column") {
		set_caret_column(p_value);
	} else if (name == "secret") {
		set_secret(p_value);
	} else if (name == "secret_character") {
		set_secret_character(p_value);
	} else if (name == "text_direction") {
		set_text_direction(Control::TextDirection(int64_t(p_value)));
	} else if (name == "language") {
		set_language(p_value);
	} else {
		return false;
	}
	return true;
}

// Answers the same names as _set. Alignment and text direction come back as int64 values.
bool LineEdit::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "text") {
		r_ret = get_text();
	} else if (name == "placeholder_text") {
		r_ret = get_placeholder();
	} else if (name == "alignment") {
		r_ret = int64_t(get_horizontal_alignment());
	} else if (name == "max_length") {
		r_ret = get_max_length();
	} else if (name == "editable") {
		r_ret = is_editable();
	} else if (name == "expand_to_text_length") {
		r_ret = is_expand_to_text_length_enabled();
	} else if (name == "context_menu_enabled") {
		r_ret = _context_menu;
	} else if (name == "virtual_keyboard_enabled") {
		r_ret = is_virtual_keyboard_enabled();
	} else if (name == "clear_button_enabled") {
		r_ret = is_clear_button_enabled();
	} else if (name == "shortcut_keys_enabled") {
		r_ret = is_shortcut_keys_enabled();
	} else if (name == "middle_mouse_paste_enabled") {
		r_ret = is_middle_mouse_paste_enabled();
	} else if (name == "selecting_enabled") {
		r_ret = is_selecting_enabled();
	} else if (name == "deselect_on_focus_loss_enabled") {
		r_ret = is_deselect_on_focus_loss_enabled();
	} else if (name == "drag_and_drop_selection_enabled") {
		r_ret = is_drag_and_drop_selection_enabled();
	} else if (name == "flat") {
		r_ret = is_flat();
	} else if (name == "select_all_on_focus") {
		r_ret = is_select_all_on_focus();
	} else if (name == "caret_blink") {
		r_ret = is_caret_blink_enabled();
	} else if (name == "caret_column") {
		r_ret = get_caret_column();
	} else if (name == "secret") {
		r_ret = is_secret();
	} else if (name == "secret_character") {
		r_ret = get_secret_character();
	} else if (name == "text_direction") {
		r_ret = int64_t(get_text_direction());
	} else if (name == "language") {
		r_ret = get_language();
	} else {
		return false;
	}
	return true;
}

} // namespace godot

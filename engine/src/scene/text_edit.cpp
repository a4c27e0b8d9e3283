/*
 * Holds editable text as a vector of lines with one caret and selection, and builds editing,
 * search, selection and a simple line-indexed viewport on top of it. Edit paths take an undo
 * snapshot through _record_undo, which copies the whole text onto the undo stack. They then change
 * _lines, keep the caret in range through _clamp_caret, and queue a single deferred text_changed
 * signal through _emit_text_changed. begin_complex_operation and end_complex_operation bracket
 * compound edits so they share one snapshot. _lines holds at least one line after _replace_all,
 * which the caret and selection code relies on. _set and _get map named properties onto the
 * setters and getters.
 */
#include <godot_cpp/classes/text_edit.hpp>

#include "scene/text_metrics.h"

#include <algorithm>

namespace godot {

namespace {

// Word characters for whole-word search and word selection are ASCII letters, digits, underscore
// and any code point above 127, so all non-ASCII text counts as word characters.
bool is_word_char(char32_t p_char) {
	return (p_char >= U'a' && p_char <= U'z') || (p_char >= U'A' && p_char <= U'Z') || (p_char >= U'0' && p_char <= U'9') || p_char == U'_' || p_char > 127;
}

} // namespace

TextEdit::TextEdit() {
	set_focus_mode(FOCUS_ALL);
	set_default_cursor_shape(CURSOR_IBEAM);
}

// ---------------------------------------------------------------- bookkeeping

void TextEdit::_record_undo() {
	// Inside a complex operation the counter is 2 or more, so nested edits skip their own snapshot
	// and share the one taken by begin_complex_operation.
	if (_complex_operation > 1) {
		return;
	}
	// Undo holds full-text snapshots rather than diffs. Any new edit discards the redo history.
	_undo_stack.push_back(get_text());
	_redo_stack.clear();
	// _version counts edits so it can be compared with _saved_version. Undo steps it back and redo
	// steps it forward.
	_version++;
}

void TextEdit::_clamp_caret() {
	// Requires at least one line, otherwise last would be -1. The column is clamped against the
	// line the caret ends up on.
	int32_t last = int32_t(_lines.size()) - 1;
	_caret.line = CLAMP(_caret.line, 0, last);
	_caret.column = CLAMP(_caret.column, 0, int32_t(_lines[_caret.line].length()));
}

void TextEdit::_text_changed_deferred() {
	_text_changed_queued = false;
	emit_signal("text_changed");
}

void TextEdit::_emit_text_changed() {
	update_minimum_size();
	// Several edits made before the deferred call runs collapse into one text_changed emission.
	// The flag is cleared again in _text_changed_deferred, which emits the signal. The minimum
	// size is still updated on every edit because the fit-content height depends on the line
	// count.
	if (_text_changed_queued) {
		return;
	}
	_text_changed_queued = true;
	call_deferred("_text_changed_emit");
}

void TextEdit::_replace_all(const String &p_text) {
	PackedStringArray parts = p_text.split("\n");
	_lines.clear();
	for (int64_t i = 0; i < parts.size(); i++) {
		_lines.push_back(parts[i]);
	}
	// Guarantees at least one line even if the split yields none, because _clamp_caret and the
	// caret code index into _lines.
	if (_lines.empty()) {
		_lines.push_back(String());
	}
	// Background colors are stored per line index and would no longer match the new lines after a
	// full replace, so they are dropped.
	_line_backgrounds.clear();
	_clamp_caret();
}

// ---------------------------------------------------------------- text

bool TextEdit::has_ime_text() const {
	return false;
}

void TextEdit::set_editable(bool enabled) {
	_editable = enabled;
}

bool TextEdit::is_editable() const {
	return _editable;
}

void TextEdit::set_text_direction(Control::TextDirection direction) {
	_text_direction = direction;
}

Control::TextDirection TextEdit::get_text_direction() const {
	return Control::TextDirection(_text_direction);
}

void TextEdit::set_language(const String &language) {
	_language = language;
}

String TextEdit::get_language() const {
	return _language;
}

void TextEdit::set_tab_size(int32_t size) {
	// Zero or negative sizes are rejected and the old size is kept. get_indent_level multiplies by
	// this value.
	ERR_FAIL_COND_MSG(size <= 0, "Tab size must be greater than 0.");
	_tab_size = size;
}

int32_t TextEdit::get_tab_size() const {
	return _tab_size;
}

void TextEdit::set_overtype_mode_enabled(bool enabled) {
	_overtype = enabled;
}

bool TextEdit::is_overtype_mode_enabled() const {
	return _overtype;
}

void TextEdit::set_context_menu_enabled(bool enabled) {
	_context_menu = enabled;
}

bool TextEdit::is_context_menu_enabled() const {
	return _context_menu;
}

void TextEdit::set_shortcut_keys_enabled(bool enabled) {
	_shortcut_keys = enabled;
}

bool TextEdit::is_shortcut_keys_enabled() const {
	return _shortcut_keys;
}

void TextEdit::set_virtual_keyboard_enabled(bool enabled) {
	_virtual_keyboard = enabled;
}

bool TextEdit::is_virtual_keyboard_enabled() const {
	return _virtual_keyboard;
}

void TextEdit::set_middle_mouse_paste_enabled(bool enabled) {
	_middle_mouse_paste = enabled;
}

bool TextEdit::is_middle_mouse_paste_enabled() const {
	return _middle_mouse_paste;
}

void TextEdit::clear() {
	// The snapshot is taken before replacing, so undo restores the old text. Unlike set_text, this
	// leaves the scroll position as it is.
	_record_undo();
	_replace_all(String());
	_caret = Caret();
	_emit_text_changed();
	emit_signal("text_set");
}

void TextEdit::set_text(const String &text) {
	_record_undo();
	_replace_all(text);
	_caret = Caret();
	_v_scroll = 0;
	_h_scroll = 0;
	_emit_text_changed();
	emit_signal("text_set");
}

String TextEdit::get_text() const {
	String text;
	for (size_t i = 0; i < _lines.size(); i++) {
		// Lines are joined with a single newline, the inverse of the split in _replace_all. A
		// trailing newline survives the round trip as an empty last line.
		if (i > 0) {
			text += "\n";
		}
		text += _lines[i];
	}
	return text;
}

int32_t TextEdit::get_line_count() const {
	return int32_t(_lines.size());
}

void TextEdit::set_placeholder(const String &text) {
	_placeholder = text;
}

String TextEdit::get_placeholder() const {
	return _placeholder;
}

void TextEdit::set_line(int32_t line, const String &new_text) {
	ERR_FAIL_INDEX(line, int32_t(_lines.size()));
	_record_undo();
	_lines[size_t(line)] = new_text;
	_clamp_caret();
	_emit_text_changed();
	// The signal gets the same line as start and end, since only one line changes.
	emit_signal("lines_edited_from", line, line);
}

String TextEdit::get_line(int32_t line) const {
	ERR_FAIL_INDEX_V(line, int32_t(_lines.size()), String());
	return _lines[size_t(line)];
}

int32_t TextEdit::get_line_width(int32_t line, int32_t wrap_index) const {
	ERR_FAIL_INDEX_V(line, int32_t(_lines.size()), 0);
	return int32_t(internal::TextMetrics::line_width(_lines[size_t(line)]));
}

int32_t TextEdit::get_line_height() const {
	return int32_t(internal::TextMetrics::line_height()) + 4;
}

int32_t TextEdit::get_indent_level(int32_t line) const {
	ERR_FAIL_INDEX_V(line, int32_t(_lines.size()), 0);
	const String &text = _lines[size_t(line)];
	int32_t level = 0;
	for (int64_t i = 0; i < text.length(); i++) {
		// A tab adds the full tab size and a space adds one. For example, with tab size 4, a tab
		// then two spaces before a letter give 6. Counting stops at the first other character.
		if (text[i] == U'\t') {
			level += _tab_size;
		} else if (text[i] == U' ') {
			level++;
		} else {
			break;
		}
	}
	return level;
}

int32_t TextEdit::get_first_non_whitespace_column(int32_t line) const {
	ERR_FAIL_INDEX_V(line, int32_t(_lines.size()), 0);
	const String &text = _lines[size_t(line)];
	for (int64_t i = 0; i < text.length(); i++) {
		if (text[i] != U'\t' && text[i] != U' ') {
			return int32_t(i);
		}
	}
	// An empty or all-whitespace line returns its length, the column after its last character.
	return int32_t(text.length());
}

void TextEdit::swap_lines(int32_t from_line, int32_t to_line) {
	ERR_FAIL_INDEX(from_line, int32_t(_lines.size()));
	ERR_FAIL_INDEX(to_line, int32_t(_lines.size()));
	_record_undo();
	// Only the two line texts swap. The caret keeps its line and column.
	std::swap(_lines[size_t(from_line)], _lines[size_t(to_line)]);
	_emit_text_changed();
}

void TextEdit::insert_line_at(int32_t line, const String &text) {
	ERR_FAIL_INDEX(line, int32_t(_lines.size()));
	_record_undo();
	PackedStringArray parts = text.split("\n");
	for (int64_t i = parts.size() - 1; i >= 0; i--) {
		_lines.insert(_lines.begin() + line, parts[i]);
	}
	// A caret on or below the insertion point moves down by the number of inserted lines, so it
	// stays on the same text.
	if (_caret.line >= line) {
		_caret.line += int32_t(parts.size());
	}
	_clamp_caret();
	_emit_text_changed();
	emit_signal("lines_edited_from", line, line + int32_t(parts.size()));
}

void TextEdit::insert_text_at_caret(const String &text, int32_t caret_index) {
	// The bracket makes the selection delete and the insertion a single undo step. The snapshot is
	// taken here, and the _record_undo calls inside are skipped.
	begin_complex_operation();
	if (has_selection()) {
		delete_selection();
	}
	_record_undo();
	const String &line_text = _lines[size_t(_caret.line)];
	String before = line_text.substr(0, _caret.column);
	String after = line_text.substr(_caret.column);
	PackedStringArray parts = text.split("\n");
	int32_t from_line = _caret.line;
	// Without a newline the text goes into the current line and the caret moves past it. For
	// example, caret column 2 in abcd plus XY gives abXYcd with the caret at 4.
	if (parts.size() <= 1) {
		_lines[size_t(_caret.line)] = before + text + after;
		_caret.column += int32_t(text.length());
	} else {
		// Multi-line text splits the current line. The first piece ends that line, and each later
		// piece becomes a new line below it. The text that followed the caret is appended to the
		// last piece, and the caret lands just before it.
		_lines[size_t(_caret.line)] = before + parts[0];
		for (int64_t i = 1; i < parts.size(); i++) {
			String piece = parts[i];
			if (i == parts.size() - 1) {
				_caret.column = int32_t(piece.length());
				piece += after;
			}
			_lines.insert(_lines.begin() + _caret.line + 1, piece);
			_caret.line++;
		}
	}
	// The operation is closed before the signals fire, so any edit a handler makes records its own
	// undo step.
	end_complex_operation();
	_emit_text_changed();
	emit_signal("lines_edited_from", from_line, _caret.line);
	emit_signal("caret_changed");
}

void TextEdit::remove_text(int32_t from_line, int32_t from_column, int32_t to_line, int32_t to_column) {
	ERR_FAIL_INDEX(from_line, int32_t(_lines.size()));
	ERR_FAIL_INDEX(to_line, int32_t(_lines.size()));
	// From must not come after to. A reversed range fails and changes nothing.
	ERR_FAIL_COND(from_line > to_line || (from_line == to_line && from_column > to_column));
	_record_undo();
	String before = _lines[size_t(from_line)].substr(0, from_column);
	String after = _lines[size_t(to_line)].substr(to_column);
	// Lines after from_line up to and including to_line are removed. from_line then gets the kept
	// head and tail joined.
	_lines.erase(_lines.begin() + from_line + 1, _lines.begin() + to_line + 1);
	_lines[size_t(from_line)] = before + after;
	// A caret after the range moves up by the removed line count, and on to_line its column is
	// rebased onto from_column. For example, removing (1,2)-(3,4) moves a caret at (3,6) to (1,4).
	// A caret inside the range collapses to its start, and one before it stays put.
	if (_caret.line > to_line || (_caret.line == to_line && _caret.column >= to_column)) {
		if (_caret.line == to_line) {
			_caret.column = from_column + (_caret.column - to_column);
		}
		_caret.line -= to_line - from_line;
	} else if (_caret.line > from_line || (_caret.line == from_line && _caret.column > from_column)) {
		_caret.line = from_line;
		_caret.column = from_column;
	}
	_clamp_caret();
	_emit_text_changed();
	emit_signal("lines_edited_from", to_line, from_line);
}

int32_t TextEdit::get_last_unhidden_line() const {
	return int32_t(_lines.size()) - 1;
}

void TextEdit::backspace(int32_t caret_index) {
	// A negative caret index maps to 0, the only caret. cut, copy and paste map their index the
	// same way.
	_backspace(caret_index < 0 ? 0 : caret_index);
}

void TextEdit::_backspace(int32_t caret_index) {
	if (!_editable) {
		return;
	}
	// With a selection, the selection is deleted instead of one character.
	if (has_selection()) {
		delete_selection();
		return;
	}
	if (_caret.column > 0) {
		remove_text(_caret.line, _caret.column - 1, _caret.line, _caret.column);
	} else if (_caret.line > 0) {
		int32_t prev = int32_t(_lines[size_t(_caret.line - 1)].length());
		remove_text(_caret.line - 1, prev, _caret.line, 0);
	}
}

void TextEdit::cut(int32_t caret_index) {
	_cut(caret_index < 0 ? 0 : caret_index);
}

void TextEdit::_cut(int32_t caret_index) {
	if (has_selection()) {
		delete_selection();
	}
}

void TextEdit::copy(int32_t caret_index) {
	_copy(caret_index < 0 ? 0 : caret_index);
}

void TextEdit::_copy(int32_t caret_index) {}

void TextEdit::paste(int32_t caret_index) {
	_paste(caret_index < 0 ? 0 : caret_index);
}

void TextEdit::_paste(int32_t caret_index) {}

void TextEdit::_paste_primary_clipboard(int32_t caret_index) {}

void TextEdit::_handle_unicode_input(int32_t unicode_char, int32_t caret_index) {
	// Typed characters go in only when the editor is editable. insert_text_at_caret itself does
	// not check this flag.
	if (_editable) {
		insert_text_at_caret(String::chr(unicode_char), caret_index);
	}
}

void TextEdit::start_action(TextEdit::EditAction action) {}

void TextEdit::end_action() {}

void TextEdit::begin_complex_operation() {
	// Only the outermost begin takes a snapshot, because _record_undo runs while the counter is
	// still 0.
	if (_complex_operation == 0) {
		_record_undo();
	}
	_complex_operation++;
	// Edits inside the operation share its one undo step.
	if (_complex_operation == 1) {
		// The counter skips 1, so it reads 2 at depth one and depth plus one below that. This
		// keeps _record_undo's above-1 check true for the whole operation.
		_complex_operation = 2;
	}
}

void TextEdit::end_complex_operation() {
	if (_complex_operation > 0) {
		_complex_operation--;
	}
	// Closing the outermost level drops 2 to 1, which is mapped back to 0 so later edits record
	// again.
	if (_complex_operation == 1) {
		_complex_operation = 0;
	}
}

bool TextEdit::has_undo() const {
	return !_undo_stack.empty();
}

bool TextEdit::has_redo() const {
	return !_redo_stack.empty();
}

void TextEdit::undo() {
	if (_undo_stack.empty()) {
		return;
	}
	// The current text goes onto redo before restoring, so redo can return to it. The caret keeps
	// its position, clamped to the restored text.
	_redo_stack.push_back(get_text());
	_replace_all(_undo_stack.back());
	_undo_stack.pop_back();
	_version--;
	_emit_text_changed();
}

void TextEdit::redo() {
	if (_redo_stack.empty()) {
		return;
	}
	_undo_stack.push_back(get_text());
	_replace_all(_redo_stack.back());
	_redo_stack.pop_back();
	_version++;
	_emit_text_changed();
}

void TextEdit::clear_undo_history() {
	_undo_stack.clear();
	_redo_stack.clear();
	// Both counters return to 0, so an untouched editor reads as saved.
	_saved_version = 0;
	_version = 0;
}

void TextEdit::tag_saved_version() {
	_saved_version = _version;
}

uint32_t TextEdit::get_version() const {
	return _version;
}

uint32_t TextEdit::get_saved_version() const {
	return _saved_version;
}

// ---------------------------------------------------------------- search

void TextEdit::set_search_text(const String &search_text) {
	_search_text = search_text;
}

void TextEdit::set_search_flags(uint32_t flags) {
	_search_flags = flags;
}

Vector2i TextEdit::search(const String &text, uint32_t flags, int32_t from_line, int32_t from_colum) const {
	// An empty needle finds nothing and returns (-1, -1). A match is returned as (column, line).
	if (text.is_empty() || _lines.empty()) {
		return Vector2i(-1, -1);
	}
	ERR_FAIL_INDEX_V(from_line, int32_t(_lines.size()), Vector2i(-1, -1));
	bool match_case = flags & SEARCH_MATCH_CASE;
	bool whole_words = flags & SEARCH_WHOLE_WORDS;
	bool backwards = flags & SEARCH_BACKWARDS;
	// Without match case, both the needle and each line are lowercased before comparing.
	String needle = match_case ? text : text.to_lower();
	int32_t count = int32_t(_lines.size());
	// Makes count plus one passes. The start line is visited again at the end over its whole
	// length, so matches before the start column are found last. In a backwards search, matches
	// after the start column are found last.
	for (int32_t step = 0; step <= count; step++) {
		int32_t line = backwards ? ((from_line - step) % count + count) % count : (from_line + step) % count;
		String haystack = match_case ? _lines[size_t(line)] : _lines[size_t(line)].to_lower();
		int64_t pos;
		if (backwards) {
			// On the first line a backward search starts one column before from_colum, so a match
			// starting exactly there is passed over. A start below 0 means no match on that line.
			int64_t start = step == 0 ? from_colum - 1 : haystack.length();
			pos = start < 0 ? -1 : haystack.rfind(needle, start);
		} else {
			int64_t start = step == 0 ? from_colum : 0;
			pos = haystack.find(needle, start);
		}
		// A hit with a word character just before or after it is rejected. The next candidate is
		// then tried, one column further in the search direction.
		while (pos >= 0 && whole_words) {
			bool left_ok = pos == 0 || !is_word_char(haystack[pos - 1]);
			int64_t end = pos + needle.length();
			bool right_ok = end >= haystack.length() || !is_word_char(haystack[end]);
			if (left_ok && right_ok) {
				break;
			}
			pos = backwards ? (pos > 0 ? haystack.rfind(needle, pos - 1) : -1) : haystack.find(needle, pos + 1);
		}
		if (pos >= 0) {
			return Vector2i(int32_t(pos), line);
		}
	}
	return Vector2i(-1, -1);
}

// ---------------------------------------------------------------- carets

void TextEdit::set_caret_type(TextEdit::CaretType type) {
	_caret_type = type;
}

TextEdit::CaretType TextEdit::get_caret_type() const {
	return _caret_type;
}

void TextEdit::set_caret_blink_enabled(bool enable) {
	_caret_blink = enable;
}

bool TextEdit::is_caret_blink_enabled() const {
	return _caret_blink;
}

void TextEdit::set_multiple_carets_enabled(bool enabled) {
	_multiple_carets = enabled;
}

bool TextEdit::is_multiple_carets_enabled() const {
	return _multiple_carets;
}

int32_t TextEdit::get_caret_count() const {
	// There is one caret. Per-caret methods either ignore caret_index or accept only 0.
	return 1;
}

void TextEdit::remove_secondary_carets() {}

bool TextEdit::is_caret_visible(int32_t caret_index) const {
	return true;
}

void TextEdit::set_caret_line(int32_t line, bool adjust_viewport, bool can_be_hidden, int32_t wrap_index, int32_t caret_index) {
	// Only caret index 0 is accepted.
	ERR_FAIL_INDEX(caret_index, 1);
	int32_t previous = _caret.line;
	_caret.line = line;
	_clamp_caret();
	// The signal fires only when the clamped line differs, so a value that clamps back to the same
	// line emits nothing.
	if (previous != _caret.line) {
		emit_signal("caret_changed");
	}
}

int32_t TextEdit::get_caret_line(int32_t caret_index) const {
	ERR_FAIL_INDEX_V(caret_index, 1, 0);
	return _caret.line;
}

void TextEdit::set_caret_column(int32_t column, bool adjust_viewport, int32_t caret_index) {
	ERR_FAIL_INDEX(caret_index, 1);
	int32_t previous = _caret.column;
	_caret.column = column;
	_clamp_caret();
	if (previous != _caret.column) {
		emit_signal("caret_changed");
	}
}

int32_t TextEdit::get_caret_column(int32_t caret_index) const {
	ERR_FAIL_INDEX_V(caret_index, 1, 0);
	return _caret.column;
}

int32_t TextEdit::get_caret_wrap_index(int32_t caret_index) const {
	return 0;
}

String TextEdit::get_word_under_caret(int32_t caret_index) const {
	const String &line = _lines[size_t(_caret.line)];
	int64_t begin = _caret.column;
	int64_t end = _caret.column;
	// Expands both ways from the caret over word characters. A caret between two non-word
	// characters yields an empty string.
	while (begin > 0 && is_word_char(line[begin - 1])) {
		begin--;
	}
	while (end < line.length() && is_word_char(line[end])) {
		end++;
	}
	return line.substr(begin, end - begin);
}

// ---------------------------------------------------------------- selection

void TextEdit::set_selecting_enabled(bool enable) {
	_selecting_enabled = enable;
	// Disabling selection also drops any current selection.
	if (!enable) {
		deselect();
	}
}

bool TextEdit::is_selecting_enabled() const {
	return _selecting_enabled;
}

void TextEdit::set_deselect_on_focus_loss_enabled(bool enable) {
	_deselect_on_focus_loss = enable;
}

bool TextEdit::is_deselect_on_focus_loss_enabled() const {
	return _deselect_on_focus_loss;
}

void TextEdit::set_drag_and_drop_selection_enabled(bool enable) {
	_drag_and_drop_selection = enable;
}

bool TextEdit::is_drag_and_drop_selection_enabled() const {
	return _drag_and_drop_selection;
}

void TextEdit::set_selection_mode(TextEdit::SelectionMode mode, int32_t line, int32_t column, int32_t caret_index) {}

TextEdit::SelectionMode TextEdit::get_selection_mode() const {
	return SELECTION_MODE_NONE;
}

void TextEdit::select_all() {
	if (!_selecting_enabled) {
		return;
	}
	int32_t last = int32_t(_lines.size()) - 1;
	select(0, 0, last, int32_t(_lines[size_t(last)].length()));
}

void TextEdit::select_word_under_caret(int32_t caret_index) {
	const String &line = _lines[size_t(_caret.line)];
	int64_t begin = _caret.column;
	int64_t end = _caret.column;
	while (begin > 0 && is_word_char(line[begin - 1])) {
		begin--;
	}
	while (end < line.length() && is_word_char(line[end])) {
		end++;
	}
	// Nothing is selected when the caret is not touching a word.
	if (begin != end) {
		select(_caret.line, int32_t(begin), _caret.line, int32_t(end));
	}
}

void TextEdit::select(int32_t from_line, int32_t from_column, int32_t to_line, int32_t to_column, int32_t caret_index) {
	if (!_selecting_enabled) {
		return;
	}
	int32_t last = int32_t(_lines.size()) - 1;
	// Positions are clamped to the text, then swapped so from never comes after to, and the caret
	// goes to the end of the range. Equal ends mean no selection, though caret_changed still
	// fires.
	from_line = CLAMP(from_line, 0, last);
	to_line = CLAMP(to_line, 0, last);
	from_column = CLAMP(from_column, 0, int32_t(_lines[size_t(from_line)].length()));
	to_column = CLAMP(to_column, 0, int32_t(_lines[size_t(to_line)].length()));
	if (from_line > to_line || (from_line == to_line && from_column > to_column)) {
		std::swap(from_line, to_line);
		std::swap(from_column, to_column);
	}
	_caret.selecting = !(from_line == to_line && from_column == to_column);
	_caret.from_line = from_line;
	_caret.from_column = from_column;
	_caret.to_line = to_line;
	_caret.to_column = to_column;
	_caret.line = to_line;
	_caret.column = to_column;
	emit_signal("caret_changed");
}

bool TextEdit::has_selection(int32_t caret_index) const {
	return _caret.selecting;
}

String TextEdit::get_selected_text(int32_t caret_index) {
	if (!_caret.selecting) {
		return String();
	}
	if (_caret.from_line == _caret.to_line) {
		return _lines[size_t(_caret.from_line)].substr(_caret.from_column, _caret.to_column - _caret.from_column);
	}
	// A multi-line selection is built from the tail of the first line, the whole middle lines and
	// the head of the last line, joined with newlines.
	String text = _lines[size_t(_caret.from_line)].substr(_caret.from_column);
	for (int32_t i = _caret.from_line + 1; i < _caret.to_line; i++) {
		text += String("\n") + _lines[size_t(i)];
	}
	text += String("\n") + _lines[size_t(_caret.to_line)].substr(0, _caret.to_column);
	return text;
}

int32_t TextEdit::get_selection_line(int32_t caret_index) const {
	return _caret.from_line;
}

int32_t TextEdit::get_selection_column(int32_t caret_index) const {
	return _caret.from_column;
}

int32_t TextEdit::get_selection_from_line(int32_t caret_index) const {
	return _caret.from_line;
}

int32_t TextEdit::get_selection_from_column(int32_t caret_index) const {
	return _caret.from_column;
}

int32_t TextEdit::get_selection_to_line(int32_t caret_index) const {
	return _caret.to_line;
}

int32_t TextEdit::get_selection_to_column(int32_t caret_index) const {
	return _caret.to_column;
}

void TextEdit::deselect(int32_t caret_index) {
	_caret.selecting = false;
}

void TextEdit::delete_selection(int32_t caret_index) {
	if (!_caret.selecting) {
		return;
	}
	Caret c = _caret;
	// The range is copied first because remove_text moves _caret. Afterwards the caret is placed
	// at the range start.
	_caret.selecting = false;
	remove_text(c.from_line, c.from_column, c.to_line, c.to_column);
	_caret.line = c.from_line;
	_caret.column = c.from_column;
	_clamp_caret();
}

// ---------------------------------------------------------------- view

void TextEdit::set_line_wrapping_mode(TextEdit::LineWrappingMode mode) {
	_wrap_mode = mode;
}

TextEdit::LineWrappingMode TextEdit::get_line_wrapping_mode() const {
	return _wrap_mode;
}

bool TextEdit::is_line_wrapped(int32_t line) const {
	return false;
}

int32_t TextEdit::get_line_wrap_count(int32_t line) const {
	return 0;
}

void TextEdit::set_smooth_scroll_enabled(bool enable) {
	_smooth_scroll = enable;
}

bool TextEdit::is_smooth_scroll_enabled() const {
	return _smooth_scroll;
}

void TextEdit::set_v_scroll(double value) {
	// Vertical scroll is a line index clamped to [0, line count - 1].
	_v_scroll = CLAMP(value, 0.0, double(MAX(int32_t(_lines.size()) - 1, 0)));
}

double TextEdit::get_v_scroll() const {
	return _v_scroll;
}

void TextEdit::set_h_scroll(int32_t value) {
	// Negative horizontal scroll is raised to 0, and there is no upper bound.
	_h_scroll = MAX(value, 0);
}

int32_t TextEdit::get_h_scroll() const {
	return _h_scroll;
}

void TextEdit::set_scroll_past_end_of_file_enabled(bool enable) {
	_scroll_past_end = enable;
}

bool TextEdit::is_scroll_past_end_of_file_enabled() const {
	return _scroll_past_end;
}

void TextEdit::set_fit_content_height_enabled(bool enabled) {
	_fit_content_height = enabled;
	update_minimum_size();
}

bool TextEdit::is_fit_content_height_enabled() const {
	return _fit_content_height;
}

double TextEdit::get_scroll_pos_for_line(int32_t line, int32_t wrap_index) const {
	return line;
}

void TextEdit::set_line_as_first_visible(int32_t line, int32_t wrap_index) {
	set_v_scroll(line);
}

int32_t TextEdit::get_first_visible_line() const {
	return int32_t(_v_scroll);
}

void TextEdit::set_line_as_center_visible(int32_t line, int32_t wrap_index) {
	set_v_scroll(line - get_visible_line_count() / 2);
}

void TextEdit::set_line_as_last_visible(int32_t line, int32_t wrap_index) {
	set_v_scroll(line - get_visible_line_count() + 1);
}

int32_t TextEdit::get_last_full_visible_line() const {
	return MIN(get_first_visible_line() + get_visible_line_count() - 1, int32_t(_lines.size()) - 1);
}

int32_t TextEdit::get_visible_line_count() const {
	int32_t height = get_line_height();
	// Counts the whole lines that fit in the height, at least 1. For example, height 100 with line
	// height 20 gives 5.
	return height > 0 ? MAX(int32_t(get_size().y) / height, 1) : 1;
}

void TextEdit::adjust_viewport_to_caret(int32_t caret_index) {
	// Scrolls only when the caret line is above or below the fully visible range. Otherwise the
	// view stays where it is.
	if (_caret.line < get_first_visible_line()) {
		set_line_as_first_visible(_caret.line);
	} else if (_caret.line > get_last_full_visible_line()) {
		set_line_as_last_visible(_caret.line);
	}
}

void TextEdit::center_viewport_to_caret(int32_t caret_index) {
	set_line_as_center_visible(_caret.line);
}

void TextEdit::set_highlight_current_line(bool enabled) {
	_highlight_current_line = enabled;
}

bool TextEdit::is_highlight_current_line_enabled() const {
	return _highlight_current_line;
}

void TextEdit::set_highlight_all_occurrences(bool enabled) {
	_highlight_all_occurrences = enabled;
}

bool TextEdit::is_highlight_all_occurrences_enabled() const {
	return _highlight_all_occurrences;
}

void TextEdit::set_draw_tabs(bool enabled) {
	_draw_tabs = enabled;
}

bool TextEdit::is_drawing_tabs() const {
	return _draw_tabs;
}

void TextEdit::set_draw_spaces(bool enabled) {
	_draw_spaces = enabled;
}

bool TextEdit::is_drawing_spaces() const {
	return _draw_spaces;
}

void TextEdit::set_line_background_color(int32_t line, const Color &color) {
	ERR_FAIL_INDEX(line, int32_t(_lines.size()));
	// The color list grows lazily with transparent entries up to the line count.
	// get_line_background_color returns transparent past its end.
	if (_line_backgrounds.size() < _lines.size()) {
		_line_backgrounds.resize(_lines.size(), Color(0, 0, 0, 0));
	}
	_line_backgrounds[size_t(line)] = color;
}

Color TextEdit::get_line_background_color(int32_t line) const {
	ERR_FAIL_INDEX_V(line, int32_t(_lines.size()), Color());
	return size_t(line) < _line_backgrounds.size() ? _line_backgrounds[size_t(line)] : Color(0, 0, 0, 0);
}

Vector2 TextEdit::_get_engine_minimum_size() const {
	if (_fit_content_height) {
		// With fit content, the minimum height is the line height times the line count. For
		// example, 3 lines of height 20 give 60. The width stays 0.
		return Vector2(0, real_t(get_line_height() * get_line_count()));
	}
	return Vector2();
}

bool TextEdit::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	if (name == "text") {
		// Setting text through the property goes through set_text, so it records an undo step and
		// resets the caret and scroll.
		set_text(p_value);
	} else if (name == "placeholder_text") {
		set_placeholder(p_value);
	} else if (name == "editable") {
		set_editable(p_value);
	} else if (name == "context_menu_enabled") {
		set_context_menu_enabled(p_value);
	} else if (name == "shortcut_keys_enabled") {
		set_shortcut_keys_enabled(p_value);
	} else if (name == "selecting_enabled") {
		set_selecting_enabled(p_value);
	} else if (name == "deselect_on_focus_loss_enabled") {
		set_deselect_on_focus_loss_enabled(p_value);
	} else if (name == "drag_and_drop_selection_enabled") {
		set_drag_and_drop_selection_enabled(p_value);
	} else if (name == "virtual_keyboard_enabled") {
		set_virtual_keyboard_enabled(p_value);
	} else if (name == "middle_mouse_paste_enabled") {
		set_middle_mouse_paste_enabled(p_value);
	} else if (name == "wrap_mode") {
		// Enum properties travel as integers in the Variant and are cast back here. _get converts
		// them to int64 the same way.
		set_line_wrapping_mode(LineWrappingMode(int64_t(p_value)));
	} else if (name == "highlight_all_occurrences") {
		set_highlight_all_occurrences(p_value);
	} else if (name == "highlight_current_line") {
		set_highlight_current_line(p_value);
	} else if (name == "draw_tabs") {
		set_draw_tabs(p_value);
	} else if (name == "draw_spaces") {
		set_draw_spaces(p_value);
	} else if (name == "scroll_smooth") {
		set_smooth_scroll_enabled(p_value);
	} else if (name == "scroll_past_end_of_file") {
		set_scroll_past_end_of_file_enabled(p_value);
	} else if (name == "scroll_vertical") {
		set_v_scroll(p_value);
	} else if (name == "scroll_horizontal") {
		set_h_scroll(p_value);
	} else if (name == "scroll_fit_content_height") {
		set_fit_content_height_enabled(p_value);
	} else if (name == "caret_type") {
		set_caret_type(CaretType(int64_t(p_value)));
	} else if (name == "caret_blink") {
		set_caret_blink_enabled(p_value);
	} else if (name == "caret_multiple") {
		set_multiple_carets_enabled(p_value);
	} else if (name == "text_direction") {
		set_text_direction(Control::TextDirection(int64_t(p_value)));
	} else if (name == "language") {
		set_language(p_value);
	} else {
		return false;
	}
	return true;
}

bool TextEdit::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "text") {
		r_ret = get_text();
	} else if (name == "placeholder_text") {
		r_ret = get_placeholder();
	} else if (name == "editable") {
		r_ret = is_editable();
	} else if (name == "context_menu_enabled") {
		r_ret = is_context_menu_enabled();
	} else if (name == "shortcut_keys_enabled") {
		r_ret = is_shortcut_keys_enabled();
	} else if (name == "selecting_enabled") {
		r_ret = is_selecting_enabled();
	} else if (name == "deselect_on_focus_loss_enabled") {
		r_ret = is_deselect_on_focus_loss_enabled();
	} else if (name == "drag_and_drop_selection_enabled") {
		r_ret = is_drag_and_drop_selection_enabled();
	} else if (name == "virtual_keyboard_enabled") {
		r_ret = is_virtual_keyboard_enabled();
	} else if (name == "middle_mouse_paste_enabled") {
		r_ret = is_middle_mouse_paste_enabled();
	} else if (name == "wrap_mode") {
		r_ret = int64_t(get_line_wrapping_mode());
	} else if (name == "highlight_all_occurrences") {
		r_ret = is_highlight_all_occurrences_enabled();
	} else if (name == "highlight_current_line") {
		r_ret = is_highlight_current_line_enabled();
	} else if (name == "draw_tabs") {
		r_ret = is_drawing_tabs();
	} else if (name == "draw_spaces") {
		r_ret = is_drawing_spaces();
	} else if (name == "scroll_smooth") {
		r_ret = is_smooth_scroll_enabled();
	} else if (name == "scroll_past_end_of_file") {
		r_ret = is_scroll_past_end_of_file_enabled();
	} else if (name == "scroll_vertical") {
		r_ret = get_v_scroll();
	} else if (name == "scroll_horizontal") {
		r_ret = get_h_scroll();
	} else if (name == "scroll_fit_content_height") {
		r_ret = is_fit_content_height_enabled();
	} else if (name == "caret_type") {
		r_ret = int64_t(get_caret_type());
	} else if (name == "caret_blink") {
		r_ret = is_caret_blink_enabled();
	} else if (name == "caret_multiple") {
		r_ret = is_multiple_carets_enabled();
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

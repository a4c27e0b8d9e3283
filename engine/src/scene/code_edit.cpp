/*
 * Adds code-editor state on top of the inherited text editing: indentation settings and commands,
 * per-line breakpoint, bookmark, executing and fold markers, and the text handed to code
 * completion. The line markers live in ordered sets keyed by line number. As a result, a line is
 * marked at most once and every getter lists lines in ascending order. _set/_get expose the
 * settings as named properties.
 */
#include <godot_cpp/classes/code_edit.hpp>

namespace godot {

namespace {

// Copies in the set's ascending order, so the array comes out sorted and free of duplicates.
PackedInt32Array to_packed(const std::set<int32_t> &p_lines) {
	PackedInt32Array arr;
	for (int32_t line : p_lines) {
		arr.push_back(line);
	}
	return arr;
}

} // namespace

CodeEdit::CodeEdit() {
	// Starts the editor left to right regardless of the surrounding layout direction.
	set_layout_direction(LAYOUT_DIRECTION_LTR);
	set_text_direction(TEXT_DIRECTION_LTR);
}

void CodeEdit::set_indent_size(int32_t size) {
	ERR_FAIL_COND_MSG(size <= 0, "Indend size must be greater than 0.");
	_indent_size = size;
	// The tab width follows the indent size, so a tab indent and a space indent look the same
	// width.
	set_tab_size(size);
}

int32_t CodeEdit::get_indent_size() const {
	return _indent_size;
}

void CodeEdit::set_indent_using_spaces(bool use_spaces) {
	_indent_using_spaces = use_spaces;
}

bool CodeEdit::is_indent_using_spaces() const {
	return _indent_using_spaces;
}

void CodeEdit::set_auto_indent_enabled(bool enable) {
	_auto_indent = enable;
}

bool CodeEdit::is_auto_indent_enabled() const {
	return _auto_indent;
}

void CodeEdit::indent_lines() {
	// One indent unit is _indent_size spaces or a single tab.
	String indent = _indent_using_spaces ? String(" ").repeat(_indent_size) : String("\t");
	// Works on the selected lines, or on the caret line alone when nothing is selected.
	int32_t from = has_selection() ? get_selection_from_line() : get_caret_line();
	int32_t to = has_selection() ? get_selection_to_line() : get_caret_line();
	// Grouping the per-line edits as one complex operation lets a single undo revert the whole
	// indent.
	begin_complex_operation();
	for (int32_t line = from; line <= to; line++) {
		set_line(line, indent + get_line(line));
	}
	end_complex_operation();
}

void CodeEdit::unindent_lines() {
	int32_t from = has_selection() ? get_selection_from_line() : get_caret_line();
	int32_t to = has_selection() ? get_selection_to_line() : get_caret_line();
	begin_complex_operation();
	for (int32_t line = from; line <= to; line++) {
		String text = get_line(line);
		// A leading tab counts as one full level and is removed alone. Otherwise up to
		// _indent_size leading spaces are removed; with indent 4, six spaces before x become two.
		// A line with no leading whitespace is left as is.
		if (text.begins_with("\t")) {
			set_line(line, text.substr(1));
		} else {
			int32_t spaces = 0;
			while (spaces < _indent_size && spaces < text.length() && text[spaces] == U' ') {
				spaces++;
			}
			set_line(line, text.substr(spaces));
		}
	}
	end_complex_operation();
}

void CodeEdit::set_auto_brace_completion_enabled(bool enable) {
	_auto_brace_completion = enable;
}

bool CodeEdit::is_auto_brace_completion_enabled() const {
	return _auto_brace_completion;
}

void CodeEdit::set_highlight_matching_braces_enabled(bool enable) {
	_highlight_matching_braces = enable;
}

bool CodeEdit::is_highlight_matching_braces_enabled() const {
	return _highlight_matching_braces;
}

void CodeEdit::set_draw_bookmarks_gutter(bool enable) {
	_draw_bookmarks = enable;
}

bool CodeEdit::is_drawing_bookmarks_gutter() const {
	return _draw_bookmarks;
}

void CodeEdit::set_draw_breakpoints_gutter(bool enable) {
	_draw_breakpoints = enable;
}

bool CodeEdit::is_drawing_breakpoints_gutter() const {
	return _draw_breakpoints;
}

void CodeEdit::set_draw_executing_lines_gutter(bool enable) {
	_draw_executing_lines = enable;
}

bool CodeEdit::is_drawing_executing_lines_gutter() const {
	return _draw_executing_lines;
}

void CodeEdit::set_line_as_breakpoint(int32_t line, bool breakpointed) {
	ERR_FAIL_INDEX(line, get_line_count());
	// The previous state decides whether anything changed, so breakpoint_toggled fires only on a
	// real change and never for setting an already-set line again or clearing an unset one.
	bool had = _breakpoints.count(line) > 0;
	if (breakpointed) {
		_breakpoints.insert(line);
	} else {
		_breakpoints.erase(line);
	}
	if (had != breakpointed) {
		emit_signal("breakpoint_toggled", line);
	}
}

bool CodeEdit::is_line_breakpointed(int32_t line) const {
	return _breakpoints.count(line) > 0;
}

void CodeEdit::clear_breakpointed_lines() {
	// Iterates over a copy because each call erases from _breakpoints; going through the setter
	// emits breakpoint_toggled once per cleared line.
	std::set<int32_t> lines = _breakpoints;
	for (int32_t line : lines) {
		set_line_as_breakpoint(line, false);
	}
}

PackedInt32Array CodeEdit::get_breakpointed_lines() const {
	return to_packed(_breakpoints);
}

void CodeEdit::set_line_as_bookmarked(int32_t line, bool bookmarked) {
	// Out-of-range lines are rejected, and unlike breakpoints, bookmark changes emit no signal.
	ERR_FAIL_INDEX(line, get_line_count());
	if (bookmarked) {
		_bookmarks.insert(line);
	} else {
		_bookmarks.erase(line);
	}
}

bool CodeEdit::is_line_bookmarked(int32_t line) const {
	return _bookmarks.count(line) > 0;
}

void CodeEdit::clear_bookmarked_lines() {
	_bookmarks.clear();
}

PackedInt32Array CodeEdit::get_bookmarked_lines() const {
	return to_packed(_bookmarks);
}

void CodeEdit::set_line_as_executing(int32_t line, bool executing) {
	ERR_FAIL_INDEX(line, get_line_count());
	if (executing) {
		_executing.insert(line);
	} else {
		_executing.erase(line);
	}
}

bool CodeEdit::is_line_executing(int32_t line) const {
	return _executing.count(line) > 0;
}

void CodeEdit::clear_executing_lines() {
	_executing.clear();
}

PackedInt32Array CodeEdit::get_executing_lines() const {
	return to_packed(_executing);
}

void CodeEdit::set_draw_line_numbers(bool enable) {
	_draw_line_numbers = enable;
}

bool CodeEdit::is_draw_line_numbers_enabled() const {
	return _draw_line_numbers;
}

void CodeEdit::set_line_numbers_zero_padded(bool enable) {
	_line_numbers_zero_padded = enable;
}

bool CodeEdit::is_line_numbers_zero_padded() const {
	return _line_numbers_zero_padded;
}

void CodeEdit::set_line_folding_enabled(bool enabled) {
	_line_folding = enabled;
	if (!enabled) {
		// Turning folding off drops every fold, so turning it back on starts with all lines
		// unfolded.
		_folded.clear();
	}
}

bool CodeEdit::is_line_folding_enabled() const {
	return _line_folding;
}

bool CodeEdit::can_fold_line(int32_t line) const {
	// The last line can never fold, because it has no next line to hide.
	if (!_line_folding || line < 0 || line + 1 >= get_line_count()) {
		return false;
	}
	// A line folds when the next line is more indented and not blank, such as a line at indent
	// level 0 followed by one at level 1.
	return get_indent_level(line + 1) > get_indent_level(line) && !get_line(line + 1).strip_edges().is_empty();
}

void CodeEdit::fold_line(int32_t line) {
	if (can_fold_line(line)) {
		_folded.insert(line);
	}
}

void CodeEdit::unfold_line(int32_t line) {
	// Unfolding needs no check, because an unfolded line is simply absent from the set.
	_folded.erase(line);
}

void CodeEdit::fold_all_lines() {
	// Each line is tried in turn, and fold_line skips the ones that cannot fold.
	for (int32_t line = 0; line < get_line_count(); line++) {
		fold_line(line);
	}
}

void CodeEdit::unfold_all_lines() {
	_folded.clear();
}

void CodeEdit::toggle_foldable_line(int32_t line) {
	// Folding goes through fold_line, so toggling a line that cannot fold leaves it unfolded.
	if (is_line_folded(line)) {
		unfold_line(line);
	} else {
		fold_line(line);
	}
}

bool CodeEdit::is_line_folded(int32_t line) const {
	return _folded.count(line) > 0;
}

TypedArray<int> CodeEdit::get_folded_lines() const {
	TypedArray<int> lines;
	for (int32_t line : _folded) {
		lines.push_back(line);
	}
	return lines;
}

void CodeEdit::set_code_completion_enabled(bool enable) {
	_code_completion = enable;
}

bool CodeEdit::is_code_completion_enabled() const {
	return _code_completion;
}

String CodeEdit::get_text_for_code_completion() const {
	String text;
	for (int32_t line = 0; line < get_line_count(); line++) {
		String content = get_line(line);
		if (line == get_caret_line()) {
			content = content.substr(0, get_caret_column()) + String::chr(0xFFFF) + content.substr(get_caret_column());
		}
		// Lines are joined with "\n", with no trailing newline.
		text += (line > 0 ? String("\n") : String()) + content;
	}
	return text;
}

void CodeEdit::request_code_completion(bool force) {
	// When completion is disabled, the request is ignored and nothing is emitted.
	if (_code_completion) {
		emit_signal("code_completion_requested");
	}
}

void CodeEdit::cancel_code_completion() {}

String CodeEdit::get_text_for_symbol_lookup() {
	return get_text_for_code_completion();
}

void CodeEdit::set_symbol_lookup_word_as_valid(bool valid) {}

void CodeEdit::set_symbol_lookup_on_click_enabled(bool enable) {
	_symbol_lookup_on_click = enable;
}

bool CodeEdit::is_symbol_lookup_on_click_enabled() const {
	return _symbol_lookup_on_click;
}

void CodeEdit::duplicate_lines() {
	int32_t line = get_caret_line();
	// A copy of the caret line's text is inserted at the caret line's index; only that one line is
	// copied, whether or not there is a selection.
	insert_line_at(line, get_line(line));
}

bool CodeEdit::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	if (name == "indent_size") {
		set_indent_size(p_value);
	} else if (name == "indent_use_spaces") {
		set_indent_using_spaces(p_value);
	} else if (name == "indent_automatic") {
		set_auto_indent_enabled(p_value);
	} else if (name == "auto_brace_completion_enabled") {
		set_auto_brace_completion_enabled(p_value);
	} else if (name == "auto_brace_completion_highlight_matching") {
		set_highlight_matching_braces_enabled(p_value);
	} else if (name == "gutters_draw_line_numbers") {
		set_draw_line_numbers(p_value);
	} else if (name == "gutters_zero_pad_line_numbers") {
		set_line_numbers_zero_padded(p_value);
	} else if (name == "gutters_draw_bookmarks") {
		set_draw_bookmarks_gutter(p_value);
	} else if (name == "gutters_draw_breakpoints_gutter") {
		set_draw_breakpoints_gutter(p_value);
	} else if (name == "gutters_draw_executing_lines") {
		set_draw_executing_lines_gutter(p_value);
	} else if (name == "line_folding") {
		set_line_folding_enabled(p_value);
	} else if (name == "code_completion_enabled") {
		set_code_completion_enabled(p_value);
	} else if (name == "symbol_lookup_on_click") {
		set_symbol_lookup_on_click_enabled(p_value);
	} else {
		return false;
	}
	return true;
}

bool CodeEdit::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "indent_size") {
		r_ret = get_indent_size();
	} else if (name == "indent_use_spaces") {
		r_ret = is_indent_using_spaces();
	} else if (name == "indent_automatic") {
		r_ret = is_auto_indent_enabled();
	} else if (name == "auto_brace_completion_enabled") {
		r_ret = is_auto_brace_completion_enabled();
	} else if (name == "auto_brace_completion_highlight_matching") {
		r_ret = is_highlight_matching_braces_enabled();
	} else if (name == "gutters_draw_line_numbers") {
		r_ret = is_draw_line_numbers_enabled();
	} else if (name == "gutters_zero_pad_line_numbers") {
		r_ret = is_line_numbers_zero_padded();
	} else if (name == "gutters_draw_bookmarks") {
		r_ret = is_drawing_bookmarks_gutter();
	} else if (name == "gutters_draw_breakpoints_gutter") {
		r_ret = is_drawing_breakpoints_gutter();
	} else if (name == "gutters_draw_executing_lines") {
		r_ret = is_drawing_executing_lines_gutter();
	} else if (name == "line_folding") {
		r_ret = is_line_folding_enabled();
	} else if (name == "code_completion_enabled") {
		r_ret = is_code_completion_enabled();
	} else if (name == "symbol_lookup_on_click") {
		r_ret = is_symbol_lookup_on_click_enabled();
	} else {
		return false;
	}
	return true;
}

} // namespace godot

/*
 * Stores a text label's settings and derives simple layout answers from the raw text. The line
 * count comes from newline characters, the character count leaves newlines out, and the minimum
 * size comes from the text metrics helper. Visible characters and visible ratio are kept in step:
 * each setter recomputes the other from the current character total. Setters that affect size call
 * update_minimum_size. _set and _get route property names to the same accessors and return false
 * for names they don't handle.
 */
#include <godot_cpp/classes/label.hpp>

#include "scene/text_metrics.h"

namespace godot {

// By default a label lets mouse events pass and centres vertically when shrunk.
Label::Label() {
	set_mouse_filter(MOUSE_FILTER_IGNORE);
	set_v_size_flags(SIZE_SHRINK_CENTER);
}

void Label::set_horizontal_alignment(HorizontalAlignment alignment) {
	// Only the values 0..3 are accepted. Anything else logs an error and keeps the current
	// alignment.
	ERR_FAIL_INDEX(int(alignment), 4);
	_horizontal_alignment = alignment;
}

HorizontalAlignment Label::get_horizontal_alignment() const {
	return _horizontal_alignment;
}

void Label::set_vertical_alignment(VerticalAlignment alignment) {
	ERR_FAIL_INDEX(int(alignment), 4);
	_vertical_alignment = alignment;
}

VerticalAlignment Label::get_vertical_alignment() const {
	return _vertical_alignment;
}

// Setting the same text returns early, so no minimum-size update is triggered.
void Label::set_text(const String &text) {
	if (_text == text) {
		return;
	}
	_text = text;
	update_minimum_size();
}

String Label::get_text() const {
	return _text;
}

void Label::set_text_direction(Control::TextDirection direction) {
	_text_direction = direction;
}

Control::TextDirection Label::get_text_direction() const {
	return Control::TextDirection(_text_direction);
}

void Label::set_language(const String &language) {
	_language = language;
}

String Label::get_language() const {
	return _language;
}

void Label::set_clip_text(bool enable) {
	_clip_text = enable;
	update_minimum_size();
}

bool Label::is_clipping_text() const {
	return _clip_text;
}

void Label::set_tab_stops(const PackedFloat32Array &tab_stops) {
	_tab_stops = tab_stops;
}

PackedFloat32Array Label::get_tab_stops() const {
	return _tab_stops;
}

void Label::set_uppercase(bool enable) {
	_uppercase = enable;
	update_minimum_size();
}

bool Label::is_uppercase() const {
	return _uppercase;
}

// Every line reports the same height from the metrics helper. The line argument is not used.
int32_t Label::get_line_height(int32_t line) const {
	return int32_t(internal::TextMetrics::line_height());
}

// Counts newlines plus one. So empty text is one line, and 'a\nb\n' is three.
int32_t Label::get_line_count() const {
	int32_t count = 1;
	for (int64_t i = 0; i < _text.length(); i++) {
		if (_text[i] == U'\n') {
			count++;
		}
	}
	return count;
}

// Skipped lines come off the count, then max_lines_visible caps the rest when it is non-negative.
// For example, 5 lines with 2 skipped and a maximum of 2 gives 2. One line with 3 skipped gives
// -2, which is clamped to 0.
int32_t Label::get_visible_line_count() const {
	int32_t count = get_line_count() - _lines_skipped;
	if (_max_lines_visible >= 0 && count > _max_lines_visible) {
		count = _max_lines_visible;
	}
	return count < 0 ? 0 : count;
}

// Newlines are not counted, so 'ab\ncd' has 4 characters.
int32_t Label::get_total_character_count() const {
	int32_t count = 0;
	for (int64_t i = 0; i < _text.length(); i++) {
		if (_text[i] != U'\n') {
			count++;
		}
	}
	return count;
}

// Derives the ratio from the count. For example, 3 of 12 characters gives 0.25. A negative amount,
// or text with no characters, gives 1.0.
void Label::set_visible_characters(int32_t amount) {
	_visible_characters = amount;
	int32_t total = get_total_character_count();
	_visible_ratio = (amount < 0 || total == 0) ? 1.0 : double(amount) / total;
}

int32_t Label::get_visible_characters() const {
	return _visible_characters;
}

// Derives the count by truncation. For example, a ratio of 0.5 on 7 characters gives 3. Any ratio
// of 1.0 or more stores -1, the same value that set_visible_characters treats as 'all'.
void Label::set_visible_ratio(double ratio) {
	_visible_ratio = ratio;
	_visible_characters = ratio >= 1.0 ? -1 : int32_t(get_total_character_count() * ratio);
}

double Label::get_visible_ratio() const {
	return _visible_ratio;
}

// A negative value is rejected and the previous value is kept.
void Label::set_lines_skipped(int32_t lines_skipped) {
	ERR_FAIL_COND(lines_skipped < 0);
	_lines_skipped = lines_skipped;
}

int32_t Label::get_lines_skipped() const {
	return _lines_skipped;
}

void Label::set_max_lines_visible(int32_t lines_visible) {
	_max_lines_visible = lines_visible;
}

int32_t Label::get_max_lines_visible() const {
	return _max_lines_visible;
}

Vector2 Label::_get_engine_minimum_size() const {
	Vector2 size = internal::TextMetrics::text_size(_text);
	// When clipping, autowrap or overrun is active, the text may be narrower than its natural
	// width, so only the height constrains the minimum.
	if (_clip_text || _autowrap_mode != 0 || _overrun_behavior != 0) {
		size.x = 0;
	}
	// A label is never narrower than one pixel.
	size.x = MAX(size.x, real_t(1));
	return size;
}

// autowrap_mode and text_overrun_behavior have no setters here, so they are written directly and
// the minimum size is updated by hand.
bool Label::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	if (name == "text") {
		set_text(p_value);
	} else if (name == "horizontal_alignment") {
		set_horizontal_alignment(HorizontalAlignment(int64_t(p_value)));
	} else if (name == "vertical_alignment") {
		set_vertical_alignment(VerticalAlignment(int64_t(p_value)));
	} else if (name == "autowrap_mode") {
		_autowrap_mode = p_value;
		update_minimum_size();
	} else if (name == "text_overrun_behavior") {
		_overrun_behavior = p_value;
		update_minimum_size();
	} else if (name == "clip_text") {
		set_clip_text(p_value);
	} else if (name == "uppercase") {
		set_uppercase(p_value);
	} else if (name == "tab_stops") {
		set_tab_stops(p_value);
	} else if (name == "lines_skipped") {
		set_lines_skipped(p_value);
	} else if (name == "max_lines_visible") {
		set_max_lines_visible(p_value);
	} else if (name == "visible_characters") {
		set_visible_characters(p_value);
	} else if (name == "visible_ratio") {
		set_visible_ratio(p_value);
	} else if (name == "text_direction") {
		set_text_direction(Control::TextDirection(int64_t(p_value)));
	} else if (name == "language") {
		set_language(p_value);
	} else {
		return false;
	}
	return true;
}

// Answers the same names as _set. Alignments and text direction come back as int64 values.
bool Label::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "text") {
		r_ret = get_text();
	} else if (name == "horizontal_alignment") {
		r_ret = int64_t(get_horizontal_alignment());
	} else if (name == "vertical_alignment") {
		r_ret = int64_t(get_vertical_alignment());
	} else if (name == "autowrap_mode") {
		r_ret = _autowrap_mode;
	} else if (name == "text_overrun_behavior") {
		r_ret = _overrun_behavior;
	} else if (name == "clip_text") {
		r_ret = is_clipping_text();
	} else if (name == "uppercase") {
		r_ret = is_uppercase();
	} else if (name == "tab_stops") {
		r_ret = get_tab_stops();
	} else if (name == "lines_skipped") {
		r_ret = get_lines_skipped();
	} else if (name == "max_lines_visible") {
		r_ret = get_max_lines_visible();
	} else if (name == "visible_characters") {
		r_ret = get_visible_characters();
	} else if (name == "visible_ratio") {
		r_ret = get_visible_ratio();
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

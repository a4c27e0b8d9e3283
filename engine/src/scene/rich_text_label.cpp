/*
 * Keeps a label's displayed text as a plain string (_parsed) plus a stack of open tag names
 * (_tag_stack), turning BBCode markup into plain text as it is appended. set_text stores the
 * source in _text, clears, then routes it through append_text when BBCode is on or add_text when
 * off; both routes end in _append_parsed, which grows _parsed and requests a new minimum size. The
 * push_* methods and opening span tags in markup push names onto the stack, and pop or a matching
 * closing tag removes them. Character, paragraph and line counts, content size and the visible
 * ratio are computed from _parsed, and _set/_get map property names onto the setters and getters.
 */
#include <godot_cpp/classes/rich_text_label.hpp>

#include "scene/text_metrics.h"

namespace godot {

namespace {

// Tags that open a span closed by [/name].
bool is_span_tag(const String &p_name) {
	// The list is scanned linearly with whole-name comparison, so "b" matches only "b" and not
	// "bgcolor"; a name found here is pushed by append_text so a later [/name] can pop it.
	static const char *const spans[] = {
		"b", "i", "u", "s", "code", "center", "fill", "left", "right", "ul", "ol", "p", "indent", "url", "hint",
		"dropcap", "color", "outline_size", "outline_color", "font_size", "opentype_features", "font", "fade",
		"shake", "wave", "tornado", "rainbow", "pulse", "bgcolor", "fgcolor", "table", "cell", "lang"
	};
	for (const char *span : spans) {
		if (p_name == span) {
			return true;
		}
	}
	return false;
}

// Tags that stand for one character.
bool single_character_tag(const String &p_name, String &r_text) {
	// Pairs a tag name with the single code point it produces.
	struct Entry {
		const char *name;
		char32_t character;
	};
	// Lookup is by exact name; for example [lb] yields "[" and [rb] yields "]", which lets markup
	// carry literal brackets.
	static const Entry entries[] = {
		{ "lb", U'[' }, { "rb", U']' }, { "lrm", 0x200E }, { "rlm", 0x200F }, { "lre", 0x202A }, { "rle", 0x202B },
		{ "lro", 0x202D }, { "rlo", 0x202E }, { "pdf", 0x202C }, { "alm", 0x061C }, { "lri", 0x2066 }, { "rli", 0x2067 },
		{ "fsi", 0x2068 }, { "pdi", 0x2069 }, { "zwj", 0x200D }, { "zwnj", 0x200C }, { "wj", 0x2060 }, { "shy", 0x00AD }
	};
	for (const Entry &entry : entries) {
		if (p_name == entry.name) {
			// r_text is written only on a match, so callers must ignore it when false is returned.
			r_text = String::chr(entry.character);
			return true;
		}
	}
	return false;
}

} // namespace

RichTextLabel::RichTextLabel() {
	// Clipping is on from construction, so drawn text is cut to the control's rectangle.
	set_clip_contents(true);
}

void RichTextLabel::_append_parsed(const String &p_text) {
	_parsed += p_text;
	// Every piece of text passes through here, so the minimum size is refreshed after each append,
	// which matters when fit_content ties the height to the text.
	update_minimum_size();
}

void RichTextLabel::set_autowrap_mode(TextServer::AutowrapMode autowrap_mode) {
	// Stored as a plain integer so _set and _get can pass it straight through a Variant;
	// get_autowrap_mode casts it back.
	_autowrap_mode = int32_t(autowrap_mode);
}

TextServer::AutowrapMode RichTextLabel::get_autowrap_mode() const {
	return TextServer::AutowrapMode(_autowrap_mode);
}

String RichTextLabel::get_parsed_text() const {
	return _parsed;
}

void RichTextLabel::add_text(const String &text) {
	_append_parsed(text);
}

void RichTextLabel::set_text(const String &text) {
	// Setting the same source again returns without clearing, so pushed tags and any text added
	// after the last set_text stay in place.
	if (_text == text) {
		return;
	}
	_text = text;
	// clear empties both the parsed text and the tag stack, so nothing from earlier text carries
	// into the new result.
	clear();
	// With BBCode off the source is taken literally, brackets included.
	if (_bbcode_enabled) {
		append_text(text);
	} else {
		add_text(text);
	}
}

String RichTextLabel::get_text() const {
	return _text;
}

void RichTextLabel::newline() {
	_append_parsed("\n");
}

bool RichTextLabel::remove_paragraph(int32_t paragraph) {
	// Paragraphs are the pieces between newlines, matching get_paragraph_count: text with n
	// newlines has n+1 paragraphs.
	PackedStringArray paragraphs = _parsed.split("\n");
	if (paragraph < 0 || paragraph >= paragraphs.size()) {
		return false;
	}
	paragraphs.remove_at(paragraph);
	// Rejoins with newlines; for example removing paragraph 1 from "a\nb\nc" leaves "a\nc".
	_parsed = String("\n").join(paragraphs);
	return true;
}

void RichTextLabel::push_paragraph(HorizontalAlignment alignment, Control::TextDirection base_direction, const String &language) {
	_tag_stack.push_back("p");
}

void RichTextLabel::push_bold() {
	_tag_stack.push_back("b");
}

void RichTextLabel::push_bold_italics() {
	_tag_stack.push_back("bi");
}

void RichTextLabel::push_italics() {
	_tag_stack.push_back("i");
}

void RichTextLabel::push_mono() {
	_tag_stack.push_back("code");
}

void RichTextLabel::push_normal() {
	_tag_stack.push_back("normal");
}

void RichTextLabel::push_font_size(int32_t font_size) {
	_tag_stack.push_back("font_size");
}

void RichTextLabel::push_color(const Color &color) {
	_tag_stack.push_back("color");
}

void RichTextLabel::push_outline_size(int32_t outline_size) {
	_tag_stack.push_back("outline_size");
}

void RichTextLabel::push_outline_color(const Color &color) {
	_tag_stack.push_back("outline_color");
}

void RichTextLabel::push_indent(int32_t level) {
	_tag_stack.push_back("indent");
	// An indent adds one tab to the parsed text, as [indent] does in markup, so character counts
	// agree between the two routes.
	_append_parsed("\t");
}

void RichTextLabel::push_list(int32_t level, RichTextLabel::ListType type, bool capitalize, const String &bullet) {
	_tag_stack.push_back("list");
	_append_parsed("\t");
}

void RichTextLabel::push_meta(const Variant &data) {
	_tag_stack.push_back("url");
}

void RichTextLabel::push_hint(const String &description) {
	_tag_stack.push_back("hint");
}

void RichTextLabel::push_underline() {
	_tag_stack.push_back("u");
}

void RichTextLabel::push_strikethrough() {
	_tag_stack.push_back("s");
}

void RichTextLabel::push_table(int32_t columns, InlineAlignment inline_align, int32_t align_to_row) {
	_tag_stack.push_back("table");
}

void RichTextLabel::push_cell() {
	_tag_stack.push_back("cell");
}

void RichTextLabel::push_fgcolor(const Color &fgcolor) {
	_tag_stack.push_back("fgcolor");
}

void RichTextLabel::push_bgcolor(const Color &bgcolor) {
	_tag_stack.push_back("bgcolor");
}

void RichTextLabel::pop() {
	// Popping an empty stack prints an error and returns without change.
	ERR_FAIL_COND(_tag_stack.empty());
	_tag_stack.pop_back();
}

void RichTextLabel::pop_all() {
	// Only the tag stack is emptied; the parsed text stays.
	_tag_stack.clear();
}

// Keeps _text, so get_text still returns the last source after the parsed text is emptied.
void RichTextLabel::clear() {
	_parsed = String();
	_tag_stack.clear();
	update_minimum_size();
}

void RichTextLabel::set_use_bbcode(bool enable) {
	if (_bbcode_enabled == enable) {
		return;
	}
	_bbcode_enabled = enable;
	// _text is blanked first because set_text returns early on unchanged text; this forces the
	// stored source to be parsed again under the new mode.
	String text = _text;
	_text = String();
	set_text(text);
}

bool RichTextLabel::is_using_bbcode() const {
	return _bbcode_enabled;
}

void RichTextLabel::set_scroll_active(bool active) {
	_scroll_active = active;
}

bool RichTextLabel::is_scroll_active() const {
	return _scroll_active;
}

void RichTextLabel::set_scroll_follow(bool follow) {
	_scroll_following = follow;
}

bool RichTextLabel::is_scroll_following() const {
	return _scroll_following;
}

void RichTextLabel::scroll_to_line(int32_t line) {}

void RichTextLabel::scroll_to_paragraph(int32_t paragraph) {}

void RichTextLabel::set_tab_size(int32_t spaces) {
	_tab_size = spaces;
}

int32_t RichTextLabel::get_tab_size() const {
	return _tab_size;
}

void RichTextLabel::set_fit_content(bool enabled) {
	// fit_content changes what _get_engine_minimum_size returns, so a size update is requested at
	// once.
	_fit_content = enabled;
	update_minimum_size();
}

bool RichTextLabel::is_fit_content_enabled() const {
	return _fit_content;
}

void RichTextLabel::set_selection_enabled(bool enabled) {
	_selection_enabled = enabled;
}

bool RichTextLabel::is_selection_enabled() const {
	return _selection_enabled;
}

void RichTextLabel::set_context_menu_enabled(bool enabled) {
	_context_menu_enabled = enabled;
}

bool RichTextLabel::is_context_menu_enabled() const {
	return _context_menu_enabled;
}

int32_t RichTextLabel::get_selection_from() const {
	return -1;
}

int32_t RichTextLabel::get_selection_to() const {
	return -1;
}

void RichTextLabel::select_all() {}

String RichTextLabel::get_selected_text() const {
	return String();
}

void RichTextLabel::deselect() {}

// Parses regardless of _bbcode_enabled and leaves _text untouched, so get_text keeps the older
// source while the parsed text shows this markup.
void RichTextLabel::parse_bbcode(const String &bbcode) {
	clear();
	append_text(bbcode);
}

// Scans left to right: each plain run up to a '[' goes out through add_text, then the bracketed
// tag is handled. An unknown tag, or a closing tag that does not match the stack top, emits a lone
// "[" and resumes one character later, so the tag body is then read as text; "a[zz]b" gives "a",
// "[", "zz]b". Markup appends to the existing text and stack rather than clearing them.
void RichTextLabel::append_text(const String &bbcode) {
	int64_t pos = 0;
	int64_t length = bbcode.length();
	while (pos < length) {
		int64_t brk = bbcode.find("[", pos);
		if (brk < 0) {
			add_text(bbcode.substr(pos));
			break;
		}
		if (brk > pos) {
			add_text(bbcode.substr(pos, brk - pos));
		}
		int64_t end = bbcode.find("]", brk);
		// A '[' with no later ']' ends the scan; the rest, bracket included, is kept as text.
		if (end < 0) {
			add_text(bbcode.substr(brk));
			break;
		}
		String tag = bbcode.substr(brk + 1, end - brk - 1);
		if (tag.begins_with("/")) {
			String closing = tag.substr(1);
			// Closing tags must match the innermost open tag: in [b][i]x[/b] the [/b] meets "i" on
			// top, so "[/b]" ends up in the text.
			if (!_tag_stack.empty() && _tag_stack.back() == closing) {
				_tag_stack.pop_back();
				pos = end + 1;
			} else {
				add_text("[");
				pos = brk + 1;
			}
			continue;
		}
		int64_t cut = tag.length();
		// The name ends at the first space or '=', so [color=red] gives "color"; cut stays at the
		// full length when there is neither.
		for (int64_t i = 0; i < tag.length(); i++) {
			if (tag[i] == U' ' || tag[i] == U'=') {
				cut = i;
				break;
			}
		}
		String name = tag.substr(0, cut);
		String character;
		// Single-character tags count only without arguments; [lb=1] falls through every later
		// check and is kept as text.
		if (cut == tag.length() && single_character_tag(name, character)) {
			add_text(character);
			pos = end + 1;
		} else if (name == "img") {
			// The image path up to [/img] is not text; an image counts as one space.
			int64_t close = bbcode.find("[/img]", end);
			// Skips past the six characters of "[/img]", or to the end of the input when there is
			// none, so an unclosed image swallows all later markup.
			pos = close < 0 ? length : close + 6;
			add_text(" ");
		} else if (name == "char" && cut < tag.length()) {
			// The argument is read as hexadecimal, so [char=263A] appends code point 0x263A;
			// [char] without '=' falls through and is kept as text.
			add_text(String::chr(tag.substr(cut + 1).hex_to_int()));
			pos = end + 1;
		} else if (is_span_tag(name)) {
			// Span tags are pushed by name only; arguments such as a color are dropped.
			_tag_stack.push_back(name);
			// Lists and indents add a tab, matching push_indent and push_list.
			if (name == "indent" || name == "ul" || name == "ol") {
				add_text("\t");
			}
			pos = end + 1;
		} else {
			add_text("[");
			pos = brk + 1;
		}
	}
}

bool RichTextLabel::is_ready() const {
	return true;
}

void RichTextLabel::set_threaded(bool threaded) {
	_threaded = threaded;
}

bool RichTextLabel::is_threaded() const {
	return _threaded;
}

void RichTextLabel::set_visible_characters(int32_t amount) {
	_visible_characters = amount;
	int32_t total = get_total_character_count();
	// A negative amount means all characters and an empty text avoids division by zero; both give
	// 1.0. For example 5 of 20 characters gives 0.25.
	_visible_ratio = (amount < 0 || total == 0) ? 1.0 : double(amount) / total;
}

int32_t RichTextLabel::get_visible_characters() const {
	return _visible_characters;
}

void RichTextLabel::set_visible_ratio(double ratio) {
	_visible_ratio = ratio;
	// Ratios of 1.0 or more map to -1 (all); otherwise the count is truncated, so 0.5 of 7
	// characters gives 3.
	_visible_characters = ratio >= 1.0 ? -1 : int32_t(get_total_character_count() * ratio);
}

double RichTextLabel::get_visible_ratio() const {
	return _visible_ratio;
}

int32_t RichTextLabel::get_total_character_count() const {
	// Counts code points of the parsed text, tabs and newlines included, not of the markup source.
	return int32_t(_parsed.length());
}

int32_t RichTextLabel::get_line_count() const {
	// Lines are counted as paragraphs; no wrapping is applied.
	return get_paragraph_count();
}

int32_t RichTextLabel::get_visible_line_count() const {
	return get_paragraph_count();
}

int32_t RichTextLabel::get_paragraph_count() const {
	// Starts at one, so empty text has one paragraph and "a\nb" has two.
	int32_t count = 1;
	for (int64_t i = 0; i < _parsed.length(); i++) {
		if (_parsed[i] == U'\n') {
			count++;
		}
	}
	return count;
}

int32_t RichTextLabel::get_visible_paragraph_count() const {
	return get_paragraph_count();
}

int32_t RichTextLabel::get_content_height() const {
	// Measured through TextMetrics::text_size with the fixed arguments 16 and 0, so the result
	// does not follow theme or font settings.
	return int32_t(internal::TextMetrics::text_size(_parsed, 16, 0).y);
}

int32_t RichTextLabel::get_content_width() const {
	return int32_t(internal::TextMetrics::text_size(_parsed, 16, 0).x);
}

void RichTextLabel::set_language(const String &language) {
	_language = language;
}

String RichTextLabel::get_language() const {
	return _language;
}

void RichTextLabel::_click_meta(const Variant &p_meta) {
	// Forwards the clicked meta value unchanged to listeners of "meta_clicked".
	emit_signal("meta_clicked", p_meta);
}

Vector2 RichTextLabel::_get_engine_minimum_size() const {
	// Without fit_content the label asks for no minimum size; with it, the height follows
	// get_content_height and the width stays 0.
	if (!_fit_content) {
		return Vector2();
	}
	return Vector2(0, get_content_height());
}

// Handles the label's stored properties by name and returns false for any other name so default
// property handling can take over.
bool RichTextLabel::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	if (name == "text") {
		set_text(p_value);
	} else if (name == "bbcode_enabled") {
		// Properties may arrive in either order: if bbcode_enabled follows text, set_use_bbcode
		// parses the stored text again, so the result is the same.
		set_use_bbcode(p_value);
	} else if (name == "fit_content") {
		set_fit_content(p_value);
	} else if (name == "scroll_active") {
		set_scroll_active(p_value);
	} else if (name == "scroll_following") {
		set_scroll_follow(p_value);
	} else if (name == "autowrap_mode") {
		// Stored straight from the Variant as an integer, the same field set_autowrap_mode writes.
		_autowrap_mode = p_value;
	} else if (name == "tab_size") {
		set_tab_size(p_value);
	} else if (name == "context_menu_enabled") {
		set_context_menu_enabled(p_value);
	} else if (name == "selection_enabled") {
		set_selection_enabled(p_value);
	} else if (name == "threaded") {
		set_threaded(p_value);
	} else if (name == "visible_characters") {
		set_visible_characters(p_value);
	} else if (name == "visible_ratio") {
		set_visible_ratio(p_value);
	} else if (name == "language") {
		set_language(p_value);
	} else {
		return false;
	}
	return true;
}

// Mirrors _set name for name, so every property that can be written can be read back.
bool RichTextLabel::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "text") {
		r_ret = get_text();
	} else if (name == "bbcode_enabled") {
		r_ret = is_using_bbcode();
	} else if (name == "fit_content") {
		r_ret = is_fit_content_enabled();
	} else if (name == "scroll_active") {
		r_ret = is_scroll_active();
	} else if (name == "scroll_following") {
		r_ret = is_scroll_following();
	} else if (name == "autowrap_mode") {
		r_ret = _autowrap_mode;
	} else if (name == "tab_size") {
		r_ret = get_tab_size();
	} else if (name == "context_menu_enabled") {
		r_ret = is_context_menu_enabled();
	} else if (name == "selection_enabled") {
		r_ret = is_selection_enabled();
	} else if (name == "threaded") {
		r_ret = is_threaded();
	} else if (name == "visible_characters") {
		r_ret = get_visible_characters();
	} else if (name == "visible_ratio") {
		r_ret = get_visible_ratio();
	} else if (name == "language") {
		r_ret = get_language();
	} else {
		return false;
	}
	return true;
}

} // namespace godot

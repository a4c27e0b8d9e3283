/*
 * Declares RichTextLabel, a Control that shows formatted text. Text comes either from BBCode
 * through parse_bbcode, append_text or set_text, or from add_text between push_* and pop calls.
 * The object keeps the source text, a parsed plain form and a vector of String tags. Next to these
 * are plain fields for scrolling, selection, wrapping, tab size, language and how much text is
 * visible.
 */
#ifndef GODOT_RICH_TEXT_LABEL_HPP
#define GODOT_RICH_TEXT_LABEL_HPP

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/text_server.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/color.hpp>

#include <vector>

namespace godot {

class RichTextLabel : public Control {
	GDEXTENSION_CLASS(RichTextLabel, Control)

public:
	enum ListType {
		LIST_NUMBERS = 0,
		LIST_LETTERS = 1,
		LIST_ROMAN = 2,
		LIST_DOTS = 3,
	};

	enum MenuItems {
		MENU_COPY = 0,
		MENU_SELECT_ALL = 1,
		// MENU_MAX equals the count of the items before it, so it can size arrays or bound loops
		// over them.
		MENU_MAX = 2,
	};

private:
	String _text;
	String _parsed;
	std::vector<String> _tag_stack;
	bool _bbcode_enabled = false;
	bool _fit_content = false;
	bool _scroll_active = true;
	bool _scroll_following = false;
	bool _selection_enabled = false;
	bool _context_menu_enabled = false;
	bool _threaded = false;
	// Stored as a plain int and not as TextServer::AutowrapMode, so set_autowrap_mode and
	// get_autowrap_mode convert between the two. It starts at 3.
	int32_t _autowrap_mode = 3;
	int32_t _tab_size = 4;
	// The visible amount is held in two separate fields: a character count starting at -1 and a
	// ratio starting at 1.0.
	int32_t _visible_characters = -1;
	double _visible_ratio = 1.0;
	String _language;

	void _append_parsed(const String &p_text);

public:
	RichTextLabel();

	String get_parsed_text() const;
	void add_text(const String &text);
	void set_text(const String &text);
	void newline();
	bool remove_paragraph(int32_t paragraph);
	void push_paragraph(HorizontalAlignment alignment, Control::TextDirection base_direction = (Control::TextDirection)0, const String &language = String());
	void push_bold();
	void push_bold_italics();
	void push_italics();
	void push_mono();
	void push_normal();
	void push_font_size(int32_t font_size);
	void push_color(const Color &color);
	void push_outline_size(int32_t outline_size);
	void push_outline_color(const Color &color);
	void push_indent(int32_t level);
	// The default bullet is built with String::utf8, so the non-ASCII character in the literal
	// decodes as one character and not as its separate bytes.
	void push_list(int32_t level, RichTextLabel::ListType type, bool capitalize, const String &bullet = String::utf8("•"));
	void push_meta(const Variant &data);
	void push_hint(const String &description);
	void push_underline();
	void push_strikethrough();
	// By default the inline alignment is cast from 0 and align_to_row is -1.
	void push_table(int32_t columns, InlineAlignment inline_align = (InlineAlignment)0, int32_t align_to_row = -1);
	void push_cell();
	void push_fgcolor(const Color &fgcolor);
	void push_bgcolor(const Color &bgcolor);
	void pop();
	void pop_all();
	void clear();
	void set_use_bbcode(bool enable);
	bool is_using_bbcode() const;
	void set_scroll_active(bool active);
	bool is_scroll_active() const;
	void set_scroll_follow(bool follow);
	bool is_scroll_following() const;
	void scroll_to_line(int32_t line);
	void scroll_to_paragraph(int32_t paragraph);
	void set_tab_size(int32_t spaces);
	int32_t get_tab_size() const;
	void set_autowrap_mode(TextServer::AutowrapMode autowrap_mode);
	TextServer::AutowrapMode get_autowrap_mode() const;
	void set_fit_content(bool enabled);
	bool is_fit_content_enabled() const;
	void set_selection_enabled(bool enabled);
	bool is_selection_enabled() const;
	void set_context_menu_enabled(bool enabled);
	bool is_context_menu_enabled() const;
	int32_t get_selection_from() const;
	int32_t get_selection_to() const;
	void select_all();
	String get_selected_text() const;
	void deselect();
	void parse_bbcode(const String &bbcode);
	void append_text(const String &bbcode);
	String get_text() const;
	bool is_ready() const;
	void set_threaded(bool threaded);
	bool is_threaded() const;
	void set_visible_characters(int32_t amount);
	int32_t get_visible_characters() const;
	void set_visible_ratio(double ratio);
	double get_visible_ratio() const;
	int32_t get_total_character_count() const;
	int32_t get_line_count() const;
	int32_t get_visible_line_count() const;
	int32_t get_paragraph_count() const;
	int32_t get_visible_paragraph_count() const;
	int32_t get_content_height() const;
	int32_t get_content_width() const;
	void set_language(const String &language);
	String get_language() const;

	// Stand-in internals: a click on a link, as the user makes it.
	void _click_meta(const Variant &p_meta);
	// Overrides the base class's minimum-size hook with this label's own computation.
	Vector2 _get_engine_minimum_size() const override;

protected:
	static void _bind_methods() {}
	// _set and _get follow the engine's property-hook form: they return true when they handled the
	// named property and false to pass it on.
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

VARIANT_ENUM_CAST(RichTextLabel::ListType);
VARIANT_ENUM_CAST(RichTextLabel::MenuItems);

#endif // GODOT_RICH_TEXT_LABEL_HPP

/*
 * Keeps a link button's text, URI, underline mode and text-direction settings, and sizes itself
 * from the text metrics helper. Pressing the button asks the OS singleton to shell-open the URI,
 * unless the URI is empty. _set and _get expose the same fields by property name.
 */
#include <godot_cpp/classes/link_button.hpp>

#include <godot_cpp/classes/os.hpp>

#include "scene/text_metrics.h"

namespace godot {

// The button never takes focus and shows a pointing-hand cursor.
LinkButton::LinkButton() {
	set_focus_mode(FOCUS_NONE);
	set_default_cursor_shape(CURSOR_POINTING_HAND);
}

// Setting the same text skips the minimum-size update.
void LinkButton::set_text(const String &text) {
	if (_text == text) {
		return;
	}
	_text = text;
	update_minimum_size();
}

String LinkButton::get_text() const {
	return _text;
}

void LinkButton::set_text_direction(Control::TextDirection direction) {
	_text_direction = direction;
}

Control::TextDirection LinkButton::get_text_direction() const {
	return Control::TextDirection(_text_direction);
}

void LinkButton::set_language(const String &language) {
	_language = language;
}

String LinkButton::get_language() const {
	return _language;
}

void LinkButton::set_uri(const String &uri) {
	_uri = uri;
}

String LinkButton::get_uri() const {
	return _uri;
}

void LinkButton::set_underline_mode(LinkButton::UnderlineMode underline_mode) {
	_underline = underline_mode;
}

LinkButton::UnderlineMode LinkButton::get_underline_mode() const {
	return _underline;
}

void LinkButton::_engine_pressed() {
	// A link with a URI opens it.
	if (_uri.is_empty()) {
		return;
	}
	OS::get_singleton()->shell_open(_uri);
}

Vector2 LinkButton::_get_engine_minimum_size() const {
	return internal::TextMetrics::text_size(_text, 16, 0);
}

// Handles five names and returns false for any other. underline and text_direction arrive as
// integers and are cast to their enums.
bool LinkButton::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	if (name == "text") {
		set_text(p_value);
	} else if (name == "uri") {
		set_uri(p_value);
	} else if (name == "underline") {
		set_underline_mode(UnderlineMode(int64_t(p_value)));
	} else if (name == "text_direction") {
		set_text_direction(Control::TextDirection(int64_t(p_value)));
	} else if (name == "language") {
		set_language(p_value);
	} else {
		return false;
	}
	return true;
}

bool LinkButton::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "text") {
		r_ret = get_text();
	} else if (name == "uri") {
		r_ret = get_uri();
	} else if (name == "underline") {
		r_ret = int64_t(get_underline_mode());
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

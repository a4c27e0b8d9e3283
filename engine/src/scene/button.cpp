/*
 * Stores a text button's display settings. The setters that change the text, clipping, icon or
 * icon expansion call update_minimum_size, while the other setters only store their value. The
 * minimum size comes from measuring the text with TextMetrics and adding fixed margins on both
 * axes. _set/_get expose the settings as named properties, converting the alignment and direction
 * enums through int64_t.
 */
#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/texture2d.hpp>

#include "scene/text_metrics.h"

namespace godot {

namespace {

// Content margins of the default theme's button style box.
const real_t BUTTON_MARGIN_H = 8;
const real_t BUTTON_MARGIN_V = 8;

} // namespace

Button::Button() {
	// MOUSE_FILTER_STOP keeps mouse events on the button instead of letting them pass to controls
	// behind it.
	set_mouse_filter(MOUSE_FILTER_STOP);
}

void Button::set_text(const String &text) {
	// Skipping unchanged text avoids a needless minimum-size update.
	if (_text == text) {
		return;
	}
	_text = text;
	update_minimum_size();
}

String Button::get_text() const {
	return _text;
}

void Button::set_text_direction(Control::TextDirection direction) {
	_text_direction = direction;
}

Control::TextDirection Button::get_text_direction() const {
	return Control::TextDirection(_text_direction);
}

void Button::set_language(const String &language) {
	_language = language;
}

String Button::get_language() const {
	return _language;
}

void Button::set_flat(bool enabled) {
	_flat = enabled;
}

bool Button::is_flat() const {
	return _flat;
}

void Button::set_clip_text(bool enabled) {
	_clip_text = enabled;
	update_minimum_size();
}

bool Button::get_clip_text() const {
	return _clip_text;
}

void Button::set_text_alignment(HorizontalAlignment alignment) {
	_alignment = alignment;
}

HorizontalAlignment Button::get_text_alignment() const {
	return _alignment;
}

void Button::set_icon_alignment(HorizontalAlignment icon_alignment) {
	_icon_alignment = icon_alignment;
}

HorizontalAlignment Button::get_icon_alignment() const {
	return _icon_alignment;
}

void Button::set_vertical_icon_alignment(VerticalAlignment vertical_icon_alignment) {
	_vertical_icon_alignment = vertical_icon_alignment;
}

VerticalAlignment Button::get_vertical_icon_alignment() const {
	return _vertical_icon_alignment;
}

void Button::set_expand_icon(bool enabled) {
	_expand_icon = enabled;
	update_minimum_size();
}

bool Button::is_expand_icon() const {
	return _expand_icon;
}

Vector2 Button::_get_engine_minimum_size() const {
	Vector2 text = internal::TextMetrics::text_size(_text, 16, 0);
	// Clipped or empty text adds no width but keeps its measured height, so a text measured as
	// 40×20 with clip_text on gives a minimum of 8×28.
	if (_clip_text || _text.is_empty()) {
		text.x = 0;
	}
	return Vector2(text.x + BUTTON_MARGIN_H, text.y + BUTTON_MARGIN_V);
}

bool Button::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	if (name == "text") {
		set_text(p_value);
	} else if (name == "icon") {
		// Has the same effect as set_button_icon: it stores the texture and refreshes the minimum
		// size.
		_icon = p_value;
		update_minimum_size();
	} else if (name == "flat") {
		set_flat(p_value);
	} else if (name == "alignment") {
		set_text_alignment(HorizontalAlignment(int64_t(p_value)));
	} else if (name == "text_overrun_behavior") {
		// Stored as given, without conversion, and returned the same way by _get.
		_text_overrun_behavior = p_value;
	} else if (name == "clip_text") {
		set_clip_text(p_value);
	} else if (name == "icon_alignment") {
		set_icon_alignment(HorizontalAlignment(int64_t(p_value)));
	} else if (name == "vertical_icon_alignment") {
		set_vertical_icon_alignment(VerticalAlignment(int64_t(p_value)));
	} else if (name == "expand_icon") {
		set_expand_icon(p_value);
	} else if (name == "text_direction") {
		set_text_direction(Control::TextDirection(int64_t(p_value)));
	} else if (name == "language") {
		set_language(p_value);
	} else {
		return false;
	}
	return true;
}

bool Button::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "text") {
		r_ret = get_text();
	} else if (name == "icon") {
		r_ret = _icon;
	} else if (name == "flat") {
		r_ret = is_flat();
	} else if (name == "alignment") {
		r_ret = int64_t(get_text_alignment());
	} else if (name == "text_overrun_behavior") {
		r_ret = _text_overrun_behavior;
	} else if (name == "clip_text") {
		r_ret = get_clip_text();
	} else if (name == "icon_alignment") {
		r_ret = int64_t(get_icon_alignment());
	} else if (name == "vertical_icon_alignment") {
		r_ret = int64_t(get_vertical_icon_alignment());
	} else if (name == "expand_icon") {
		r_ret = is_expand_icon();
	} else if (name == "text_direction") {
		r_ret = int64_t(get_text_direction());
	} else if (name == "language") {
		r_ret = get_language();
	} else {
		return false;
	}
	return true;
}

void Button::set_button_icon(const Ref<Texture2D> &texture) {
	_icon = texture;
	update_minimum_size();
}

Ref<Texture2D> Button::get_button_icon() const {
	return _icon;
}

} // namespace godot

/*
 * Models the press and toggle logic of a button. _press runs one click: it emits button_down, then
 * either flips the toggle state through set_pressed or runs the _engine_pressed and _pressed hooks
 * and emits "pressed", and finally emits button_up. The pressed state is kept in _is_pressed but
 * counts only while _toggle_mode is on, so is_pressed, get_draw_mode and the "button_pressed"
 * property all read false for a plain button. The other setters only store flags, and _set/_get
 * expose every flag as a named property, passing enums as int64_t.
 */
#include <godot_cpp/classes/base_button.hpp>

namespace godot {

BaseButton::BaseButton() {
	set_focus_mode(FOCUS_ALL);
}

void BaseButton::_press() {
	// A disabled button swallows the whole click, so not even button_down or button_up is emitted.
	if (_disabled) {
		return;
	}
	emit_signal("button_down");
	if (_toggle_mode) {
		// In toggle mode the pressed hooks and "pressed" fire only when this turns the button on;
		// turning it off emits just "toggled".
		set_pressed(!_is_pressed);
	} else {
		_engine_pressed();
		_pressed();
		emit_signal("pressed");
	}
	emit_signal("button_up");
}

void BaseButton::set_pressed(bool pressed) {
	// Outside toggle mode, or when the state is unchanged, nothing is stored and no signal fires,
	// so assigning the same value twice emits "toggled" once.
	if (!_toggle_mode || _is_pressed == pressed) {
		return;
	}
	_is_pressed = pressed;
	if (pressed) {
		_engine_pressed();
		_pressed();
		emit_signal("pressed");
	}
	_toggled(pressed);
	emit_signal("toggled", pressed);
}

bool BaseButton::is_pressed() const {
	return _toggle_mode ? _is_pressed : false;
}

void BaseButton::set_pressed_no_signal(bool pressed) {
	// Stores the state without running _pressed or _toggled and without any signal; like
	// set_pressed, it is ignored when toggle mode is off.
	if (!_toggle_mode) {
		return;
	}
	_is_pressed = pressed;
}

bool BaseButton::is_hovered() const {
	return false;
}

void BaseButton::set_toggle_mode(bool enabled) {
	// Leaving toggle mode clears the pressed state silently, so turning toggle mode back on starts
	// unpressed.
	if (!enabled) {
		_is_pressed = false;
	}
	_toggle_mode = enabled;
}

bool BaseButton::is_toggle_mode() const {
	return _toggle_mode;
}

void BaseButton::set_shortcut_in_tooltip(bool enabled) {
	_shortcut_in_tooltip = enabled;
}

bool BaseButton::is_shortcut_in_tooltip_enabled() const {
	return _shortcut_in_tooltip;
}

void BaseButton::set_disabled(bool disabled) {
	_disabled = disabled;
}

bool BaseButton::is_disabled() const {
	return _disabled;
}

void BaseButton::set_action_mode(BaseButton::ActionMode mode) {
	_action_mode = mode;
}

BaseButton::ActionMode BaseButton::get_action_mode() const {
	return _action_mode;
}

void BaseButton::set_button_mask(int64_t mask) {
	_button_mask = mask;
}

int64_t BaseButton::get_button_mask() const {
	return _button_mask;
}

BaseButton::DrawMode BaseButton::get_draw_mode() const {
	// Disabled outranks pressed: a pressed toggle button that is disabled draws as DRAW_DISABLED.
	if (_disabled) {
		return DRAW_DISABLED;
	}
	return is_pressed() ? DRAW_PRESSED : DRAW_NORMAL;
}

void BaseButton::set_keep_pressed_outside(bool enabled) {
	_keep_pressed_outside = enabled;
}

bool BaseButton::is_keep_pressed_outside() const {
	return _keep_pressed_outside;
}

void BaseButton::set_shortcut_feedback(bool enabled) {
	_shortcut_feedback = enabled;
}

bool BaseButton::is_shortcut_feedback() const {
	return _shortcut_feedback;
}

void BaseButton::_engine_pressed() {}

void BaseButton::_pressed() {}

void BaseButton::_toggled(bool toggled_on) {}

bool BaseButton::_set(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	if (name == "disabled") {
		set_disabled(p_value);
	} else if (name == "toggle_mode") {
		set_toggle_mode(p_value);
	} else if (name == "button_pressed") {
		set_pressed(p_value);
	} else if (name == "action_mode") {
		set_action_mode(ActionMode(int64_t(p_value)));
	} else if (name == "button_mask") {
		set_button_mask(p_value);
	} else if (name == "keep_pressed_outside") {
		set_keep_pressed_outside(p_value);
	} else if (name == "shortcut_feedback") {
		set_shortcut_feedback(p_value);
	} else if (name == "shortcut_in_tooltip") {
		set_shortcut_in_tooltip(p_value);
	} else {
		// Returning false reports that the name was not handled here.
		return false;
	}
	return true;
}

bool BaseButton::_get(const StringName &p_name, Variant &r_ret) const {
	String name = p_name;
	if (name == "disabled") {
		r_ret = is_disabled();
	} else if (name == "toggle_mode") {
		r_ret = is_toggle_mode();
	} else if (name == "button_pressed") {
		r_ret = is_pressed();
	} else if (name == "action_mode") {
		r_ret = int64_t(get_action_mode());
	} else if (name == "button_mask") {
		r_ret = get_button_mask();
	} else if (name == "keep_pressed_outside") {
		r_ret = is_keep_pressed_outside();
	} else if (name == "shortcut_feedback") {
		r_ret = is_shortcut_feedback();
	} else if (name == "shortcut_in_tooltip") {
		r_ret = is_shortcut_in_tooltip_enabled();
	} else {
		return false;
	}
	return true;
}

} // namespace godot

/*
 * Declares BaseButton, a Control that keeps its press, toggle, disabled, action-mode and shortcut
 * options in private fields with fixed defaults. It also declares two hooks, _pressed and
 * _toggled, that a subclass may override. register_virtuals first registers Control's hooks and
 * then binds each of the two button hooks only when the class T overrides it. Both enums get
 * VARIANT_ENUM_CAST so they can travel as Variant arguments and return values.
 */
#ifndef GODOT_BASE_BUTTON_HPP
#define GODOT_BASE_BUTTON_HPP

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>

namespace godot {

class BaseButton : public Control {
	GDEXTENSION_CLASS(BaseButton, Control)

public:
	enum DrawMode {
		DRAW_NORMAL = 0,
		DRAW_PRESSED = 1,
		DRAW_HOVER = 2,
		DRAW_DISABLED = 3,
		DRAW_HOVER_PRESSED = 4,
	};

	enum ActionMode {
		ACTION_MODE_BUTTON_PRESS = 0,
		ACTION_MODE_BUTTON_RELEASE = 1,
	};

private:
	bool _disabled = false;
	bool _toggle_mode = false;
	bool _is_pressed = false;
	bool _keep_pressed_outside = false;
	bool _shortcut_in_tooltip = true;
	bool _shortcut_feedback = true;
	// The default fires on release, not on press, until set_action_mode changes it.
	ActionMode _action_mode = ACTION_MODE_BUTTON_RELEASE;
	// The default of 1 is the left mouse button bit in Godot's MouseButtonMask.
	int64_t _button_mask = 1;

public:
	BaseButton();

	void set_pressed(bool pressed);
	bool is_pressed() const;
	void set_pressed_no_signal(bool pressed);
	bool is_hovered() const;
	void set_toggle_mode(bool enabled);
	bool is_toggle_mode() const;
	void set_shortcut_in_tooltip(bool enabled);
	bool is_shortcut_in_tooltip_enabled() const;
	void set_disabled(bool disabled);
	bool is_disabled() const;
	void set_action_mode(BaseButton::ActionMode mode);
	BaseButton::ActionMode get_action_mode() const;
	void set_button_mask(int64_t mask);
	int64_t get_button_mask() const;
	BaseButton::DrawMode get_draw_mode() const;
	void set_keep_pressed_outside(bool enabled);
	bool is_keep_pressed_outside() const;
	void set_shortcut_feedback(bool enabled);
	bool is_shortcut_feedback() const;

	virtual void _pressed();
	virtual void _toggled(bool toggled_on);

	template <class T, class B>
	static void register_virtuals() {
		// Registering the parent first keeps the Node and Control hooks bound for T. Without this
		// call, overrides of inherited virtuals would never be bound.
		Control::register_virtuals<T, B>();
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_pressed)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_toggled)
	}

	// Stand-in internals: a click as the user makes it (button_down, button_up, pressed or toggled).
	void _press();
	// What an engine button does when pressed, before the pressed signal.
	virtual void _engine_pressed();

protected:
	// The body is empty, so this class binds no methods of its own with ClassDB.
	static void _bind_methods() {}
	// These are godot-cpp's property hooks. The return value says whether the given name was
	// handled here or should fall through.
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

VARIANT_ENUM_CAST(BaseButton::DrawMode);
VARIANT_ENUM_CAST(BaseButton::ActionMode);

#endif // GODOT_BASE_BUTTON_HPP

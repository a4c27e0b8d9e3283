/*
 * Declares ScrollContainer, a Container that keeps a scroll offset for each axis. It also holds a
 * ScrollMode per axis, a deadzone, a follow-focus switch and a custom step per axis. Private
 * _resort and _content_size helpers sit beside the _notification, _set and _get engine hooks.
 */
#ifndef GODOT_SCROLL_CONTAINER_HPP
#define GODOT_SCROLL_CONTAINER_HPP

#include <godot_cpp/classes/container.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>

namespace godot {

class ScrollContainer : public Container {
	GDEXTENSION_CLASS(ScrollContainer, Container)

public:
	enum ScrollMode {
		SCROLL_MODE_DISABLED = 0,
		SCROLL_MODE_AUTO = 1,
		SCROLL_MODE_SHOW_ALWAYS = 2,
		SCROLL_MODE_SHOW_NEVER = 3,
	};

private:
	// Scroll offsets are whole int32 values and both start at 0.
	int32_t _scroll_h = 0;
	int32_t _scroll_v = 0;
	// Both axes start in SCROLL_MODE_AUTO.
	ScrollMode _mode_h = SCROLL_MODE_AUTO;
	ScrollMode _mode_v = SCROLL_MODE_AUTO;
	int32_t _deadzone = 0;
	bool _follow_focus = false;
	// The custom steps are doubles, unlike the int32 offsets, and both start at -1.0 until
	// set_horizontal_custom_step or set_vertical_custom_step overwrite them.
	double _scroll_step_h = -1.0;
	double _scroll_step_v = -1.0;

	void _resort();
	Vector2 _content_size() const;

public:
	ScrollContainer();

	void set_h_scroll(int32_t value);
	int32_t get_h_scroll() const;
	void set_v_scroll(int32_t value);
	int32_t get_v_scroll() const;
	void set_horizontal_custom_step(double value);
	double get_horizontal_custom_step() const;
	void set_vertical_custom_step(double value);
	double get_vertical_custom_step() const;
	void set_horizontal_scroll_mode(ScrollContainer::ScrollMode enable);
	ScrollContainer::ScrollMode get_horizontal_scroll_mode() const;
	void set_vertical_scroll_mode(ScrollContainer::ScrollMode enable);
	ScrollContainer::ScrollMode get_vertical_scroll_mode() const;
	void set_deadzone(int32_t deadzone);
	int32_t get_deadzone() const;
	void set_follow_focus(bool enabled);
	bool is_following_focus() const;
	void ensure_control_visible(Control *control);

	// Stand-in internals.
	Vector2 _get_engine_minimum_size() const override;

protected:
	static void _bind_methods() {}
	void _notification(int p_what);
	// _set and _get return true when they handled the named property and false to let the engine
	// handle it.
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

// Lets ScrollMode values pass through Variant bindings as integers.
VARIANT_ENUM_CAST(ScrollContainer::ScrollMode);

#endif // GODOT_SCROLL_CONTAINER_HPP

/*
 * A Popup that overrides the contents minimum-size query and handles notifications, keeping a
 * private _update_child_rects helper to place its children.
 */
#ifndef GODOT_POPUP_PANEL_HPP
#define GODOT_POPUP_PANEL_HPP

#include <godot_cpp/classes/popup.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class PopupPanel : public Popup {
	GDEXTENSION_CLASS(PopupPanel, Popup)

	void _update_child_rects();

public:
	// Stand-in internals.
	Vector2 _get_engine_contents_minimum_size() const override;

protected:
	static void _bind_methods() {}
	void _notification(int p_what);
};

} // namespace godot

#endif // GODOT_POPUP_PANEL_HPP

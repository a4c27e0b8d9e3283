/*
 * Declares a Window subclass with its own constructor and notification handler and no added public
 * API.
 */
#ifndef GODOT_POPUP_HPP
#define GODOT_POPUP_HPP

#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class Popup : public Window {
	GDEXTENSION_CLASS(Popup, Window)

public:
	Popup();

protected:
	static void _bind_methods() {}
	void _notification(int p_what);
};

} // namespace godot

#endif // GODOT_POPUP_HPP

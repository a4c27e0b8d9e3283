/*
 * Declares a Control subclass that adds no members of its own and binds nothing.
 */
#ifndef GODOT_PANEL_HPP
#define GODOT_PANEL_HPP

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class Panel : public Control {
	GDEXTENSION_CLASS(Panel, Control)

protected:
	static void _bind_methods() {}
};

} // namespace godot

#endif // GODOT_PANEL_HPP

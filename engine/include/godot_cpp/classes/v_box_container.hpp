/*
 * Declares the vertical box container, a BoxContainer subclass that adds only a constructor and an
 * empty method-binding hook.
 */
#ifndef GODOT_V_BOX_CONTAINER_HPP
#define GODOT_V_BOX_CONTAINER_HPP

#include <godot_cpp/classes/box_container.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class VBoxContainer : public BoxContainer {
	GDEXTENSION_CLASS(VBoxContainer, BoxContainer)

public:
	VBoxContainer();

protected:
	static void _bind_methods() {}
};

} // namespace godot

#endif // GODOT_V_BOX_CONTAINER_HPP

/*
 * Declares a BoxContainer subclass that adds only a constructor and has no fields of its own.
 */
#ifndef GODOT_H_BOX_CONTAINER_HPP
#define GODOT_H_BOX_CONTAINER_HPP

#include <godot_cpp/classes/box_container.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class HBoxContainer : public BoxContainer {
	GDEXTENSION_CLASS(HBoxContainer, BoxContainer)

public:
	HBoxContainer();

protected:
	static void _bind_methods() {}
};

} // namespace godot

#endif // GODOT_H_BOX_CONTAINER_HPP

/*
 * Declares a SplitContainer subclass that adds only a constructor and has no fields of its own.
 */
#ifndef GODOT_H_SPLIT_CONTAINER_HPP
#define GODOT_H_SPLIT_CONTAINER_HPP

#include <godot_cpp/classes/split_container.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class HSplitContainer : public SplitContainer {
	GDEXTENSION_CLASS(HSplitContainer, SplitContainer)

public:
	HSplitContainer();

protected:
	static void _bind_methods() {}
};

} // namespace godot

#endif // GODOT_H_SPLIT_CONTAINER_HPP

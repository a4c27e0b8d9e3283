/*
 * Declares the vertical split container, a SplitContainer subclass that adds only a constructor
 * and an empty method-binding hook.
 */
#ifndef GODOT_V_SPLIT_CONTAINER_HPP
#define GODOT_V_SPLIT_CONTAINER_HPP

#include <godot_cpp/classes/split_container.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class VSplitContainer : public SplitContainer {
	GDEXTENSION_CLASS(VSplitContainer, SplitContainer)

public:
	VSplitContainer();

protected:
	static void _bind_methods() {}
};

} // namespace godot

#endif // GODOT_V_SPLIT_CONTAINER_HPP

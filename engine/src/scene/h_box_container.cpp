/*
 * Makes the box container lay out its children horizontally.
 */
#include <godot_cpp/classes/h_box_container.hpp>

namespace godot {

HBoxContainer::HBoxContainer() {
	set_vertical(false);
}

} // namespace godot

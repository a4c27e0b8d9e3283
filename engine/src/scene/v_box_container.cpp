/*
 * Builds a box container that lays its children out vertically.
 */
#include <godot_cpp/classes/v_box_container.hpp>

namespace godot {

VBoxContainer::VBoxContainer() {
	set_vertical(true);
}

} // namespace godot

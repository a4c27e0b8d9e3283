/*
 * Makes the split container split horizontally.
 */
#include <godot_cpp/classes/h_split_container.hpp>

namespace godot {

HSplitContainer::HSplitContainer() {
	set_vertical(false);
}

} // namespace godot

/*
 * Builds a split container whose split is vertical.
 */
#include <godot_cpp/classes/v_split_container.hpp>

namespace godot {

VSplitContainer::VSplitContainer() {
	set_vertical(true);
}

} // namespace godot

/*
 * Gives the main loop empty default hooks. Both process hooks return false.
 */
#include <godot_cpp/classes/main_loop.hpp>

namespace godot {

void MainLoop::_initialize() {}

bool MainLoop::_physics_process(double delta) {
	return false;
}

bool MainLoop::_process(double delta) {
	return false;
}

void MainLoop::_finalize() {}

} // namespace godot

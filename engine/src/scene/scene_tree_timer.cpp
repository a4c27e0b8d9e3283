/*
 * Stores a scene tree timer's remaining time and its processing options. SceneTree::create_timer
 * fills them through _setup, and set_time_left can overwrite the remaining time later.
 */
#include <godot_cpp/classes/scene_tree_timer.hpp>

namespace godot {

void SceneTreeTimer::set_time_left(double time) {
	_time_left = time;
}

double SceneTreeTimer::get_time_left() const {
	return _time_left;
}

void SceneTreeTimer::_setup(double p_time, bool p_process_always, bool p_process_in_physics, bool p_ignore_time_scale) {
	_time_left = p_time;
	_process_always = p_process_always;
	_process_in_physics = p_process_in_physics;
	_ignore_time_scale = p_ignore_time_scale;
}

} // namespace godot

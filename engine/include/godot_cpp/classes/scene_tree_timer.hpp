/*
 * Declares SceneTreeTimer, a counted timer holding the seconds left and three flags for how the
 * tree counts it down. _setup sets all four at once, and the tree reads the flags through the
 * underscore accessors.
 */
#ifndef GODOT_SCENE_TREE_TIMER_HPP
#define GODOT_SCENE_TREE_TIMER_HPP

#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class SceneTreeTimer : public RefCounted {
	GDEXTENSION_CLASS(SceneTreeTimer, RefCounted)

	double _time_left = 0.0;
	// These defaults match the defaults of SceneTree::create_timer.
	bool _process_always = true;
	bool _process_in_physics = false;
	bool _ignore_time_scale = false;

public:
	void set_time_left(double time);
	double get_time_left() const;

	// Stand-in internals: how the tree counts this timer down.
	void _setup(double p_time, bool p_process_always, bool p_process_in_physics, bool p_ignore_time_scale);
	bool _is_process_always() const { return _process_always; }
	bool _is_process_in_physics() const { return _process_in_physics; }
	bool _is_ignore_time_scale() const { return _ignore_time_scale; }

protected:
	static void _bind_methods() {}
};

} // namespace godot

#endif // GODOT_SCENE_TREE_TIMER_HPP

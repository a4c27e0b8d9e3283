/*
 * Declares a container that recomputes its children's layout in the private _resort, reports a
 * minimum size through its override and reacts to notifications.
 */
#ifndef GODOT_MARGIN_CONTAINER_HPP
#define GODOT_MARGIN_CONTAINER_HPP

#include <godot_cpp/classes/container.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class MarginContainer : public Container {
	GDEXTENSION_CLASS(MarginContainer, Container)

	void _resort();

public:
	// Stand-in internals.
	Vector2 _get_engine_minimum_size() const override;

protected:
	static void _bind_methods() {}
	void _notification(int p_what);
};

} // namespace godot

#endif // GODOT_MARGIN_CONTAINER_HPP

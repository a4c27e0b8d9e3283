/*
 * A Container subclass that overrides the engine minimum-size query and handles notifications,
 * with a private _resort helper for laying out its children.
 */
#ifndef GODOT_PANEL_CONTAINER_HPP
#define GODOT_PANEL_CONTAINER_HPP

#include <godot_cpp/classes/container.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class PanelContainer : public Container {
	GDEXTENSION_CLASS(PanelContainer, Container)

	void _resort();

public:
	PanelContainer();

	// Stand-in internals.
	Vector2 _get_engine_minimum_size() const override;

protected:
	static void _bind_methods() {}
	void _notification(int p_what);
};

} // namespace godot

#endif // GODOT_PANEL_CONTAINER_HPP

/*
 * Declares a container that arranges its children in a grid with a settable column count.
 * Placement is recomputed in the private _resort.
 */
#ifndef GODOT_GRID_CONTAINER_HPP
#define GODOT_GRID_CONTAINER_HPP

#include <godot_cpp/classes/container.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class GridContainer : public Container {
	GDEXTENSION_CLASS(GridContainer, Container)

	int32_t _columns = 1;

	void _resort();

public:
	// The column count starts at 1 until this setter changes it.
	void set_columns(int32_t columns);
	int32_t get_columns() const;

	// Stand-in internals.
	Vector2 _get_engine_minimum_size() const override;

protected:
	static void _bind_methods() {}
	void _notification(int p_what);
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

#endif // GODOT_GRID_CONTAINER_HPP

/*
 * Declares Shape2D, a Resource whose only public state is a custom solver bias, stored as a double
 * and reached through a setter and getter pair.
 */
#ifndef GODOT_SHAPE2D_HPP
#define GODOT_SHAPE2D_HPP

#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class Shape2D : public Resource {
	GDEXTENSION_CLASS(Shape2D, Resource)

protected:
	static void _bind_methods() {}

public:
	void set_custom_solver_bias(double custom_solver_bias);
	double get_custom_solver_bias() const;
};

} // namespace godot

#endif // GODOT_SHAPE2D_HPP

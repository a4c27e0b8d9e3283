/*
 * Declares Shape3D, a Resource with two double properties, a custom solver bias and a margin, each
 * reached through a setter and getter pair.
 */
#ifndef GODOT_SHAPE3D_HPP
#define GODOT_SHAPE3D_HPP

#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class Shape3D : public Resource {
	GDEXTENSION_CLASS(Shape3D, Resource)

protected:
	static void _bind_methods() {}

public:
	void set_custom_solver_bias(double custom_solver_bias);
	double get_custom_solver_bias() const;
	void set_margin(double margin);
	double get_margin() const;
};

} // namespace godot

#endif // GODOT_SHAPE3D_HPP

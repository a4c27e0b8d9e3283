/*
 * Declares CircleShape2D, a Shape2D described by a single double radius with a setter and getter.
 */
#ifndef GODOT_CIRCLE_SHAPE2D_HPP
#define GODOT_CIRCLE_SHAPE2D_HPP

#include <godot_cpp/classes/shape2d.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class CircleShape2D : public Shape2D {
	GDEXTENSION_CLASS(CircleShape2D, Shape2D)

protected:
	static void _bind_methods() {}

public:
	void set_radius(double radius);
	double get_radius() const;
};

} // namespace godot

#endif // GODOT_CIRCLE_SHAPE2D_HPP

/*
 * Declares CapsuleShape2D, a Shape2D described by a radius and a height, both doubles, each with a
 * setter and getter.
 */
#ifndef GODOT_CAPSULE_SHAPE2D_HPP
#define GODOT_CAPSULE_SHAPE2D_HPP

#include <godot_cpp/classes/shape2d.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class CapsuleShape2D : public Shape2D {
	GDEXTENSION_CLASS(CapsuleShape2D, Shape2D)

protected:
	static void _bind_methods() {}

public:
	void set_radius(double radius);
	double get_radius() const;
	void set_height(double height);
	double get_height() const;
};

} // namespace godot

#endif // GODOT_CAPSULE_SHAPE2D_HPP

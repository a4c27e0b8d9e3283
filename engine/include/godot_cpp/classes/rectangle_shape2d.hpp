/*
 * Declares RectangleShape2D, a Shape2D subclass whose only public state is a Vector2 size, written
 * with set_size and read with get_size. It binds no methods of its own.
 */
#ifndef GODOT_RECTANGLE_SHAPE2D_HPP
#define GODOT_RECTANGLE_SHAPE2D_HPP

#include <godot_cpp/classes/shape2d.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

class RectangleShape2D : public Shape2D {
	GDEXTENSION_CLASS(RectangleShape2D, Shape2D)

protected:
	static void _bind_methods() {}

public:
	void set_size(const Vector2 &size);
	Vector2 get_size() const;
};

} // namespace godot

#endif // GODOT_RECTANGLE_SHAPE2D_HPP

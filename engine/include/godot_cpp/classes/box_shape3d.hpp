/*
 * Declares BoxShape3D, a Shape3D described only by a Vector3 size with a setter and getter.
 */
#ifndef GODOT_BOX_SHAPE3D_HPP
#define GODOT_BOX_SHAPE3D_HPP

#include <godot_cpp/classes/shape3d.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/vector3.hpp>

namespace godot {

class BoxShape3D : public Shape3D {
	GDEXTENSION_CLASS(BoxShape3D, Shape3D)

protected:
	static void _bind_methods() {}

public:
	void set_size(const Vector3 &size);
	Vector3 get_size() const;
};

} // namespace godot

#endif // GODOT_BOX_SHAPE3D_HPP

/*
 * Declares StandardMaterial3D, which adds nothing beyond an empty _bind_methods and takes all of
 * its behavior from BaseMaterial3D.
 */
#ifndef GODOT_STANDARD_MATERIAL3D_HPP
#define GODOT_STANDARD_MATERIAL3D_HPP

#include <godot_cpp/classes/base_material3d.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class StandardMaterial3D : public BaseMaterial3D {
	GDEXTENSION_CLASS(StandardMaterial3D, BaseMaterial3D)

protected:
	static void _bind_methods() {}
};

} // namespace godot

#endif // GODOT_STANDARD_MATERIAL3D_HPP

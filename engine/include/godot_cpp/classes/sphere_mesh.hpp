/*
 * Declares SphereMesh, a PrimitiveMesh described by a radius and height as doubles, radial segment
 * and ring counts as 32-bit integers, and a hemisphere flag, each with a setter and getter.
 */
#ifndef GODOT_SPHERE_MESH_HPP
#define GODOT_SPHERE_MESH_HPP

#include <godot_cpp/classes/primitive_mesh.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class SphereMesh : public PrimitiveMesh {
	GDEXTENSION_CLASS(SphereMesh, PrimitiveMesh)

protected:
	static void _bind_methods() {}

public:
	void set_radius(double radius);
	double get_radius() const;
	void set_height(double height);
	double get_height() const;
	void set_radial_segments(int32_t radial_segments);
	int32_t get_radial_segments() const;
	void set_rings(int32_t rings);
	int32_t get_rings() const;
	void set_is_hemisphere(bool is_hemisphere);
	bool get_is_hemisphere() const;
};

} // namespace godot

#endif // GODOT_SPHERE_MESH_HPP

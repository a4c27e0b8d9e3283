/*
 * Declares BoxMesh, a PrimitiveMesh defined by a Vector3 size and three per-axis subdivision
 * counts, each with a setter and getter. The class binds nothing with ClassDB itself.
 */
#ifndef GODOT_BOX_MESH_HPP
#define GODOT_BOX_MESH_HPP

#include <godot_cpp/classes/primitive_mesh.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/vector3.hpp>

namespace godot {

class BoxMesh : public PrimitiveMesh {
	GDEXTENSION_CLASS(BoxMesh, PrimitiveMesh)

protected:
	static void _bind_methods() {}

public:
	void set_size(const Vector3 &size);
	Vector3 get_size() const;
	// Subdivisions are int32_t, one count per axis for width, height and depth.
	void set_subdivide_width(int32_t subdivide_width);
	int32_t get_subdivide_width() const;
	void set_subdivide_height(int32_t subdivide_height);
	int32_t get_subdivide_height() const;
	void set_subdivide_depth(int32_t subdivide_depth);
	int32_t get_subdivide_depth() const;
};

} // namespace godot

#endif // GODOT_BOX_MESH_HPP

/*
 * Declares a Mesh subclass that exposes material, custom bounding box, face flipping and second-UV
 * settings as setter and getter pairs; it declares no fields of its own.
 */
#ifndef GODOT_PRIMITIVE_MESH_HPP
#define GODOT_PRIMITIVE_MESH_HPP

#include <godot_cpp/classes/mesh.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/aabb.hpp>

namespace godot {

class Material;

class PrimitiveMesh : public Mesh {
	GDEXTENSION_CLASS(PrimitiveMesh, Mesh)

protected:
	static void _bind_methods() {}

public:
	void set_material(const Ref<Material> &material);
	Ref<Material> get_material() const;
	void set_custom_aabb(const AABB &custom_aabb);
	AABB get_custom_aabb() const;
	void set_flip_faces(bool flip_faces);
	bool get_flip_faces() const;
	void set_add_uv2(bool add_uv2);
	bool get_add_uv2() const;
	// Padding is a double and sits beside the add_uv2 switch it accompanies.
	void set_uv2_padding(double uv2_padding);
	double get_uv2_padding() const;
};

} // namespace godot

#endif // GODOT_PRIMITIVE_MESH_HPP

/*
 * Declares a mesh resource that exposes only a lightmap size hint, stored as a Vector2i.
 */
#ifndef GODOT_MESH_HPP
#define GODOT_MESH_HPP

#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/vector2i.hpp>

namespace godot {

class Mesh : public Resource {
	GDEXTENSION_CLASS(Mesh, Resource)

protected:
	static void _bind_methods() {}

public:
	void set_lightmap_size_hint(const Vector2i &lightmap_size_hint);
	Vector2i get_lightmap_size_hint() const;
};

} // namespace godot

#endif // GODOT_MESH_HPP

/*
 * Implements the Mesh, PrimitiveMesh, BoxMesh and SphereMesh property accessors as wrappers over
 * the generic set() and get(), so every value lives in the object's property storage under the
 * named key and nothing is kept in C++ fields. Each getter converts the returned Variant to the
 * declared type; integer properties are read as int64 and narrowed to int32. The block at the end
 * registers the four classes.
 */
#include <godot_cpp/classes/mesh.hpp>

#include <godot_cpp/classes/box_mesh.hpp>
#include <godot_cpp/classes/material.hpp>
#include <godot_cpp/classes/primitive_mesh.hpp>
#include <godot_cpp/classes/sphere_mesh.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"

namespace godot {

void Mesh::set_lightmap_size_hint(const Vector2i &p_value) {
	set("lightmap_size_hint", p_value);
}

Vector2i Mesh::get_lightmap_size_hint() const {
	// operator Vector2i() converts the stored Variant back; the setter stores the Vector2i as
	// given.
	return get("lightmap_size_hint").operator Vector2i();
}

void PrimitiveMesh::set_material(const Ref<Material> &p_value) {
	set("material", p_value);
}

Ref<Material> PrimitiveMesh::get_material() const {
	return Ref<Material>(get("material"));
}

void PrimitiveMesh::set_custom_aabb(const AABB &p_value) {
	set("custom_aabb", p_value);
}

AABB PrimitiveMesh::get_custom_aabb() const {
	return get("custom_aabb").operator ::godot::AABB();
}

void PrimitiveMesh::set_flip_faces(bool p_value) {
	set("flip_faces", p_value);
}

bool PrimitiveMesh::get_flip_faces() const {
	return bool(get("flip_faces"));
}

void PrimitiveMesh::set_add_uv2(bool p_value) {
	set("add_uv2", p_value);
}

bool PrimitiveMesh::get_add_uv2() const {
	return bool(get("add_uv2"));
}

void PrimitiveMesh::set_uv2_padding(double p_value) {
	set("uv2_padding", p_value);
}

double PrimitiveMesh::get_uv2_padding() const {
	return double(get("uv2_padding"));
}

void BoxMesh::set_size(const Vector3 &p_value) {
	set("size", p_value);
}

Vector3 BoxMesh::get_size() const {
	return get("size").operator Vector3();
}

void BoxMesh::set_subdivide_width(int32_t p_value) {
	set("subdivide_width", p_value);
}

int32_t BoxMesh::get_subdivide_width() const {
	// Variant integers are 64-bit, so the count is read at that width and then narrowed to the
	// int32_t the setter takes; the other subdivision, segment and ring getters do the same.
	return int32_t(int64_t(get("subdivide_width")));
}

void BoxMesh::set_subdivide_height(int32_t p_value) {
	set("subdivide_height", p_value);
}

int32_t BoxMesh::get_subdivide_height() const {
	return int32_t(int64_t(get("subdivide_height")));
}

void BoxMesh::set_subdivide_depth(int32_t p_value) {
	set("subdivide_depth", p_value);
}

int32_t BoxMesh::get_subdivide_depth() const {
	return int32_t(int64_t(get("subdivide_depth")));
}

void SphereMesh::set_radius(double p_value) {
	set("radius", p_value);
}

double SphereMesh::get_radius() const {
	return double(get("radius"));
}

void SphereMesh::set_height(double p_value) {
	set("height", p_value);
}

double SphereMesh::get_height() const {
	return double(get("height"));
}

void SphereMesh::set_radial_segments(int32_t p_value) {
	set("radial_segments", p_value);
}

int32_t SphereMesh::get_radial_segments() const {
	return int32_t(int64_t(get("radial_segments")));
}

void SphereMesh::set_rings(int32_t p_value) {
	set("rings", p_value);
}

int32_t SphereMesh::get_rings() const {
	return int32_t(int64_t(get("rings")));
}

void SphereMesh::set_is_hemisphere(bool p_value) {
	set("is_hemisphere", p_value);
}

bool SphereMesh::get_is_hemisphere() const {
	return bool(get("is_hemisphere"));
}

namespace internal {

// Registers Mesh, PrimitiveMesh, BoxMesh and SphereMesh with the class registry, base classes
// before the classes derived from them.
GODOT_STANDIN_REGISTER_TYPES(register_meshes_types, 145) {
	ClassRegistry::register_engine_class<Mesh>();
	ClassRegistry::register_engine_class<PrimitiveMesh>();
	ClassRegistry::register_engine_class<BoxMesh>();
	ClassRegistry::register_engine_class<SphereMesh>();
}

} // namespace internal

} // namespace godot

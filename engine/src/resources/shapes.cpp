/*
 * Exposes the collision shapes' size, radius, height, margin and solver-bias values as accessors
 * that call the generic property set and get by name. Each value therefore lives in the object's
 * property storage rather than in a C++ field. The six shape classes are then registered with the
 * class registry, and only the two base classes, Shape2D and Shape3D, pass a true flag.
 */
#include <godot_cpp/classes/shape2d.hpp>

#include <godot_cpp/classes/box_shape3d.hpp>
#include <godot_cpp/classes/capsule_shape2d.hpp>
#include <godot_cpp/classes/circle_shape2d.hpp>
#include <godot_cpp/classes/rectangle_shape2d.hpp>
#include <godot_cpp/classes/shape3d.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"

namespace godot {

void Shape2D::set_custom_solver_bias(double p_value) {
	set("custom_solver_bias", p_value);
}

double Shape2D::get_custom_solver_bias() const {
	// The Variant from get is converted to double, so a setter and its getter must use the same
	// property name string to round-trip a value.
	return double(get("custom_solver_bias"));
}

void RectangleShape2D::set_size(const Vector2 &p_value) {
	set("size", p_value);
}

Vector2 RectangleShape2D::get_size() const {
	// The stored Variant is turned into a Vector2 through its conversion operator; BoxShape3D uses
	// the same pattern with Vector3.
	return get("size").operator Vector2();
}

void CircleShape2D::set_radius(double p_value) {
	set("radius", p_value);
}

double CircleShape2D::get_radius() const {
	return double(get("radius"));
}

// Radius and height are stored as separate properties, and no relation between them is enforced
// here.
void CapsuleShape2D::set_radius(double p_value) {
	set("radius", p_value);
}

double CapsuleShape2D::get_radius() const {
	return double(get("radius"));
}

void CapsuleShape2D::set_height(double p_value) {
	set("height", p_value);
}

double CapsuleShape2D::get_height() const {
	return double(get("height"));
}

void Shape3D::set_custom_solver_bias(double p_value) {
	set("custom_solver_bias", p_value);
}

double Shape3D::get_custom_solver_bias() const {
	return double(get("custom_solver_bias"));
}

// The margin is kept only on Shape3D; the 2D shapes expose just the solver bias from their base.
void Shape3D::set_margin(double p_value) {
	set("margin", p_value);
}

double Shape3D::get_margin() const {
	return double(get("margin"));
}

void BoxShape3D::set_size(const Vector3 &p_value) {
	set("size", p_value);
}

Vector3 BoxShape3D::get_size() const {
	return get("size").operator Vector3();
}

namespace internal {

GODOT_STANDIN_REGISTER_TYPES(register_shapes_types, 140) {
	// The true argument is passed only for the two base shape classes; the concrete shapes use the
	// default.
	ClassRegistry::register_engine_class<Shape2D>(true);
	ClassRegistry::register_engine_class<RectangleShape2D>();
	ClassRegistry::register_engine_class<CircleShape2D>();
	ClassRegistry::register_engine_class<CapsuleShape2D>();
	ClassRegistry::register_engine_class<Shape3D>(true);
	ClassRegistry::register_engine_class<BoxShape3D>();
}

} // namespace internal

} // namespace godot

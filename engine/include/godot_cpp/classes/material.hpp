/*
 * Declares a material resource with a render priority and a next pass. The next pass is itself a
 * Material reference, so materials can be chained.
 */
#ifndef GODOT_MATERIAL_HPP
#define GODOT_MATERIAL_HPP

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class Material : public Resource {
	GDEXTENSION_CLASS(Material, Resource)

protected:
	static void _bind_methods() {}

public:
	void set_next_pass(const Ref<Material> &next_pass);
	Ref<Material> get_next_pass() const;
	void set_render_priority(int32_t render_priority);
	int32_t get_render_priority() const;
};

} // namespace godot

#endif // GODOT_MATERIAL_HPP

/*
 * Declares ShaderMaterial, a Material that holds a Shader reference and keeps named parameter
 * values in a String-keyed ordered map.
 */
#ifndef GODOT_SHADER_MATERIAL_HPP
#define GODOT_SHADER_MATERIAL_HPP

#include <godot_cpp/classes/material.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/shader.hpp>
#include <godot_cpp/core/class_db.hpp>

#include <map>

namespace godot {

class ShaderMaterial : public Material {
	GDEXTENSION_CLASS(ShaderMaterial, Material)

	std::map<String, Variant> _parameters;

protected:
	static void _bind_methods() {}
	// These are the generic property hooks. Each returns a bool saying whether it handled p_name,
	// and _get hands its value back through r_value.
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_value) const;

public:
	ShaderMaterial();

	void set_shader(const Ref<Shader> &p_shader);
	Ref<Shader> get_shader() const;
	void set_shader_parameter(const StringName &p_param, const Variant &p_value);
	Variant get_shader_parameter(const StringName &p_param) const;
};

} // namespace godot

#endif // GODOT_SHADER_MATERIAL_HPP

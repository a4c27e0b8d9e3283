/*
 * Declares the Shader resource. It holds source code through set_code and get_code, and it reports
 * its Mode and its uniform list. Mode is registered below so that it can pass through Variant.
 */
#ifndef GODOT_SHADER_HPP
#define GODOT_SHADER_HPP

#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/array.hpp>

namespace godot {

class Shader : public Resource {
	GDEXTENSION_CLASS(Shader, Resource)

protected:
	static void _bind_methods() {}

public:
	enum Mode {
		MODE_SPATIAL = 0,
		MODE_CANVAS_ITEM = 1,
		MODE_PARTICLES = 2,
		MODE_SKY = 3,
		MODE_FOG = 4,
	};

	Shader::Mode get_mode() const;
	void set_code(const String &p_code);
	String get_code() const;
	Array get_shader_uniform_list(bool p_get_groups = false);
};

} // namespace godot

// Lets Shader::Mode pass through Variant as a typed value in bound calls.
VARIANT_ENUM_CAST(Shader::Mode);

#endif // GODOT_SHADER_HPP

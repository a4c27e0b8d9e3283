/*
 * Gives Shader and ShaderMaterial their behaviour without a renderer: shader code is kept as a
 * plain stored "code" property and scanned as text for its shader_type and uniform declarations.
 * Each parsed uniform becomes a "shader_parameter/<name>" property on the material, whose values
 * live in the material's _parameters map. Render priority and next pass stay visible only while
 * the material's shader is spatial.
 */
#include <godot_cpp/classes/shader.hpp>

#include <godot_cpp/classes/shader_material.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "core/object_data.h"

namespace godot {

namespace {

const char *CODE_PROPERTY = "code";
const char *SHADER_PROPERTY = "shader";
const char *PARAMETER_PREFIX = "shader_parameter/";
const char *RENDER_PRIORITY_PROPERTY = "render_priority";
const char *NEXT_PASS_PROPERTY = "next_pass";

struct UniformType {
	const char *name;
	Variant::Type type;
	// Vector and matrix types have no colour form and repeat their plain type here, so
	// source_color changes only vec3 and vec4, to Color.
	Variant::Type color_type; // with the source_color hint
	// Non-null only for samplers, which become resource-typed objects of this class.
	const char *texture_class; // samplers
};

const UniformType UNIFORM_TYPES[] = {
	{ "bool", Variant::BOOL, Variant::BOOL, nullptr },
	{ "int", Variant::INT, Variant::INT, nullptr },
	{ "uint", Variant::INT, Variant::INT, nullptr },
	{ "float", Variant::FLOAT, Variant::FLOAT, nullptr },
	{ "vec2", Variant::VECTOR2, Variant::VECTOR2, nullptr },
	{ "vec3", Variant::VECTOR3, Variant::COLOR, nullptr },
	{ "vec4", Variant::VECTOR4, Variant::COLOR, nullptr },
	{ "ivec2", Variant::VECTOR2I, Variant::VECTOR2I, nullptr },
	{ "ivec3", Variant::VECTOR3I, Variant::VECTOR3I, nullptr },
	{ "ivec4", Variant::VECTOR4I, Variant::VECTOR4I, nullptr },
	{ "mat3", Variant::BASIS, Variant::BASIS, nullptr },
	{ "mat4", Variant::PROJECTION, Variant::PROJECTION, nullptr },
	{ "sampler2D", Variant::OBJECT, Variant::OBJECT, "Texture2D" },
	{ "isampler2D", Variant::OBJECT, Variant::OBJECT, "Texture2D" },
	{ "usampler2D", Variant::OBJECT, Variant::OBJECT, "Texture2D" },
	{ "sampler2DArray", Variant::OBJECT, Variant::OBJECT, "Texture2DArray" },
	{ "sampler3D", Variant::OBJECT, Variant::OBJECT, "Texture3D" },
	{ "samplerCube", Variant::OBJECT, Variant::OBJECT, "Cubemap" },
	{ "samplerCubeArray", Variant::OBJECT, Variant::OBJECT, "CubemapArray" },
};

const UniformType *find_uniform_type(const String &p_name) {
	// Exact, case-sensitive match; struct and other unknown types give null and are skipped.
	for (const UniformType &type : UNIFORM_TYPES) {
		if (p_name == type.name) {
			return &type;
		}
	}
	return nullptr;
}

// The shader's text without its comments.
String strip_comments(const String &p_code) {
	String text;
	int64_t from = 0;
	while (from < p_code.length()) {
		const int64_t line_comment = p_code.find("//", from);
		const int64_t block_comment = p_code.find("/*", from);
		if (line_comment == -1 && block_comment == -1) {
			break;
		}
		const bool is_line = block_comment == -1 || (line_comment != -1 && line_comment < block_comment);
		const int64_t start = is_line ? line_comment : block_comment;
		text += p_code.substr(from, start - from) + String(" ");
		const int64_t end = is_line ? p_code.find("\n", start) : p_code.find("*/", start + 2);
		// A line comment resumes at its newline, keeping the line break; an unterminated comment
		// consumes the rest of the code.
		from = end == -1 ? p_code.length() : (is_line ? end : end + 2);
	}
	return text + p_code.substr(from);
}

bool has_word(const PackedStringArray &p_words, const String &p_word) {
	for (const String &word : p_words) {
		if (word == p_word) {
			return true;
		}
	}
	return false;
}

// The words of a statement, with ":" "=" and "[" as words of their own.
PackedStringArray statement_words(const String &p_statement) {
	// Pads the separators so "uniform vec4 tint: source_color = vec4(1.0)" splits into uniform,
	// vec4, tint, ":", source_color, "=", "vec4(1.0)"; parentheses are not split.
	String spaced = p_statement.replace(":", " : ").replace("=", " = ").replace("[", " [ ").replace(",", " , ");
	spaced = spaced.replace("\t", " ").replace("\n", " ").replace("\r", " ");
	return spaced.split(" ", false);
}

// The material's parameters of a shader: its plain uniforms of the value and sampler types, in the order the
// code declares them (global and instance uniforms and arrays are not the material's to hold).
std::vector<PropertyInfo> parse_uniforms(const String &p_code) {
	std::vector<PropertyInfo> uniforms;
	for (const String &statement : strip_comments(p_code).split(";", false)) {
		PackedStringArray words = statement_words(statement);
		// Statements split on ';' must start with "uniform", so "global uniform" and "instance
		// uniform" declarations are skipped here.
		if (words.size() < 3 || words[0] != "uniform") {
			continue;
		}
		int64_t at = 1;
		// An optional precision qualifier comes before the type.
		if (words[at] == "highp" || words[at] == "mediump" || words[at] == "lowp") {
			at++;
		}
		if (at + 1 >= words.size()) {
			continue;
		}
		const UniformType *type = find_uniform_type(words[at]);
		const String name = words[at + 1];
		// A "[" right after the name marks an array, as in "uniform float w[4]", which is skipped.
		if (type == nullptr || (at + 2 < words.size() && words[at + 2] == "[")) {
			continue;
		}
		// source_color may appear anywhere in the statement.
		const bool color = has_word(words, "source_color");
		if (type->texture_class != nullptr) {
			uniforms.push_back(PropertyInfo(Variant::OBJECT, name, PROPERTY_HINT_RESOURCE_TYPE, type->texture_class));
		} else {
			uniforms.push_back(PropertyInfo(color ? type->color_type : type->type, name));
		}
	}
	return uniforms;
}

} // namespace

Shader::Mode Shader::get_mode() const {
	const String code = strip_comments(get_code()).strip_edges();
	const char *modes[] = { "spatial", "canvas_item", "particles", "sky", "fog" };
	if (code.begins_with("shader_type")) {
		// Skips the 11 characters of "shader_type" and reads up to the first ';'. The order of the
		// names must match the Shader::Mode values.
		const String mode = code.substr(11).get_slice(";", 0).strip_edges();
		for (int i = 0; i < 5; i++) {
			if (mode == modes[i]) {
				return Mode(i);
			}
		}
	}
	// No shader_type statement, or an unknown mode, counts as spatial.
	return MODE_SPATIAL;
}

void Shader::set_code(const String &p_code) {
	set(CODE_PROPERTY, p_code);
}

String Shader::get_code() const {
	return get(CODE_PROPERTY);
}

Array Shader::get_shader_uniform_list(bool p_get_groups) {
	Array list;
	for (const PropertyInfo &uniform : parse_uniforms(get_code())) {
		// p_get_groups is not used; each uniform becomes the dictionary form of its PropertyInfo.
		list.push_back(Dictionary(uniform));
	}
	return list;
}

ShaderMaterial::ShaderMaterial() {
	// render_priority starts at 0 in the material's own property data.
	_data().properties[RENDER_PRIORITY_PROPERTY] = int64_t(0);
}

bool ShaderMaterial::_set(const StringName &p_name, const Variant &p_value) {
	const String name = p_name;
	// Parameter names are handled only while a shader is set; without one they fall through to
	// ordinary property handling.
	if (!name.begins_with(PARAMETER_PREFIX) || get_shader().is_null()) {
		return false;
	}
	set_shader_parameter(name.substr(String(PARAMETER_PREFIX).length()), p_value);
	return true;
}

bool ShaderMaterial::_get(const StringName &p_name, Variant &r_value) const {
	const String name = p_name;
	if (!name.begins_with(PARAMETER_PREFIX) || get_shader().is_null()) {
		return false;
	}
	r_value = get_shader_parameter(name.substr(String(PARAMETER_PREFIX).length()));
	return true;
}

void ShaderMaterial::set_shader(const Ref<Shader> &p_shader) {
	set(SHADER_PROPERTY, p_shader);
}

Ref<Shader> ShaderMaterial::get_shader() const {
	return Ref<Shader>(get(SHADER_PROPERTY));
}

void ShaderMaterial::set_shader_parameter(const StringName &p_param, const Variant &p_value) {
	if (p_value.get_type() == Variant::NIL) {
		// Setting nil removes the entry, bringing back the unset state that reads null.
		_parameters.erase(p_param);
	} else {
		_parameters[p_param] = p_value;
	}
}

Variant ShaderMaterial::get_shader_parameter(const StringName &p_param) const {
	auto it = _parameters.find(p_param);
	// Without a renderer the engine knows no defaults: an unset parameter reads null.
	return it == _parameters.end() ? Variant() : it->second;
}

namespace internal {

GODOT_STANDIN_REGISTER_TYPES(register_shader_types, 151) {
	ClassRegistry::register_engine_class<Shader>();
	// The code is stored but not given the default usage.
	ClassRegistry::add_property("Shader", PropertyInfo(Variant::STRING, CODE_PROPERTY, PROPERTY_HINT_NONE, "", PROPERTY_USAGE_STORAGE), String());
	ClassRegistry::register_engine_class<ShaderMaterial>();
	ClassRegistry::add_property("ShaderMaterial", PropertyInfo(Variant::OBJECT, SHADER_PROPERTY, PROPERTY_HINT_RESOURCE_TYPE, "Shader", PROPERTY_USAGE_DEFAULT, "Shader"), Variant());
	// Render priority and next pass apply to spatial shaders only; the others neither list nor store them.
	ClassRegistry::add_property_validator("ShaderMaterial", [](const Object *p_object, PropertyInfo &r_property) {
		// Other properties pass through unchanged.
		if (r_property.name != StringName(RENDER_PRIORITY_PROPERTY) && r_property.name != StringName(NEXT_PASS_PROPERTY)) {
			return;
		}
		const Ref<Shader> shader = static_cast<const ShaderMaterial *>(p_object)->get_shader();
		if (shader.is_null() || shader->get_mode() != Shader::MODE_SPATIAL) {
			r_property.usage = PROPERTY_USAGE_NONE;
		}
	});
	// The shader's uniforms, as the material's parameters.
	ClassRegistry::add_property_list_extender("ShaderMaterial", [](const Object *p_object, std::vector<PropertyInfo> &r_list) {
		const Ref<Shader> shader = static_cast<const ShaderMaterial *>(p_object)->get_shader();
		if (shader.is_null()) {
			return;
		}
		for (PropertyInfo uniform : parse_uniforms(shader->get_code())) {
			// "tint" becomes "shader_parameter/tint", the prefix that _set and _get strip again.
			uniform.name = StringName(String(PARAMETER_PREFIX) + String(uniform.name));
			r_list.push_back(uniform);
		}
	});
}

} // namespace internal

} // namespace godot

/*
 * Gives Material and BaseMaterial3D their accessors by reading and writing named properties
 * through the object's generic set() and get(), so every value lives in the object's property
 * storage and not in C++ fields. Enum-valued properties are stored as int64 and cast back on read.
 * Features, textures and flags are addressed by enum value through three name tables, each sized
 * by its MAX constant, so entry i of a table must name the property for enum value i. The block at
 * the end adds Material, BaseMaterial3D and StandardMaterial3D to the class registry.
 */
#include <godot_cpp/classes/material.hpp>

#include <godot_cpp/classes/base_material3d.hpp>
#include <godot_cpp/classes/standard_material3d.hpp>
#include <godot_cpp/classes/texture2d.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"

namespace godot {

namespace {

// Indexed by TextureParam value, so entry 0 answers for the first texture parameter and so on; the
// order has to follow the enum exactly, since nothing checks the pairing of names and values.
const char *TEXTURE_PROPERTIES[BaseMaterial3D::TEXTURE_MAX] = {
	"albedo_texture",
	"metallic_texture",
	"roughness_texture",
	"emission_texture",
	"normal_texture",
	"rim_texture",
	"clearcoat_texture",
	"anisotropy_flowmap",
	"ao_texture",
	"heightmap_texture",
	"subsurf_scatter_texture",
	"subsurf_scatter_transmittance_texture",
	"backlight_texture",
	"refraction_texture",
	"detail_mask",
	"detail_albedo",
	"detail_normal",
	"orm_texture",
};

// Indexed by Feature value in the same way; set_feature and get_feature depend on this order.
const char *FEATURE_PROPERTIES[BaseMaterial3D::FEATURE_MAX] = {
	"emission_enabled",
	"normal_enabled",
	"rim_enabled",
	"clearcoat_enabled",
	"anisotropy_enabled",
	"ao_enabled",
	"heightmap_enabled",
	"subsurf_scatter_enabled",
	"subsurf_scatter_transmittance_enabled",
	"backlight_enabled",
	"refraction_enabled",
	"detail_enabled",
};

// Indexed by Flags value; set_flag and get_flag look names up here only after their bounds check.
const char *FLAG_PROPERTIES[BaseMaterial3D::FLAG_MAX] = {
	"no_depth_test",
	"vertex_color_use_as_albedo",
	"vertex_color_is_srgb",
	"use_point_size",
	"fixed_size",
	"billboard_keep_scale",
	"uv1_triplanar",
	"uv2_triplanar",
	"uv1_world_triplanar",
	"uv2_world_triplanar",
	"ao_on_uv2",
	"emission_on_uv2",
	"albedo_texture_force_srgb",
	"disable_receive_shadows",
	"disable_ambient_light",
	"shadow_to_opacity",
	"texture_repeat",
	"heightmap_flip_texture",
	"subsurf_scatter_skin_mode",
	"use_particle_trails",
	"albedo_texture_msdf",
	"disable_fog",
};

} // namespace

void Material::set_next_pass(const Ref<Material> &p_value) {
	set("next_pass", p_value);
}

Ref<Material> Material::get_next_pass() const {
	return Ref<Material>(get("next_pass"));
}

void Material::set_render_priority(int32_t p_value) {
	set("render_priority", p_value);
}

int32_t Material::get_render_priority() const {
	// Variant integers are 64-bit, so the value is read at that width and then narrowed to
	// int32_t.
	return int32_t(int64_t(get("render_priority")));
}

void BaseMaterial3D::set_albedo(const Color &albedo) {
	set("albedo_color", albedo);
}

Color BaseMaterial3D::get_albedo() const {
	return get("albedo_color");
}

// The enum is widened to int64 so the stored Variant is an integer; get_transparency casts it back
// to the enum.
void BaseMaterial3D::set_transparency(BaseMaterial3D::Transparency transparency) {
	set("transparency", int64_t(transparency));
}

BaseMaterial3D::Transparency BaseMaterial3D::get_transparency() const {
	return Transparency(int64_t(get("transparency")));
}

void BaseMaterial3D::set_shading_mode(BaseMaterial3D::ShadingMode shading_mode) {
	set("shading_mode", int64_t(shading_mode));
}

BaseMaterial3D::ShadingMode BaseMaterial3D::get_shading_mode() const {
	return ShadingMode(int64_t(get("shading_mode")));
}

void BaseMaterial3D::set_cull_mode(BaseMaterial3D::CullMode cull_mode) {
	set("cull_mode", int64_t(cull_mode));
}

BaseMaterial3D::CullMode BaseMaterial3D::get_cull_mode() const {
	return CullMode(int64_t(get("cull_mode")));
}

void BaseMaterial3D::set_metallic(double metallic) {
	set("metallic", metallic);
}

double BaseMaterial3D::get_metallic() const {
	return get("metallic");
}

// Specular is kept under the property name "metallic_specular", and get_specular reads the same
// key.
void BaseMaterial3D::set_specular(double specular) {
	set("metallic_specular", specular);
}

double BaseMaterial3D::get_specular() const {
	return get("metallic_specular");
}

void BaseMaterial3D::set_roughness(double roughness) {
	set("roughness", roughness);
}

double BaseMaterial3D::get_roughness() const {
	return get("roughness");
}

void BaseMaterial3D::set_emission(const Color &emission) {
	set("emission", emission);
}

Color BaseMaterial3D::get_emission() const {
	return get("emission");
}

void BaseMaterial3D::set_emission_energy_multiplier(double emission_energy_multiplier) {
	set("emission_energy_multiplier", emission_energy_multiplier);
}

double BaseMaterial3D::get_emission_energy_multiplier() const {
	return get("emission_energy_multiplier");
}

void BaseMaterial3D::set_normal_scale(double normal_scale) {
	set("normal_scale", normal_scale);
}

double BaseMaterial3D::get_normal_scale() const {
	return get("normal_scale");
}

void BaseMaterial3D::set_feature(BaseMaterial3D::Feature feature, bool enable) {
	// An out-of-range value such as FEATURE_MAX itself prints an error and returns without
	// touching the material, which also keeps the table lookup below inside the array.
	ERR_FAIL_INDEX(int(feature), int(FEATURE_MAX));
	set(FEATURE_PROPERTIES[feature], enable);
}

bool BaseMaterial3D::get_feature(BaseMaterial3D::Feature feature) const {
	// On a bad index the getter reports the error and answers false, the same answer as a disabled
	// feature.
	ERR_FAIL_INDEX_V(int(feature), int(FEATURE_MAX), false);
	return get(FEATURE_PROPERTIES[feature]);
}

void BaseMaterial3D::set_texture(BaseMaterial3D::TextureParam param, const Ref<Texture2D> &texture) {
	ERR_FAIL_INDEX(int(param), int(TEXTURE_MAX));
	set(TEXTURE_PROPERTIES[param], texture);
}

Ref<Texture2D> BaseMaterial3D::get_texture(BaseMaterial3D::TextureParam param) const {
	// An invalid parameter reports the error and returns an empty Ref<Texture2D>.
	ERR_FAIL_INDEX_V(int(param), int(TEXTURE_MAX), Ref<Texture2D>());
	return Ref<Texture2D>(get(TEXTURE_PROPERTIES[param]));
}

void BaseMaterial3D::set_flag(BaseMaterial3D::Flags flag, bool enable) {
	ERR_FAIL_INDEX(int(flag), int(FLAG_MAX));
	set(FLAG_PROPERTIES[flag], enable);
}

bool BaseMaterial3D::get_flag(BaseMaterial3D::Flags flag) const {
	ERR_FAIL_INDEX_V(int(flag), int(FLAG_MAX), false);
	return get(FLAG_PROPERTIES[flag]);
}

namespace internal {

// Makes the three material classes known to the class registry; only BaseMaterial3D is passed
// true.
GODOT_STANDIN_REGISTER_TYPES(register_material_types, 150) {
	ClassRegistry::register_engine_class<Material>();
	ClassRegistry::register_engine_class<BaseMaterial3D>(true);
	ClassRegistry::register_engine_class<StandardMaterial3D>();
}

} // namespace internal

} // namespace godot

/*
 * Declares BaseMaterial3D, a Material whose options are set through typed accessors: a colour,
 * several doubles, and enum-selected modes. Textures, features and flags each go through one
 * indexed setter and getter pair, keyed by its enum. The enums carry explicit integer values, and
 * every one of the seventeen is given VARIANT_ENUM_CAST, so they cross the Variant boundary as
 * those integers. Renumbering an entry therefore changes what a stored or passed value means.
 */
#ifndef GODOT_BASE_MATERIAL3D_HPP
#define GODOT_BASE_MATERIAL3D_HPP

#include <godot_cpp/classes/material.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/color.hpp>

namespace godot {

class Texture2D;

// This declaration holds no data members of its own, only accessors.
class BaseMaterial3D : public Material {
	GDEXTENSION_CLASS(BaseMaterial3D, Material)

protected:
	static void _bind_methods() {}

public:
	// TEXTURE_MAX is a count, not a slot. Its value of 18 equals the number of real slots, 0
	// through TEXTURE_ORM at 17, so it suits sizing an array but must not be passed to
	// set_texture.
	enum TextureParam {
		TEXTURE_ALBEDO = 0,
		TEXTURE_METALLIC = 1,
		TEXTURE_ROUGHNESS = 2,
		TEXTURE_EMISSION = 3,
		TEXTURE_NORMAL = 4,
		TEXTURE_RIM = 5,
		TEXTURE_CLEARCOAT = 6,
		TEXTURE_FLOWMAP = 7,
		TEXTURE_AMBIENT_OCCLUSION = 8,
		TEXTURE_HEIGHTMAP = 9,
		TEXTURE_SUBSURFACE_SCATTERING = 10,
		TEXTURE_SUBSURFACE_TRANSMITTANCE = 11,
		TEXTURE_BACKLIGHT = 12,
		TEXTURE_REFRACTION = 13,
		TEXTURE_DETAIL_MASK = 14,
		TEXTURE_DETAIL_ALBEDO = 15,
		TEXTURE_DETAIL_NORMAL = 16,
		TEXTURE_ORM = 17,
		TEXTURE_MAX = 18,
	};

	// This numbering differs from CanvasItem::TextureFilter, which puts PARENT_NODE at 0. NEAREST
	// is 0 here but 1 there, so values can't be copied between the two enums unchanged.
	enum TextureFilter {
		TEXTURE_FILTER_NEAREST = 0,
		TEXTURE_FILTER_LINEAR = 1,
		TEXTURE_FILTER_NEAREST_WITH_MIPMAPS = 2,
		TEXTURE_FILTER_LINEAR_WITH_MIPMAPS = 3,
		TEXTURE_FILTER_NEAREST_WITH_MIPMAPS_ANISOTROPIC = 4,
		TEXTURE_FILTER_LINEAR_WITH_MIPMAPS_ANISOTROPIC = 5,
		TEXTURE_FILTER_MAX = 6,
	};

	enum DetailUV {
		DETAIL_UV_1 = 0,
		DETAIL_UV_2 = 1,
	};

	// TRANSPARENCY_MAX (5) counts the five modes and is not itself a mode.
	enum Transparency {
		TRANSPARENCY_DISABLED = 0,
		TRANSPARENCY_ALPHA = 1,
		TRANSPARENCY_ALPHA_SCISSOR = 2,
		TRANSPARENCY_ALPHA_HASH = 3,
		TRANSPARENCY_ALPHA_DEPTH_PRE_PASS = 4,
		TRANSPARENCY_MAX = 5,
	};

	// SHADING_MODE_MAX (3) is the mode count, one past PER_VERTEX.
	enum ShadingMode {
		SHADING_MODE_UNSHADED = 0,
		SHADING_MODE_PER_PIXEL = 1,
		SHADING_MODE_PER_VERTEX = 2,
		SHADING_MODE_MAX = 3,
	};

	// FEATURE_MAX (12) counts the features 0 through DETAIL at 11. It is a bound for set_feature,
	// not a feature.
	enum Feature {
		FEATURE_EMISSION = 0,
		FEATURE_NORMAL_MAPPING = 1,
		FEATURE_RIM = 2,
		FEATURE_CLEARCOAT = 3,
		FEATURE_ANISOTROPY = 4,
		FEATURE_AMBIENT_OCCLUSION = 5,
		FEATURE_HEIGHT_MAPPING = 6,
		FEATURE_SUBSURFACE_SCATTERING = 7,
		FEATURE_SUBSURFACE_TRANSMITTANCE = 8,
		FEATURE_BACKLIGHT = 9,
		FEATURE_REFRACTION = 10,
		FEATURE_DETAIL = 11,
		FEATURE_MAX = 12,
	};

	enum BlendMode {
		BLEND_MODE_MIX = 0,
		BLEND_MODE_ADD = 1,
		BLEND_MODE_SUB = 2,
		BLEND_MODE_MUL = 3,
	};

	enum AlphaAntiAliasing {
		ALPHA_ANTIALIASING_OFF = 0,
		ALPHA_ANTIALIASING_ALPHA_TO_COVERAGE = 1,
		ALPHA_ANTIALIASING_ALPHA_TO_COVERAGE_AND_TO_ONE = 2,
	};

	enum DepthDrawMode {
		DEPTH_DRAW_OPAQUE_ONLY = 0,
		DEPTH_DRAW_ALWAYS = 1,
		DEPTH_DRAW_DISABLED = 2,
	};

	enum CullMode {
		CULL_BACK = 0,
		CULL_FRONT = 1,
		CULL_DISABLED = 2,
	};

	// FLAG_MAX (22) counts the flags 0 through DISABLE_FOG at 21, giving the size of a per-flag
	// table.
	enum Flags {
		FLAG_DISABLE_DEPTH_TEST = 0,
		FLAG_ALBEDO_FROM_VERTEX_COLOR = 1,
		FLAG_SRGB_VERTEX_COLOR = 2,
		FLAG_USE_POINT_SIZE = 3,
		FLAG_FIXED_SIZE = 4,
		FLAG_BILLBOARD_KEEP_SCALE = 5,
		FLAG_UV1_USE_TRIPLANAR = 6,
		FLAG_UV2_USE_TRIPLANAR = 7,
		FLAG_UV1_USE_WORLD_TRIPLANAR = 8,
		FLAG_UV2_USE_WORLD_TRIPLANAR = 9,
		FLAG_AO_ON_UV2 = 10,
		FLAG_EMISSION_ON_UV2 = 11,
		FLAG_ALBEDO_TEXTURE_FORCE_SRGB = 12,
		FLAG_DONT_RECEIVE_SHADOWS = 13,
		FLAG_DISABLE_AMBIENT_LIGHT = 14,
		FLAG_USE_SHADOW_TO_OPACITY = 15,
		FLAG_USE_TEXTURE_REPEAT = 16,
		FLAG_INVERT_HEIGHTMAP = 17,
		FLAG_SUBSURFACE_MODE_SKIN = 18,
		FLAG_PARTICLE_TRAILS_MODE = 19,
		FLAG_ALBEDO_TEXTURE_MSDF = 20,
		FLAG_DISABLE_FOG = 21,
		FLAG_MAX = 22,
	};

	enum DiffuseMode {
		DIFFUSE_BURLEY = 0,
		DIFFUSE_LAMBERT = 1,
		DIFFUSE_LAMBERT_WRAP = 2,
		DIFFUSE_TOON = 3,
	};

	enum SpecularMode {
		SPECULAR_SCHLICK_GGX = 0,
		SPECULAR_TOON = 1,
		SPECULAR_DISABLED = 2,
	};

	enum BillboardMode {
		BILLBOARD_DISABLED = 0,
		BILLBOARD_ENABLED = 1,
		BILLBOARD_FIXED_Y = 2,
		BILLBOARD_PARTICLES = 3,
	};

	// The first four values follow RGBA order, 0 through 3. GRAYSCALE is placed after them at 4.
	enum TextureChannel {
		TEXTURE_CHANNEL_RED = 0,
		TEXTURE_CHANNEL_GREEN = 1,
		TEXTURE_CHANNEL_BLUE = 2,
		TEXTURE_CHANNEL_ALPHA = 3,
		TEXTURE_CHANNEL_GRAYSCALE = 4,
	};

	enum EmissionOperator {
		EMISSION_OP_ADD = 0,
		EMISSION_OP_MULTIPLY = 1,
	};

	enum DistanceFadeMode {
		DISTANCE_FADE_DISABLED = 0,
		DISTANCE_FADE_PIXEL_ALPHA = 1,
		DISTANCE_FADE_PIXEL_DITHER = 2,
		DISTANCE_FADE_OBJECT_DITHER = 3,
	};
	// Metallic, specular, roughness, emission energy and normal scale are plain doubles. No range
	// is enforced in this declaration.
	void set_albedo(const Color &albedo);
	Color get_albedo() const;
	void set_transparency(BaseMaterial3D::Transparency transparency);
	BaseMaterial3D::Transparency get_transparency() const;
	void set_shading_mode(BaseMaterial3D::ShadingMode shading_mode);
	BaseMaterial3D::ShadingMode get_shading_mode() const;
	void set_cull_mode(BaseMaterial3D::CullMode cull_mode);
	BaseMaterial3D::CullMode get_cull_mode() const;
	void set_metallic(double metallic);
	double get_metallic() const;
	void set_specular(double specular);
	double get_specular() const;
	void set_roughness(double roughness);
	double get_roughness() const;
	void set_emission(const Color &emission);
	Color get_emission() const;
	void set_emission_energy_multiplier(double emission_energy_multiplier);
	double get_emission_energy_multiplier() const;
	void set_normal_scale(double normal_scale);
	double get_normal_scale() const;
	// One pair covers every feature: the Feature value picks which one, for example
	// set_feature(FEATURE_RIM, true) turns on entry 2.
	void set_feature(BaseMaterial3D::Feature feature, bool enable);
	bool get_feature(BaseMaterial3D::Feature feature) const;
	// Texture2D is only forward-declared here, which is enough for a Ref<Texture2D> in a
	// signature. The TextureParam value chooses the slot.
	void set_texture(BaseMaterial3D::TextureParam param, const Ref<Texture2D> &texture);
	Ref<Texture2D> get_texture(BaseMaterial3D::TextureParam param) const;
	// These work like set_feature and get_feature, but are indexed by the Flags enum.
	void set_flag(BaseMaterial3D::Flags flag, bool enable);
	bool get_flag(BaseMaterial3D::Flags flag) const;
};

} // namespace godot

VARIANT_ENUM_CAST(BaseMaterial3D::TextureParam);
VARIANT_ENUM_CAST(BaseMaterial3D::TextureFilter);
VARIANT_ENUM_CAST(BaseMaterial3D::DetailUV);
VARIANT_ENUM_CAST(BaseMaterial3D::Transparency);
VARIANT_ENUM_CAST(BaseMaterial3D::ShadingMode);
VARIANT_ENUM_CAST(BaseMaterial3D::Feature);
VARIANT_ENUM_CAST(BaseMaterial3D::BlendMode);
VARIANT_ENUM_CAST(BaseMaterial3D::AlphaAntiAliasing);
VARIANT_ENUM_CAST(BaseMaterial3D::DepthDrawMode);
VARIANT_ENUM_CAST(BaseMaterial3D::CullMode);
VARIANT_ENUM_CAST(BaseMaterial3D::Flags);
VARIANT_ENUM_CAST(BaseMaterial3D::DiffuseMode);
VARIANT_ENUM_CAST(BaseMaterial3D::SpecularMode);
VARIANT_ENUM_CAST(BaseMaterial3D::BillboardMode);
VARIANT_ENUM_CAST(BaseMaterial3D::TextureChannel);
VARIANT_ENUM_CAST(BaseMaterial3D::EmissionOperator);
VARIANT_ENUM_CAST(BaseMaterial3D::DistanceFadeMode);

#endif // GODOT_BASE_MATERIAL3D_HPP

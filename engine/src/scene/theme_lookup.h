/*
 * Declares the theme lookup helpers, a generic lookup template, and a macro that writes the typed
 * theme getters and has-checks for a class that holds a ThemeOverrides and a variation name. A
 * getter first consults the instance's overrides. It then asks each theme from theme_chain under
 * each type from theme_types, and finally returns a fixed fallback. The has-checks follow the same
 * order but report only presence. The lambdas passed to lookup tie each category to its matching
 * Theme has/get pair, so one search serves every value type.
 */
#ifndef GODOT_STANDIN_THEME_LOOKUP_H
#define GODOT_STANDIN_THEME_LOOKUP_H

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/theme.hpp>
#include <godot_cpp/core/property_info.hpp>
#include <godot_cpp/variant/string_name.hpp>

#include "scene/theme_overrides.h"

#include <vector>

// Theme items as controls and windows look them up: their own overrides, then the themes along the
// parent chain under the item's theme types, then the default theme.

namespace godot::internal {

// The theme types an item is looked up under: the variation or the given type, then the class and its ancestors.
std::vector<StringName> theme_types(const Object *p_object, const StringName &p_theme_type, const StringName &p_variation);

// The themes that apply to a control or window, nearest first.
std::vector<Ref<Theme>> theme_chain(const Node *p_node);

// An item from the overrides, then from the themes along the parent chain (p_has and p_get ask one
// theme), else p_fallback.
template <class R, class Has, class Get>
R lookup(const Node *p_node, const ThemeOverrides &p_overrides, ThemeOverrides::Category p_category, const StringName &p_name, const StringName &p_theme_type, const StringName &p_variation, Has p_has, Get p_get, R p_fallback) {
	// Overrides apply only when the caller asks for no particular theme type or for the node's own
	// class name. A request under any other type goes straight to the themes.
	if (p_theme_type == StringName() || p_theme_type == StringName(p_node->get_class())) {
		// Overrides are keyed by category and item name only, never by theme type.
		Variant v = p_overrides.get(p_category, p_name);
		// A NIL variant means the item is not overridden. A stored value is converted to R, so a
		// constant kept as int64_t comes back as int32_t.
		if (v.get_type() != Variant::NIL) {
			return R(v);
		}
	}
	// The type list is computed once and reused for every theme in the chain.
	std::vector<StringName> types = theme_types(p_node, p_theme_type, p_variation);
	// theme_chain walks from this node up through all its ancestors. A theme set on a parent
	// therefore reaches every descendant that does not find the item in a nearer theme.
	for (const Ref<Theme> &theme : theme_chain(p_node)) {
		for (const StringName &type : types) {
			// p_has guards p_get so that a theme lacking the item is never asked for it. The first
			// theme-and-type pair that has the item wins.
			if (p_has(theme, p_name, type)) {
				// Example: the types are [variation, own class, Control] and a parent theme
				// defines the item only for Control. The parent's Control entry is returned unless
				// a nearer theme has the item under any of the three types.
				return p_get(theme, p_name, type);
			}
		}
	}
	// Reached only when no override applies and no theme along the chain has the item under any
	// type.
	return p_fallback;
}

// Values of the default theme where neither an override nor a theme has the item.
int32_t default_constant(const StringName &p_name, const Object *p_object);

// Whether a theme along the parent chain has the item under one of its theme types.
bool theme_has(const Node *p_node, ThemeOverrides::Category p_category, const StringName &p_name, const StringName &p_theme_type, const StringName &p_variation);

// The theme override entries an instance lists: every theme item of its class, stored when overridden.
void list_theme_overrides(const Object *p_object, const ThemeOverrides &p_overrides, std::vector<PropertyInfo> &r_list);

} // namespace godot::internal

// Expands into method definitions for m_class. m_overrides and m_variation are expressions
// evaluated inside those const methods, and the class must provide get_theme_default_font_size and
// the has_theme_*_override methods used below. Fallbacks differ by category: font sizes use the
// class's default font size, colors use opaque white, and constants use default_constant. Each
// has-check looks at the override first, without regard to theme_type, and then at the themes.
// has_theme_constant also reports true whenever the built-in default is nonzero, so separation
// counts as present even when no theme defines it.
#define SCENE_THEME_VALUE_GETTERS(m_class, m_overrides, m_variation)                                                                                                                                        \
	int32_t m_class::get_theme_font_size(const StringName &name, const StringName &theme_type) const {                                                                                                      \
		return internal::lookup<int32_t>(                                                                                                                                                                   \
				this, m_overrides, internal::ThemeOverrides::Category::FONT_SIZES, name, theme_type, m_variation,                                                                                           \
				[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->has_font_size(n, ty); },                                                                                     \
				[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->get_font_size(n, ty); }, get_theme_default_font_size());                                                     \
	}                                                                                                                                                                                                       \
	Color m_class::get_theme_color(const StringName &name, const StringName &theme_type) const {                                                                                                            \
		return internal::lookup<Color>(                                                                                                                                                                     \
				this, m_overrides, internal::ThemeOverrides::Category::COLORS, name, theme_type, m_variation,                                                                                               \
				[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->has_color(n, ty); },                                                                                         \
				[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->get_color(n, ty); }, Color(1, 1, 1, 1));                                                                     \
	}                                                                                                                                                                                                       \
	int32_t m_class::get_theme_constant(const StringName &name, const StringName &theme_type) const {                                                                                                       \
		return internal::lookup<int32_t>(                                                                                                                                                                   \
				this, m_overrides, internal::ThemeOverrides::Category::CONSTANTS, name, theme_type, m_variation,                                                                                            \
				[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->has_constant(n, ty); },                                                                                      \
				[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->get_constant(n, ty); }, internal::default_constant(name, this));                                             \
	}                                                                                                                                                                                                       \
	bool m_class::has_theme_icon(const StringName &name, const StringName &theme_type) const {                                                                                                              \
		return has_theme_icon_override(name) || internal::theme_has(this, internal::ThemeOverrides::Category::ICONS, name, theme_type, m_variation);                                                        \
	}                                                                                                                                                                                                       \
	bool m_class::has_theme_stylebox(const StringName &name, const StringName &theme_type) const {                                                                                                          \
		return has_theme_stylebox_override(name) || internal::theme_has(this, internal::ThemeOverrides::Category::STYLES, name, theme_type, m_variation);                                                   \
	}                                                                                                                                                                                                       \
	bool m_class::has_theme_font(const StringName &name, const StringName &theme_type) const {                                                                                                              \
		return has_theme_font_override(name) || internal::theme_has(this, internal::ThemeOverrides::Category::FONTS, name, theme_type, m_variation);                                                        \
	}                                                                                                                                                                                                       \
	bool m_class::has_theme_font_size(const StringName &name, const StringName &theme_type) const {                                                                                                         \
		return has_theme_font_size_override(name) || internal::theme_has(this, internal::ThemeOverrides::Category::FONT_SIZES, name, theme_type, m_variation);                                              \
	}                                                                                                                                                                                                       \
	bool m_class::has_theme_color(const StringName &name, const StringName &theme_type) const {                                                                                                             \
		return has_theme_color_override(name) || internal::theme_has(this, internal::ThemeOverrides::Category::COLORS, name, theme_type, m_variation);                                                      \
	}                                                                                                                                                                                                       \
	bool m_class::has_theme_constant(const StringName &name, const StringName &theme_type) const {                                                                                                          \
		return has_theme_constant_override(name) || internal::theme_has(this, internal::ThemeOverrides::Category::CONSTANTS, name, theme_type, m_variation) || internal::default_constant(name, this) != 0; \
	}

#endif // GODOT_STANDIN_THEME_LOOKUP_H

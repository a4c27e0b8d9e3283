/*
 * Resolves theme items for controls and windows by pairing two lists: the theme type names an item
 * is searched under, and the themes found on the node and its ancestors. Callers walk both lists
 * with the themes as the outer loop. The file also supplies the built-in constants used when no
 * theme has an item. It builds the editor property list of theme overrides from the class
 * catalogue and marks which entries are currently overridden, so only those are saved.
 */
#include "scene/theme_lookup.h"

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/split_container.hpp>
#include <godot_cpp/classes/window.hpp>

#include "core/class_registry.h"
#include "resources/class_catalogue.h"
#include "scene/control_data.h"
#include "scene/window_data.h"

namespace godot::internal {

using Category = ThemeOverrides::Category;

// The theme types an item is looked up under: the variation or the given type, then the class and its ancestors.
std::vector<StringName> theme_types(const Object *p_object, const StringName &p_theme_type, const StringName &p_variation) {
	std::vector<StringName> types;
	// An explicit theme type replaces the whole search, so neither the variation nor the class
	// chain is consulted.
	if (p_theme_type != StringName()) {
		types.push_back(p_theme_type);
		return types;
	}
	if (p_variation != StringName()) {
		types.push_back(p_variation);
	}
	// The walk starts at the object's own class and follows the registry's parent links. It stops
	// once it has added Control or Window, so classes above them are never searched.
	for (ClassRecord *record = ClassRegistry::get(p_object->_get_engine_class_name()); record; record = record->parent) {
		types.push_back(record->name);
		if (record->name == StringName("Control") || record->name == StringName("Window")) {
			break;
		}
	}
	return types;
}

// The themes that apply to a control or window, nearest first.
std::vector<Ref<Theme>> theme_chain(const Node *p_node) {
	std::vector<Ref<Theme>> themes;
	// Nodes that are neither Control nor Window are skipped, but the walk still continues past
	// them to their parents. Nodes without a valid theme add nothing.
	for (const Node *n = p_node; n; n = n->get_parent()) {
		Variant theme;
		if (const Control *c = Object::cast_to<Control>(n)) {
			theme = c->_control_data().theme;
		} else if (const Window *w = Object::cast_to<Window>(n)) {
			theme = w->_window_data().theme;
		} else {
			continue;
		}
		Ref<Theme> t = theme;
		if (t.is_valid()) {
			themes.push_back(t);
		}
	}
	return themes;
}

// Values of the default theme where neither an override nor a theme has the item.
int32_t default_constant(const StringName &p_name, const Object *p_object) {
	String name = p_name;
	if (name == "separation") {
		// SplitContainer gets 12 for separation and any other object gets 4. Unknown names give 0,
		// which has_theme_constant reads as absent.
		return Object::cast_to<SplitContainer>(p_object) ? 12 : 4;
	}
	if (name == "h_separation" || name == "v_separation") {
		return 4;
	}
	return 0;
}

bool theme_has(const Node *p_node, Category p_category, const StringName &p_name, const StringName &p_theme_type, const StringName &p_variation) {
	std::vector<StringName> types = theme_types(p_node, p_theme_type, p_variation);
	// Themes form the outer loop, so a nearer theme with any matching type wins over a farther
	// theme with a more specific type.
	for (const Ref<Theme> &theme : theme_chain(p_node)) {
		for (const StringName &type : types) {
			bool has = false;
			switch (p_category) {
				case Category::ICONS:
					has = theme->has_icon(p_name, type);
					break;
				case Category::STYLES:
					has = theme->has_stylebox(p_name, type);
					break;
				case Category::FONTS:
					has = theme->has_font(p_name, type);
					break;
				case Category::FONT_SIZES:
					has = theme->has_font_size(p_name, type);
					break;
				case Category::COLORS:
					has = theme->has_color(p_name, type);
					break;
				case Category::CONSTANTS:
					has = theme->has_constant(p_name, type);
					break;
				default:
					break;
			}
			if (has) {
				return true;
			}
		}
	}
	return false;
}

// The theme override entries an instance lists: every theme item of its class, stored when overridden.
void list_theme_overrides(const Object *p_object, const ThemeOverrides &p_overrides, std::vector<PropertyInfo> &r_list) {
	const CatalogueClass *entry = ClassCatalogue::get(p_object->_get_engine_class_name());
	// Classes missing from the catalogue, or without theme items, list nothing, not even the group
	// header.
	if (!entry || entry->theme_items.empty()) {
		return;
	}
	// The group's hint string is the prefix the editor uses to gather the entries that follow
	// under the Theme Overrides heading.
	r_list.push_back(PropertyInfo(Variant::NIL, "Theme Overrides", PROPERTY_HINT_NONE, "theme_override_", PROPERTY_USAGE_GROUP));
	for (const auto &category : entry->theme_items) {
		Category c;
		Variant::Type type = Variant::OBJECT;
		PropertyHint hint = PROPERTY_HINT_RESOURCE_TYPE;
		String hint_string;
		if (category.first == "colors") {
			c = Category::COLORS;
			type = Variant::COLOR;
			hint = PROPERTY_HINT_NONE;
		} else if (category.first == "constants") {
			c = Category::CONSTANTS;
			type = Variant::INT;
			hint = PROPERTY_HINT_RANGE;
			hint_string = "-16384,16384";
		} else if (category.first == "fonts") {
			c = Category::FONTS;
			hint_string = "Font";
		} else if (category.first == "font_sizes") {
			c = Category::FONT_SIZES;
			type = Variant::INT;
			hint = PROPERTY_HINT_RANGE;
			hint_string = "1,256,1,or_greater,suffix:px";
		} else if (category.first == "icons") {
			c = Category::ICONS;
			hint_string = "Texture2D";
		} else if (category.first == "styles") {
			c = Category::STYLES;
			hint_string = "StyleBox";
		} else {
			// Category keys other than the six known ones are skipped.
			continue;
		}
		for (const String &item : category.second) {
			uint32_t usage = PROPERTY_USAGE_EDITOR | PROPERTY_USAGE_CHECKABLE;
			if (p_overrides.has(c, StringName(item))) {
				// Every item is shown with a checkbox. Only overridden items are marked stored and
				// checked, so a saved scene holds just the overrides.
				usage |= PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_CHECKED;
			}
			// The name joins the category prefix and the item: colors plus font_color gives
			// theme_override_colors/font_color, the same form ThemeOverrides::set_property parses.
			r_list.push_back(PropertyInfo(type, StringName(String(ThemeOverrides::category_prefix(c)) + item), hint, hint_string, usage));
		}
	}
}

} // namespace godot::internal

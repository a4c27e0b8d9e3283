/*
 * Stores per-instance theme overrides as small lists of name–value pairs, one list per category,
 * and maps them to and from the prefixed property names. set_property parses a name, checks the
 * value against its category, and then adds, replaces or removes the pair. get_property does the
 * reverse lookup. set, remove, has and get work on the lists directly by linear search.
 */
#include "scene/theme_overrides.h"

namespace godot::internal {

const char *ThemeOverrides::category_prefix(Category p_category) {
	switch (p_category) {
		case ICONS:
			return "theme_override_icons/";
		case STYLES:
			return "theme_override_styles/";
		case FONTS:
			return "theme_override_fonts/";
		case FONT_SIZES:
			return "theme_override_font_sizes/";
		case COLORS:
			return "theme_override_colors/";
		case CONSTANTS:
			return "theme_override_constants/";
		default:
			return "";
	}
}

// The override setters take a texture, a style box or a font; any other object leaves the item as it was.
bool ThemeOverrides::takes_object(Category p_category, Object *p_object) {
	// A null object never qualifies. Categories without an object type fall to the default case
	// and accept any non-null object.
	if (p_object == nullptr) {
		return false;
	}
	switch (p_category) {
		case ICONS:
			return p_object->is_class("Texture2D");
		case STYLES:
			return p_object->is_class("StyleBox");
		case FONTS:
			return p_object->is_class("Font");
		default:
			return true;
	}
}

void ThemeOverrides::set(Category p_category, const StringName &p_name, const Variant &p_value) {
	// An existing name is replaced in place, so set keeps each name at most once per category and
	// preserves insertion order.
	for (auto &entry : items[p_category]) {
		if (entry.first == p_name) {
			entry.second = p_value;
			return;
		}
	}
	items[p_category].emplace_back(p_name, p_value);
}

void ThemeOverrides::remove(Category p_category, const StringName &p_name) {
	auto &list = items[p_category];
	for (size_t i = 0; i < list.size(); i++) {
		if (list[i].first == p_name) {
			list.erase(list.begin() + i);
			return;
		}
	}
}

bool ThemeOverrides::has(Category p_category, const StringName &p_name) const {
	for (const auto &entry : items[p_category]) {
		if (entry.first == p_name) {
			return true;
		}
	}
	return false;
}

Variant ThemeOverrides::get(Category p_category, const StringName &p_name) const {
	for (const auto &entry : items[p_category]) {
		if (entry.first == p_name) {
			return entry.second;
		}
	}
	return Variant();
}

bool ThemeOverrides::set_property(const StringName &p_name, const Variant &p_value) {
	String name = p_name;
	// Returning false for other names lets the owning class handle them as its own properties.
	if (!name.begins_with("theme_override_")) {
		return false;
	}
	for (int c = 0; c < CATEGORY_MAX; c++) {
		String prefix = category_prefix(Category(c));
		// No prefix begins another, so at most one category matches a name.
		if (!name.begins_with(prefix)) {
			continue;
		}
		StringName item = StringName(name.substr(prefix.length()));
		// Nil or a null object clears the override instead of storing an empty value.
		if (p_value.get_type() == Variant::NIL || (p_value.get_type() == Variant::OBJECT && p_value.operator Object *() == nullptr)) {
			remove(Category(c), item);
			return true;
		}
		Variant value = p_value;
		if (c == FONT_SIZES || c == CONSTANTS) {
			// Sizes and constants accept ints, floats and bools and are stored as int64_t, so 3.7
			// becomes 3 and true becomes 1. A value of the wrong type is still claimed with true
			// but leaves the item unchanged.
			if (value.get_type() != Variant::INT && value.get_type() != Variant::FLOAT && value.get_type() != Variant::BOOL) {
				return true;
			}
			value = int64_t(value);
		} else if (c == COLORS) {
			if (value.get_type() != Variant::COLOR) {
				return true;
			}
		} else if (value.get_type() != Variant::OBJECT || !takes_object(Category(c), value.operator Object *())) {
			return true;
		}
		set(Category(c), item, value);
		return true;
	}
	return false;
}

bool ThemeOverrides::get_property(const StringName &p_name, Variant &r_value) const {
	String name = p_name;
	if (!name.begins_with("theme_override_")) {
		return false;
	}
	for (int c = 0; c < CATEGORY_MAX; c++) {
		String prefix = category_prefix(Category(c));
		if (!name.begins_with(prefix)) {
			continue;
		}
		// A name with a valid prefix but no override still returns true, with r_value set to NIL.
		r_value = get(Category(c), StringName(name.substr(prefix.length())));
		return true;
	}
	return false;
}

} // namespace godot::internal

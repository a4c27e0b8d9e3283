#ifndef GODOT_STANDIN_THEME_OVERRIDES_H
#define GODOT_STANDIN_THEME_OVERRIDES_H

#include <godot_cpp/core/object.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <utility>
#include <vector>

namespace godot::internal {

// Theme item overrides of a Control or Window, per category, in the order they were added.
struct ThemeOverrides {
	enum Category {
		ICONS,
		STYLES,
		FONTS,
		FONT_SIZES,
		COLORS,
		CONSTANTS,
		CATEGORY_MAX,
	};

	std::vector<std::pair<StringName, Variant>> items[CATEGORY_MAX];
	int bulk_depth = 0;

	void set(Category p_category, const StringName &p_name, const Variant &p_value);
	void remove(Category p_category, const StringName &p_name);
	bool has(Category p_category, const StringName &p_name) const;
	Variant get(Category p_category, const StringName &p_name) const;

	// "theme_override_colors/font_color" and the like; false for other names.
	bool set_property(const StringName &p_name, const Variant &p_value);
	bool get_property(const StringName &p_name, Variant &r_value) const;

	static const char *category_prefix(Category p_category);
	static bool takes_object(Category p_category, Object *p_object);
};

} // namespace godot::internal

#endif // GODOT_STANDIN_THEME_OVERRIDES_H

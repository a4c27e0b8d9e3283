/*
 * Declares Theme, a Resource that stores items in six ordered maps, one per DataType, each keyed
 * by a "theme_type/name" string. The public set, get, has and clear calls for icons, styleboxes,
 * fonts, font sizes, colors and constants take a name and a theme type. The private _set_item,
 * _get_item, _has_item and _clear_item helpers take that same pair plus a DataType. The default
 * base scale, font and font size each have a setter, a getter and a has_ query.
 */
#ifndef GODOT_THEME_HPP
#define GODOT_THEME_HPP

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

#include <map>

namespace godot {

// Forward declarations are enough, since items are held as Variant and the full types are not
// needed here.
class Font;
class StyleBox;
class Texture2D;

class Theme : public Resource {
	GDEXTENSION_CLASS(Theme, Resource)

public:
	// DATA_TYPE_MAX is a count, not a kind of item. It sizes _items at 6, so valid indexes run
	// from 0 to 5.
	enum DataType {
		DATA_TYPE_COLOR = 0,
		DATA_TYPE_CONSTANT = 1,
		DATA_TYPE_FONT = 2,
		DATA_TYPE_FONT_SIZE = 3,
		DATA_TYPE_ICON = 4,
		DATA_TYPE_STYLEBOX = 5,
		DATA_TYPE_MAX = 6,
	};

private:
	// Items per data type, keyed "theme_type/name".
	std::map<String, Variant> _items[DATA_TYPE_MAX];

	// For example, name "font_color" with theme type "Button" and DATA_TYPE_COLOR gives key
	// "Button/font_color" in _items[0]. The same pair under DATA_TYPE_CONSTANT is a separate entry
	// in _items[1].
	void _set_item(DataType p_type, const StringName &p_name, const StringName &p_theme_type, const Variant &p_value);
	Variant _get_item(DataType p_type, const StringName &p_name, const StringName &p_theme_type) const;
	bool _has_item(DataType p_type, const StringName &p_name, const StringName &p_theme_type) const;
	void _clear_item(DataType p_type, const StringName &p_name, const StringName &p_theme_type);

protected:
	static void _bind_methods() {}

public:
	// Font sizes and constants pass as int32_t, colors as Color, and icons, styleboxes and fonts
	// as Ref handles; the only storage for items is the Variant maps in _items.
	void set_icon(const StringName &name, const StringName &theme_type, const Ref<Texture2D> &texture);
	Ref<Texture2D> get_icon(const StringName &name, const StringName &theme_type) const;
	bool has_icon(const StringName &name, const StringName &theme_type) const;
	void clear_icon(const StringName &name, const StringName &theme_type);
	void set_stylebox(const StringName &name, const StringName &theme_type, const Ref<StyleBox> &texture);
	Ref<StyleBox> get_stylebox(const StringName &name, const StringName &theme_type) const;
	bool has_stylebox(const StringName &name, const StringName &theme_type) const;
	void clear_stylebox(const StringName &name, const StringName &theme_type);
	void set_font(const StringName &name, const StringName &theme_type, const Ref<Font> &font);
	Ref<Font> get_font(const StringName &name, const StringName &theme_type) const;
	bool has_font(const StringName &name, const StringName &theme_type) const;
	void clear_font(const StringName &name, const StringName &theme_type);
	void set_font_size(const StringName &name, const StringName &theme_type, int32_t font_size);
	int32_t get_font_size(const StringName &name, const StringName &theme_type) const;
	bool has_font_size(const StringName &name, const StringName &theme_type) const;
	void clear_font_size(const StringName &name, const StringName &theme_type);
	void set_color(const StringName &name, const StringName &theme_type, const Color &color);
	Color get_color(const StringName &name, const StringName &theme_type) const;
	bool has_color(const StringName &name, const StringName &theme_type) const;
	void clear_color(const StringName &name, const StringName &theme_type);
	void set_constant(const StringName &name, const StringName &theme_type, int32_t constant);
	int32_t get_constant(const StringName &name, const StringName &theme_type) const;
	bool has_constant(const StringName &name, const StringName &theme_type) const;
	void clear_constant(const StringName &name, const StringName &theme_type);
	// Each default has a has_ query next to its getter, so callers get a separate answer about
	// presence alongside the value.
	void set_default_base_scale(double base_scale);
	double get_default_base_scale() const;
	bool has_default_base_scale() const;
	void set_default_font(const Ref<Font> &font);
	Ref<Font> get_default_font() const;
	bool has_default_font() const;
	void set_default_font_size(int32_t font_size);
	int32_t get_default_font_size() const;
	bool has_default_font_size() const;
	PackedStringArray get_type_list() const;
	void clear();
};

} // namespace godot

VARIANT_ENUM_CAST(Theme::DataType);

#endif // GODOT_THEME_HPP

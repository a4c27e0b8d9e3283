/*
 * Stores theme items in one map per DataType, keyed by "theme_type/name" strings built by
 * item_key. Each typed set, get, has and clear method forwards to the four generic item helpers
 * with its DataType. Setting or clearing any item emits changed, even when clearing an item that
 * was never present. Getters for missing items return a null Ref, a default Color, -1 for font
 * sizes or 0 for constants. The default base scale, font and font size are ordinary object
 * properties rather than map entries, and Font supplies fixed-ratio metrics derived only from the
 * requested size.
 */
#include <godot_cpp/classes/theme.hpp>

#include <godot_cpp/classes/font.hpp>
#include <godot_cpp/classes/style_box.hpp>
#include <godot_cpp/classes/texture2d.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"

#include <cmath>
#include <set>

namespace godot {

namespace {

// The type comes first and the name second, e.g. name "font_color" of type "Button" gives
// "Button/font_color"; get_type_list recovers the type from the text before the first slash.
String item_key(const StringName &p_name, const StringName &p_theme_type) {
	return String(p_theme_type) + String("/") + String(p_name);
}

} // namespace

// ---------------------------------------------------------------- Font

double Font::get_height(int32_t font_size) const {
	// Height is ascent plus descent; e.g. size 16 gives ceil(17.0) + floor(6.0) = 23.
	return get_ascent(font_size) + get_descent(font_size);
}

double Font::get_ascent(int32_t font_size) const {
	// Ascent rounds up; e.g. size 14 gives ceil(14.875) = 15.
	return std::ceil(font_size * 1.0625);
}

double Font::get_descent(int32_t font_size) const {
	// Descent rounds down; e.g. size 14 gives floor(5.25) = 5.
	return std::floor(font_size * 0.375);
}

String Font::get_font_name() const {
	return String();
}

// ---------------------------------------------------------------- Theme

void Theme::_set_item(DataType p_type, const StringName &p_name, const StringName &p_theme_type, const Variant &p_value) {
	// Overwrites any earlier value under the same key, and changed fires even when the value is
	// unchanged.
	_items[p_type][item_key(p_name, p_theme_type)] = p_value;
	emit_changed();
}

Variant Theme::_get_item(DataType p_type, const StringName &p_name, const StringName &p_theme_type) const {
	auto it = _items[p_type].find(item_key(p_name, p_theme_type));
	// A missing item yields a NIL Variant, which each typed getter maps to its own default.
	return it == _items[p_type].end() ? Variant() : it->second;
}

bool Theme::_has_item(DataType p_type, const StringName &p_name, const StringName &p_theme_type) const {
	return _items[p_type].count(item_key(p_name, p_theme_type)) > 0;
}

void Theme::_clear_item(DataType p_type, const StringName &p_name, const StringName &p_theme_type) {
	// Erasing a key that is not present changes nothing in the map, but changed is still emitted.
	_items[p_type].erase(item_key(p_name, p_theme_type));
	emit_changed();
}

void Theme::set_icon(const StringName &name, const StringName &theme_type, const Ref<Texture2D> &texture) {
	_set_item(DATA_TYPE_ICON, name, theme_type, texture);
}

Ref<Texture2D> Theme::get_icon(const StringName &name, const StringName &theme_type) const {
	// A missing icon converts to a null Ref.
	return Ref<Texture2D>(_get_item(DATA_TYPE_ICON, name, theme_type));
}

bool Theme::has_icon(const StringName &name, const StringName &theme_type) const {
	return _has_item(DATA_TYPE_ICON, name, theme_type);
}

void Theme::clear_icon(const StringName &name, const StringName &theme_type) {
	_clear_item(DATA_TYPE_ICON, name, theme_type);
}

void Theme::set_stylebox(const StringName &name, const StringName &theme_type, const Ref<StyleBox> &texture) {
	_set_item(DATA_TYPE_STYLEBOX, name, theme_type, texture);
}

Ref<StyleBox> Theme::get_stylebox(const StringName &name, const StringName &theme_type) const {
	return Ref<StyleBox>(_get_item(DATA_TYPE_STYLEBOX, name, theme_type));
}

bool Theme::has_stylebox(const StringName &name, const StringName &theme_type) const {
	return _has_item(DATA_TYPE_STYLEBOX, name, theme_type);
}

void Theme::clear_stylebox(const StringName &name, const StringName &theme_type) {
	_clear_item(DATA_TYPE_STYLEBOX, name, theme_type);
}

void Theme::set_font(const StringName &name, const StringName &theme_type, const Ref<Font> &font) {
	_set_item(DATA_TYPE_FONT, name, theme_type, font);
}

Ref<Font> Theme::get_font(const StringName &name, const StringName &theme_type) const {
	return Ref<Font>(_get_item(DATA_TYPE_FONT, name, theme_type));
}

bool Theme::has_font(const StringName &name, const StringName &theme_type) const {
	return _has_item(DATA_TYPE_FONT, name, theme_type);
}

void Theme::clear_font(const StringName &name, const StringName &theme_type) {
	_clear_item(DATA_TYPE_FONT, name, theme_type);
}

void Theme::set_font_size(const StringName &name, const StringName &theme_type, int32_t font_size) {
	_set_item(DATA_TYPE_FONT_SIZE, name, theme_type, font_size);
}

int32_t Theme::get_font_size(const StringName &name, const StringName &theme_type) const {
	Variant value = _get_item(DATA_TYPE_FONT_SIZE, name, theme_type);
	// A missing size reads as -1, so an absent entry can be told apart from a stored 0.
	return value.get_type() == Variant::NIL ? -1 : int32_t(int64_t(value));
}

bool Theme::has_font_size(const StringName &name, const StringName &theme_type) const {
	return _has_item(DATA_TYPE_FONT_SIZE, name, theme_type);
}

void Theme::clear_font_size(const StringName &name, const StringName &theme_type) {
	_clear_item(DATA_TYPE_FONT_SIZE, name, theme_type);
}

void Theme::set_color(const StringName &name, const StringName &theme_type, const Color &color) {
	_set_item(DATA_TYPE_COLOR, name, theme_type, color);
}

Color Theme::get_color(const StringName &name, const StringName &theme_type) const {
	Variant value = _get_item(DATA_TYPE_COLOR, name, theme_type);
	// Anything other than a stored Color, including a missing item, gives the default Color().
	return value.get_type() == Variant::COLOR ? Color(value) : Color();
}

bool Theme::has_color(const StringName &name, const StringName &theme_type) const {
	return _has_item(DATA_TYPE_COLOR, name, theme_type);
}

void Theme::clear_color(const StringName &name, const StringName &theme_type) {
	_clear_item(DATA_TYPE_COLOR, name, theme_type);
}

void Theme::set_constant(const StringName &name, const StringName &theme_type, int32_t constant) {
	_set_item(DATA_TYPE_CONSTANT, name, theme_type, constant);
}

int32_t Theme::get_constant(const StringName &name, const StringName &theme_type) const {
	Variant value = _get_item(DATA_TYPE_CONSTANT, name, theme_type);
	// A missing constant reads as 0, the same as a stored 0; has_constant tells the two cases
	// apart.
	return value.get_type() == Variant::NIL ? 0 : int32_t(int64_t(value));
}

bool Theme::has_constant(const StringName &name, const StringName &theme_type) const {
	return _has_item(DATA_TYPE_CONSTANT, name, theme_type);
}

void Theme::clear_constant(const StringName &name, const StringName &theme_type) {
	_clear_item(DATA_TYPE_CONSTANT, name, theme_type);
}

void Theme::set_default_base_scale(double base_scale) {
	set("default_base_scale", base_scale);
}

double Theme::get_default_base_scale() const {
	return get("default_base_scale");
}

bool Theme::has_default_base_scale() const {
	// Only a positive scale counts as set, so 0 or a negative value means there is no default.
	return get_default_base_scale() > 0.0;
}

void Theme::set_default_font(const Ref<Font> &font) {
	set("default_font", font);
}

Ref<Font> Theme::get_default_font() const {
	return Ref<Font>(get("default_font"));
}

bool Theme::has_default_font() const {
	return get_default_font().is_valid();
}

void Theme::set_default_font_size(int32_t font_size) {
	set("default_font_size", font_size);
}

int32_t Theme::get_default_font_size() const {
	return int32_t(int64_t(get("default_font_size")));
}

bool Theme::has_default_font_size() const {
	// Only sizes above 0 count as a default font size.
	return get_default_font_size() > 0;
}

PackedStringArray Theme::get_type_list() const {
	// std::set removes duplicates and sorts its entries, so a type used by several items or kinds
	// appears once, in ascending order.
	std::set<String> types;
	for (int i = 0; i < DATA_TYPE_MAX; i++) {
		for (const auto &entry : _items[i]) {
			types.insert(entry.first.get_slice("/", 0));
		}
	}
	PackedStringArray list;
	for (const String &type : types) {
		list.push_back(type);
	}
	return list;
}

void Theme::clear() {
	// Empties every item kind but leaves the default scale, font and font size untouched.
	for (int i = 0; i < DATA_TYPE_MAX; i++) {
		_items[i].clear();
	}
	// A single changed signal is emitted for the whole clear.
	emit_changed();
}

namespace internal {

GODOT_STANDIN_REGISTER_TYPES(register_theme_types, 157) {
	ClassRegistry::register_engine_class<Theme>();
	// Font is registered with true, as the base shape classes are.
	ClassRegistry::register_engine_class<Font>(true);
}

} // namespace internal

} // namespace godot

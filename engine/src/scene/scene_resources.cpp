// The parts of the scene classes that use resources: theme items, icons and textures, viewport
// textures, and scenes loaded from files.

#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/font.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/split_container.hpp>
#include <godot_cpp/classes/style_box.hpp>
#include <godot_cpp/classes/tab_container.hpp>
#include <godot_cpp/classes/texture2d.hpp>
#include <godot_cpp/classes/texture_rect.hpp>
#include <godot_cpp/classes/theme.hpp>
#include <godot_cpp/classes/tree_item.hpp>
#include <godot_cpp/classes/viewport.hpp>
#include <godot_cpp/classes/viewport_texture.hpp>
#include <godot_cpp/classes/window.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "resources/class_catalogue.h"
#include "scene/control_data.h"
#include "scene/node_data.h"
#include "scene/scene_bind.h"
#include "scene/scene_tree_data.h"
#include "scene/viewport_data.h"
#include "scene/window_data.h"

namespace godot {

namespace {

using Category = internal::ThemeOverrides::Category;

// The theme types an item is looked up under: the variation or the given type, then the class and its ancestors.
std::vector<StringName> theme_types(const Object *p_object, const StringName &p_theme_type, const StringName &p_variation) {
	std::vector<StringName> types;
	// An explicit theme type replaces the whole list: neither the variation nor the class chain is
	// searched.
	if (p_theme_type != StringName()) {
		types.push_back(p_theme_type);
		return types;
	}
	if (p_variation != StringName()) {
		types.push_back(p_variation);
	}
	// Walks parent records upward from the instance's engine class and stops after Control or
	// Window, so classes above those are not searched; a class X derived directly from Control
	// with variation V gives V, X, Control.
	for (internal::ClassRecord *record = internal::ClassRegistry::get(p_object->_get_engine_class_name()); record; record = record->parent) {
		types.push_back(record->name);
		if (record->name == StringName("Control") || record->name == StringName("Window")) {
			break;
		}
	}
	return types;
}

// The themes that apply to a control or window, nearest first.
std::vector<Ref<Theme>> theme_chain(const Node *p_node) {
	// Walks up through parents; nodes that are neither Control nor Window are passed over without
	// ending the walk, so a Control under a plain Node still reaches a themed ancestor above it.
	std::vector<Ref<Theme>> themes;
	for (const Node *n = p_node; n; n = n->get_parent()) {
		Variant theme;
		if (const Control *c = Object::cast_to<Control>(n)) {
			theme = c->_control_data().theme;
		} else if (const Window *w = Object::cast_to<Window>(n)) {
			theme = w->_window_data().theme;
		} else {
			continue;
		}
		// Only valid themes are kept; the list may be empty, in which case lookups return their
		// fallback.
		Ref<Theme> t = theme;
		if (t.is_valid()) {
			themes.push_back(t);
		}
	}
	return themes;
}

template <class R, class Has, class Get>
R lookup(const Node *p_node, const internal::ThemeOverrides &p_overrides, Category p_category, const StringName &p_name, const StringName &p_theme_type, const StringName &p_variation, Has p_has, Get p_get, R p_fallback) {
	// Local overrides apply only when no type is given or the given type equals the node's own
	// class; an override counts as found when the stored Variant is not NIL.
	if (p_theme_type == StringName() || p_theme_type == StringName(p_node->get_class())) {
		Variant v = p_overrides.get(p_category, p_name);
		if (v.get_type() != Variant::NIL) {
			return R(v);
		}
	}
	std::vector<StringName> types = theme_types(p_node, p_theme_type, p_variation);
	// Theme order wins over type order: the nearest theme is searched under every type before a
	// farther theme is tried, so a nearer theme's Control entry beats a farther theme's entry for
	// the exact class.
	for (const Ref<Theme> &theme : theme_chain(p_node)) {
		for (const StringName &type : types) {
			if (p_has(theme, p_name, type)) {
				return p_get(theme, p_name, type);
			}
		}
	}
	// The fallback is evaluated by the caller before the search begins, for fonts by calling
	// get_theme_default_font.
	return p_fallback;
}

} // namespace

// ---------------------------------------------------------------- Control

void Control::set_theme(const Ref<Theme> &theme) {
	// The theme is stored first, then the theme-changed notification is sent to this control.
	_cd->theme = theme;
	notification(NOTIFICATION_THEME_CHANGED);
}

Ref<Theme> Control::get_theme() const {
	return _cd->theme;
}

void Control::add_theme_icon_override(const StringName &name, const Ref<Texture2D> &texture) {
	// A null resource is rejected with an error and existing overrides stay untouched.
	ERR_FAIL_COND(texture.is_null());
	_cd->theme_overrides.set(Category::ICONS, name, texture);
	_theme_override_changed();
}

void Control::add_theme_stylebox_override(const StringName &name, const Ref<StyleBox> &stylebox) {
	ERR_FAIL_COND(stylebox.is_null());
	_cd->theme_overrides.set(Category::STYLES, name, stylebox);
	_theme_override_changed();
}

void Control::add_theme_font_override(const StringName &name, const Ref<Font> &font) {
	ERR_FAIL_COND(font.is_null());
	_cd->theme_overrides.set(Category::FONTS, name, font);
	_theme_override_changed();
}

Ref<Texture2D> Control::get_theme_icon(const StringName &name, const StringName &theme_type) const {
	// Icons fall back to a null reference when neither the overrides nor any theme has one.
	return lookup<Ref<Texture2D>>(
			this, _cd->theme_overrides, Category::ICONS, name, theme_type, _cd->theme_type_variation,
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->has_icon(n, ty); },
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->get_icon(n, ty); }, Ref<Texture2D>());
}

Ref<StyleBox> Control::get_theme_stylebox(const StringName &name, const StringName &theme_type) const {
	return lookup<Ref<StyleBox>>(
			this, _cd->theme_overrides, Category::STYLES, name, theme_type, _cd->theme_type_variation,
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->has_stylebox(n, ty); },
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->get_stylebox(n, ty); }, Ref<StyleBox>());
}

Ref<Font> Control::get_theme_font(const StringName &name, const StringName &theme_type) const {
	// Fonts fall back to the first default font found along the theme chain, or null.
	return lookup<Ref<Font>>(
			this, _cd->theme_overrides, Category::FONTS, name, theme_type, _cd->theme_type_variation,
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->has_font(n, ty); },
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->get_font(n, ty); }, get_theme_default_font());
}

Ref<Font> Control::get_theme_default_font() const {
	// The nearest theme with a valid default font wins; themes whose default font is null are
	// skipped.
	for (const Ref<Theme> &theme : theme_chain(this)) {
		Ref<Font> font = theme->get_default_font();
		if (font.is_valid()) {
			return font;
		}
	}
	return Ref<Font>();
}

// ---------------------------------------------------------------- Window

void Window::set_theme(const Ref<Theme> &theme) {
	_wd->theme = theme;
	notification(NOTIFICATION_THEME_CHANGED);
}

Ref<Theme> Window::get_theme() const {
	return _wd->theme;
}

void Window::add_theme_icon_override(const StringName &name, const Ref<Texture2D> &texture) {
	ERR_FAIL_COND(texture.is_null());
	// Stored under the same category that get_theme_icon reads first, so a window's own override
	// beats any theme.
	_wd->theme_overrides.set(Category::ICONS, name, texture);
}

void Window::add_theme_stylebox_override(const StringName &name, const Ref<StyleBox> &stylebox) {
	ERR_FAIL_COND(stylebox.is_null());
	_wd->theme_overrides.set(Category::STYLES, name, stylebox);
}

void Window::add_theme_font_override(const StringName &name, const Ref<Font> &font) {
	ERR_FAIL_COND(font.is_null());
	_wd->theme_overrides.set(Category::FONTS, name, font);
}

// Same search as the Control version, using the window's own overrides and variation.
Ref<Texture2D> Window::get_theme_icon(const StringName &name, const StringName &theme_type) const {
	return lookup<Ref<Texture2D>>(
			this, _wd->theme_overrides, Category::ICONS, name, theme_type, _wd->theme_type_variation,
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->has_icon(n, ty); },
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->get_icon(n, ty); }, Ref<Texture2D>());
}

Ref<StyleBox> Window::get_theme_stylebox(const StringName &name, const StringName &theme_type) const {
	return lookup<Ref<StyleBox>>(
			this, _wd->theme_overrides, Category::STYLES, name, theme_type, _wd->theme_type_variation,
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->has_stylebox(n, ty); },
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->get_stylebox(n, ty); }, Ref<StyleBox>());
}

Ref<Font> Window::get_theme_font(const StringName &name, const StringName &theme_type) const {
	return lookup<Ref<Font>>(
			this, _wd->theme_overrides, Category::FONTS, name, theme_type, _wd->theme_type_variation,
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->has_font(n, ty); },
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->get_font(n, ty); }, get_theme_default_font());
}

Ref<Font> Window::get_theme_default_font() const {
	for (const Ref<Theme> &theme : theme_chain(this)) {
		Ref<Font> font = theme->get_default_font();
		if (font.is_valid()) {
			return font;
		}
	}
	return Ref<Font>();
}

// ---------------------------------------------------------------- theme values

namespace {

// Values of the default theme where neither an override nor a theme has the item.
int32_t default_constant(const StringName &p_name, const Object *p_object) {
	String name = p_name;
	if (name == "separation") {
		// A SplitContainer gets 12 for separation; any other class gets 4.
		return Object::cast_to<SplitContainer>(p_object) ? 12 : 4;
	}
	if (name == "h_separation" || name == "v_separation") {
		return 4;
	}
	// Every other constant defaults to 0, which has_theme_constant treats as absent.
	return 0;
}

// Same type and theme order as lookup but without overrides; reports whether any theme in the
// chain has the item under any of the types.
bool theme_has(const Node *p_node, Category p_category, const StringName &p_name, const StringName &p_theme_type, const StringName &p_variation) {
	std::vector<StringName> types = theme_types(p_node, p_theme_type, p_variation);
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
				// Categories outside the six listed never match.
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

} // namespace

// Defines the font size, color and constant getters and the six has_theme_* checks for a class,
// given expressions for its override store and variation. Colors default to opaque white.
// has_theme_constant also counts a nonzero built-in default, so "separation" is always reported
// present while an unset constant whose default is 0 is not.
#define SCENE_THEME_VALUE_GETTERS(m_class, m_overrides, m_variation)                                                                                          \
	int32_t m_class::get_theme_font_size(const StringName &name, const StringName &theme_type) const {                                                        \
		return lookup<int32_t>(                                                                                                                               \
				this, m_overrides, Category::FONT_SIZES, name, theme_type, m_variation,                                                                       \
				[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->has_font_size(n, ty); },                                       \
				[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->get_font_size(n, ty); }, get_theme_default_font_size());       \
	}                                                                                                                                                         \
	Color m_class::get_theme_color(const StringName &name, const StringName &theme_type) const {                                                              \
		return lookup<Color>(                                                                                                                                 \
				this, m_overrides, Category::COLORS, name, theme_type, m_variation,                                                                           \
				[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->has_color(n, ty); },                                           \
				[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->get_color(n, ty); }, Color(1, 1, 1, 1));                       \
	}                                                                                                                                                         \
	int32_t m_class::get_theme_constant(const StringName &name, const StringName &theme_type) const {                                                         \
		return lookup<int32_t>(                                                                                                                               \
				this, m_overrides, Category::CONSTANTS, name, theme_type, m_variation,                                                                        \
				[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->has_constant(n, ty); },                                        \
				[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->get_constant(n, ty); }, default_constant(name, this));         \
	}                                                                                                                                                         \
	bool m_class::has_theme_icon(const StringName &name, const StringName &theme_type) const {                                                                \
		return has_theme_icon_override(name) || theme_has(this, Category::ICONS, name, theme_type, m_variation);                                              \
	}                                                                                                                                                         \
	bool m_class::has_theme_stylebox(const StringName &name, const StringName &theme_type) const {                                                            \
		return has_theme_stylebox_override(name) || theme_has(this, Category::STYLES, name, theme_type, m_variation);                                         \
	}                                                                                                                                                         \
	bool m_class::has_theme_font(const StringName &name, const StringName &theme_type) const {                                                                \
		return has_theme_font_override(name) || theme_has(this, Category::FONTS, name, theme_type, m_variation);                                              \
	}                                                                                                                                                         \
	bool m_class::has_theme_font_size(const StringName &name, const StringName &theme_type) const {                                                           \
		return has_theme_font_size_override(name) || theme_has(this, Category::FONT_SIZES, name, theme_type, m_variation);                                    \
	}                                                                                                                                                         \
	bool m_class::has_theme_color(const StringName &name, const StringName &theme_type) const {                                                               \
		return has_theme_color_override(name) || theme_has(this, Category::COLORS, name, theme_type, m_variation);                                            \
	}                                                                                                                                                         \
	bool m_class::has_theme_constant(const StringName &name, const StringName &theme_type) const {                                                            \
		return has_theme_constant_override(name) || theme_has(this, Category::CONSTANTS, name, theme_type, m_variation) || default_constant(name, this) != 0; \
	}

// Expanded once per class, reaching the override store and variation through that class's private
// data pointer.
SCENE_THEME_VALUE_GETTERS(Control, _cd->theme_overrides, _cd->theme_type_variation)
SCENE_THEME_VALUE_GETTERS(Window, _wd->theme_overrides, _wd->theme_type_variation)

// ---------------------------------------------------------------- textures of controls

void Button::set_button_icon(const Ref<Texture2D> &texture) {
	_icon = texture;
	// The icon affects the button's minimum size, so a recompute is requested.
	update_minimum_size();
}

Ref<Texture2D> Button::get_button_icon() const {
	return _icon;
}

void TextureRect::set_texture(const Ref<Texture2D> &texture) {
	_texture = texture;
	update_minimum_size();
}

Ref<Texture2D> TextureRect::get_texture() const {
	return _texture;
}

void TreeItem::set_icon(int32_t column, const Ref<Texture2D> &texture) {
	ERR_FAIL_COND(column < 0);
	_cell(column).icon = texture;
}

Ref<Texture2D> TreeItem::get_icon(int32_t column) const {
	const Cell *cell = _cell_or_null(column);
	// A column without a cell gives a null icon rather than an error.
	return cell ? Ref<Texture2D>(cell->icon) : Ref<Texture2D>();
}

void TreeItem::add_button(int32_t column, const Ref<Texture2D> &button, int32_t id, bool disabled, const String &tooltip_text) {
	ERR_FAIL_COND(column < 0);
	ERR_FAIL_COND(button.is_null());
	Cell &cell = _cell(column);
	Cell::Button b;
	b.texture = button;
	// A negative id is replaced by the button's position in the cell, so adding with -1 to a cell
	// holding two buttons gives id 2.
	b.id = id < 0 ? int32_t(cell.buttons.size()) : id;
	b.disabled = disabled;
	b.tooltip = tooltip_text;
	cell.buttons.push_back(b);
}

void TabContainer::set_tab_icon(int32_t tab_idx, const Ref<Texture2D> &icon) {
	// The index must lie in 0 to tab count minus one; otherwise an error is printed and nothing
	// changes.
	ERR_FAIL_INDEX(tab_idx, get_tab_count());
	_info(tab_idx).icon = icon;
}

Ref<Texture2D> TabContainer::get_tab_icon(int32_t tab_idx) const {
	const TabInfo *info = _info_or_null(tab_idx);
	// When no tab info is found the result is a null reference.
	return info ? Ref<Texture2D>(info->icon) : Ref<Texture2D>();
}

// ---------------------------------------------------------------- viewport textures

Ref<ViewportTexture> Viewport::get_texture() const {
	// Created on first request and cached in the viewport data, so later calls return the same
	// texture object.
	Ref<ViewportTexture> texture = _vd->texture;
	if (texture.is_null()) {
		texture.instantiate();
		texture->_set_viewport(this);
		_vd->texture = texture;
	}
	return texture;
}

// ---------------------------------------------------------------- scenes from files

Error SceneTree::change_scene_to_file(const String &path) {
	// A path that does not load as a PackedScene reports ERR_CANT_OPEN with the path in the
	// message.
	Ref<PackedScene> packed = ResourceLoader::get_singleton()->load(path);
	ERR_FAIL_COND_V_MSG(packed.is_null(), ERR_CANT_OPEN, String("SceneTree::change_scene_to_file: Can't load scene at path: ") + path + String("."));
	return change_scene_to_packed(packed);
}

Error SceneTree::change_scene_to_packed(const Ref<PackedScene> &packed_scene) {
	ERR_FAIL_COND_V_MSG(packed_scene.is_null(), ERR_INVALID_PARAMETER, "Can't change to a null PackedScene.");
	// A scene that cannot be instantiated fails with ERR_CANT_OPEN and a null instance with
	// ERR_CANT_CREATE; OK means only that the switch has been queued.
	ERR_FAIL_COND_V(!packed_scene->can_instantiate(), ERR_CANT_OPEN);
	Node *new_scene = packed_scene->instantiate();
	ERR_FAIL_NULL_V(new_scene, ERR_CANT_CREATE);
	// The old scene leaves and the new one enters with the deferred calls.
	call_deferred("_change_scene", new_scene);
	return OK;
}

Error SceneTree::reload_current_scene() {
	Node *scene = get_current_scene();
	ERR_FAIL_NULL_V(scene, ERR_UNCONFIGURED);
	// Reloading requires a current scene with a non-empty file path; otherwise ERR_UNCONFIGURED is
	// returned.
	String path = scene->get_scene_file_path();
	ERR_FAIL_COND_V(path.is_empty(), ERR_UNCONFIGURED);
	return change_scene_to_file(path);
}

namespace internal {

namespace {

// The theme override entries an instance lists: every theme item of its class, stored when overridden.
void list_theme_overrides(const Object *p_object, const ThemeOverrides &p_overrides, std::vector<PropertyInfo> &r_list) {
	// Classes with no catalogue entry or no theme items add nothing, not even the group header.
	const CatalogueClass *entry = ClassCatalogue::get(p_object->_get_engine_class_name());
	if (!entry || entry->theme_items.empty()) {
		return;
	}
	// The group entry with prefix "theme_override_" places the following properties that start
	// with that prefix under "Theme Overrides" in the inspector.
	r_list.push_back(PropertyInfo(Variant::NIL, "Theme Overrides", PROPERTY_HINT_NONE, "theme_override_", PROPERTY_USAGE_GROUP));
	for (const auto &category : entry->theme_items) {
		Category c;
		// Object-valued categories (fonts, icons, styles) keep the OBJECT type and resource-type
		// hint, with hint_string naming the resource class; colors and integer categories replace
		// these.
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
			// Category names other than the six known ones are skipped, so c is never used unset.
			continue;
		}
		for (const String &item : category.second) {
			// Every item is listed and checkable; only overridden ones also get STORAGE and
			// CHECKED, so a saved scene keeps just the overrides set on this instance.
			uint32_t usage = PROPERTY_USAGE_EDITOR | PROPERTY_USAGE_CHECKABLE;
			if (p_overrides.has(c, StringName(item))) {
				usage |= PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_CHECKED;
			}
			r_list.push_back(PropertyInfo(type, StringName(String(ThemeOverrides::category_prefix(c)) + item), hint, hint_string, usage));
		}
	}
}

} // namespace

// Adds theme override listings to Control and Window property lists, registers ViewportTexture,
// binds the methods defined here through SCENE_BIND, and sets how scenes from files are instanced.
GODOT_STANDIN_REGISTER_TYPES(register_scene_resource_types, 250) {
	ClassRegistry::add_property_list_extender("Control", [](const Object *p_object, std::vector<PropertyInfo> &r_list) {
		list_theme_overrides(p_object, static_cast<const Control *>(p_object)->_theme_overrides(), r_list);
	});
	ClassRegistry::add_property_list_extender("Window", [](const Object *p_object, std::vector<PropertyInfo> &r_list) {
		list_theme_overrides(p_object, static_cast<const Window *>(p_object)->_window_data().theme_overrides, r_list);
	});
	ClassRegistry::register_engine_class<ViewportTexture>();
	SCENE_BIND(ViewportTexture, set_viewport_path_in_scene);
	SCENE_BIND(ViewportTexture, get_viewport_path_in_scene);
	SCENE_BIND(Viewport, get_texture);
	SCENE_BIND(SceneTree, change_scene_to_file);
	SCENE_BIND(SceneTree, change_scene_to_packed);
	SCENE_BIND(SceneTree, reload_current_scene);
	SCENE_BIND(Control, add_theme_stylebox_override);
	SCENE_BIND(Control, add_theme_font_override);
	SCENE_BIND(Control, add_theme_icon_override);
	// The extra argument is an empty StringName; an empty theme_type makes lookup search the
	// overrides and the full type list.
	SCENE_BIND(Control, get_theme_stylebox, { StringName() });
	SCENE_BIND(Control, get_theme_font, { StringName() });
	SCENE_BIND(Control, get_theme_icon, { StringName() });
	// Scenes instanced from a file duplicate by instancing the file again.
	scene_file_instantiator() = [](const String &p_path) -> Node * {
		// Returns null when the path does not load as a PackedScene, so callers must check the
		// result.
		Ref<PackedScene> packed = ResourceLoader::get_singleton()->load(p_path);
		return packed.is_valid() ? packed->instantiate() : nullptr;
	};
}

} // namespace internal

} // namespace godot

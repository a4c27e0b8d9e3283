/*
 * Keeps a window's state in a WindowData block that each Window allocates and frees, with the
 * window size stored as its viewport size. set_size clamps to the min and max limits and sends
 * NOTIFICATION_WM_SIZE_CHANGED only when the size really changes. A visibility change updates the
 * parent window's exclusive child, notifies and signals, and may remove the window from its
 * parent. Every pop-up method first works out a rectangle from the parent viewport's visible area,
 * then goes through _popup_at, which shows the window and grows it to the minimum size of its
 * contents. Theme overrides are stored by category and resolved through the shared theme lookup
 * helpers, while _set and _get route properties by name to the setters and getters.
 */
#include <godot_cpp/classes/window.hpp>

#include <godot_cpp/classes/canvas_item.hpp>
#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/font.hpp>
#include <godot_cpp/classes/style_box.hpp>
#include <godot_cpp/classes/texture2d.hpp>
#include <godot_cpp/classes/theme.hpp>

#include "core/class_registry.h"
#include "scene/node_data.h"
#include "scene/theme_lookup.h"
#include "scene/window_data.h"

namespace godot {

namespace {

// Property names of the flags, in Flags enum order. _set and _get find a flag's index by its
// position here, so this order must match the enum.
const char *const FLAG_PROPERTIES[Window::FLAG_MAX] = {
	"unresizable",
	"borderless",
	"always_on_top",
	"transparent",
	"unfocusable",
	"popup_window",
	"extend_to_title",
	"mouse_passthrough",
};

} // namespace

Window::Window() :
		_wd(new internal::WindowData()) {
	// A new window starts at 100x100, with no min or max limit applied.
	_set_viewport_size(Vector2i(100, 100));
}

Window::~Window() {
	delete _wd;
	// The pointer is cleared after deletion.
	_wd = nullptr;
}

void Window::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_ENTER_TREE: {
			// On entering the tree, only a window that is both exclusive and visible claims its
			// parent's exclusive-child slot. The parent is the Window that serves as the viewport
			// of this node's parent.
			if (_wd->exclusive && _wd->visible) {
				Window *parent = Object::cast_to<Window>(get_parent() ? get_parent()->get_viewport() : nullptr);
				if (parent) {
					parent->_wd->exclusive_child = get_instance_id();
				}
			}
		} break;
		case NOTIFICATION_EXIT_TREE: {
			// The slot is cleared only if this window still holds it, so another exclusive child
			// registered later is not dropped.
			Window *parent = Object::cast_to<Window>(get_parent() ? get_parent()->get_viewport() : nullptr);
			if (parent && parent->_wd->exclusive_child == get_instance_id()) {
				parent->_wd->exclusive_child = 0;
			}
		} break;
	}
}

Window *Window::_get_exclusive_child() const {
	// Returns null when no child is registered (id 0) or when the registered window has been
	// freed.
	return Object::cast_to<Window>(ObjectDB::get_instance(_wd->exclusive_child));
}

void Window::set_title(const String &title) {
	_wd->title = title;
	emit_signal("titlebar_changed");
}

String Window::get_title() const {
	return _wd->title;
}

int32_t Window::get_window_id() const {
	// A window in the tree with no parent node gets 0; every other window, including one outside
	// the tree, gets -1.
	return is_inside_tree() && get_parent() == nullptr ? 0 : -1;
}

void Window::set_initial_position(Window::WindowInitialPosition initial_position) {
	_wd->initial_position = initial_position;
}

Window::WindowInitialPosition Window::get_initial_position() const {
	return _wd->initial_position;
}

void Window::set_current_screen(int32_t index) {
	_wd->current_screen = index;
}

int32_t Window::get_current_screen() const {
	return _wd->current_screen;
}

void Window::set_position(const Vector2i &position) {
	_wd->position = position;
}

Vector2i Window::get_position() const {
	return _wd->position;
}

// There is no OS window, so this call, request_attention and the IME setters do nothing.
void Window::move_to_foreground() {}

void Window::set_size(const Vector2i &size) {
	Vector2i new_size = size;
	// A limit of zero or less turns off clamping on that axis. The max limit is applied after the
	// min limit, so max wins when they conflict: with min (200,0), max (150,0) and a request of
	// (100,100), x becomes 200 and then 150, giving (150,100).
	if (_wd->min_size.x > 0 && new_size.x < _wd->min_size.x) {
		new_size.x = _wd->min_size.x;
	}
	if (_wd->min_size.y > 0 && new_size.y < _wd->min_size.y) {
		new_size.y = _wd->min_size.y;
	}
	if (_wd->max_size.x > 0 && new_size.x > _wd->max_size.x) {
		new_size.x = _wd->max_size.x;
	}
	if (_wd->max_size.y > 0 && new_size.y > _wd->max_size.y) {
		new_size.y = _wd->max_size.y;
	}
	// An unchanged size returns early, so no notification is sent.
	if (new_size == _get_viewport_size()) {
		return;
	}
	_set_viewport_size(new_size);
	notification(NOTIFICATION_WM_SIZE_CHANGED);
}

Vector2i Window::get_size() const {
	return _get_viewport_size();
}

void Window::reset_size() {
	Vector2 min = get_contents_minimum_size();
	// The float minimum is truncated toward zero, and set_size still applies the limits.
	set_size(Vector2i(int32_t(min.x), int32_t(min.y)));
}

// There are no decorations, so these return the plain position and size.
Vector2i Window::get_position_with_decorations() const {
	return _wd->position;
}

Vector2i Window::get_size_with_decorations() const {
	return get_size();
}

// Changing either limit does not resize the window now; the new limits apply at the next set_size.
void Window::set_max_size(const Vector2i &max_size) {
	_wd->max_size = max_size;
}

Vector2i Window::get_max_size() const {
	return _wd->max_size;
}

void Window::set_min_size(const Vector2i &min_size) {
	_wd->min_size = min_size;
}

Vector2i Window::get_min_size() const {
	return _wd->min_size;
}

void Window::set_mode(Window::Mode mode) {
	_wd->mode = mode;
}

Window::Mode Window::get_mode() const {
	return _wd->mode;
}

void Window::set_flag(Window::Flags flag, bool enabled) {
	// An out-of-range flag logs an error and changes nothing; get_flag returns false in that case.
	ERR_FAIL_INDEX(int(flag), int(FLAG_MAX));
	_wd->flags[flag] = enabled;
}

bool Window::get_flag(Window::Flags flag) const {
	ERR_FAIL_INDEX_V(int(flag), int(FLAG_MAX), false);
	return _wd->flags[flag];
}

bool Window::is_maximize_allowed() const {
	return !_wd->flags[FLAG_RESIZE_DISABLED];
}

void Window::request_attention() {}

void Window::set_visible(bool visible) {
	// Because of this early return, a repeated show or hide sends no notification or signal.
	if (_wd->visible == visible) {
		return;
	}
	_wd->visible = visible;
	Window *parent = Object::cast_to<Window>(get_parent() ? get_parent()->get_viewport() : nullptr);
	// The exclusive-child slot is claimed on showing and released on hiding, but only while this
	// window holds it.
	if (parent && _wd->exclusive) {
		if (visible) {
			parent->_wd->exclusive_child = get_instance_id();
		} else if (parent->_wd->exclusive_child == get_instance_id()) {
			parent->_wd->exclusive_child = 0;
		}
	}
	notification(NOTIFICATION_VISIBILITY_CHANGED);
	emit_signal("visibility_changed");
	if (is_inside_tree()) {
		// Canvas items are told about the change only while the window is in the tree.
		CanvasItem::_host_visibility_changed(this, visible);
	}
	// The window is removed from its parent last, after the signals, so listeners still see it in
	// place.
	if (!visible && _wd->unparent_when_invisible && get_parent()) {
		get_parent()->remove_child(this);
	}
}

bool Window::is_visible() const {
	return _wd->visible;
}

void Window::hide() {
	set_visible(false);
}

void Window::show() {
	set_visible(true);
}

void Window::set_transient(bool transient) {
	_wd->transient = transient;
}

bool Window::is_transient() const {
	return _wd->transient;
}

void Window::set_exclusive(bool exclusive) {
	_wd->exclusive = exclusive;
}

bool Window::is_exclusive() const {
	return _wd->exclusive;
}

void Window::set_unparent_when_invisible(bool unparent) {
	_wd->unparent_when_invisible = unparent;
}

bool Window::can_draw() const {
	// Drawing requires the window to be both in the tree and visible.
	return is_inside_tree() && _wd->visible;
}

bool Window::has_focus() const {
	return _wd->focused;
}

void Window::grab_focus() {
	_wd->focused = true;
}

void Window::set_ime_active(bool active) {}

void Window::set_ime_position(const Vector2i &position) {}

bool Window::is_embedded() const {
	// A window is embedded when its parent's viewport embeds subwindows. It is false with no
	// parent.
	Node *parent = get_parent();
	Viewport *vp = parent ? parent->get_viewport() : nullptr;
	return vp && vp->is_embedding_subwindows();
}

Vector2 Window::_get_engine_contents_minimum_size() const {
	return Vector2();
}

Vector2 Window::get_contents_minimum_size() const {
	// The script override is used only when one is registered; otherwise the engine default, a
	// zero vector, is used. That base then grows to cover each visible, non-top-level Control
	// child: its combined minimum size plus its position, with a negative coordinate counted as 0.
	// For example, a child at (10,-5) with a minimum of (100,40) makes the result at least
	// (110,40).
	Vector2 min = internal::ClassRegistry::is_virtual_overridden(_get_engine_class_name(), "_get_contents_minimum_size") ? _get_contents_minimum_size() : _get_engine_contents_minimum_size();
	for (Node *child : _node_data().children) {
		Control *c = Object::cast_to<Control>(child);
		if (c && c->is_visible() && !c->is_set_as_top_level()) {
			Vector2 cms = c->get_combined_minimum_size();
			Vector2 pos = c->get_position();
			min.x = MAX(min.x, cms.x + MAX(pos.x, real_t(0)));
			min.y = MAX(min.y, cms.y + MAX(pos.y, real_t(0)));
		}
	}
	return min;
}

void Window::set_content_scale_size(const Vector2i &size) {
	_wd->content_scale_size = size;
}

Vector2i Window::get_content_scale_size() const {
	return _wd->content_scale_size;
}

void Window::set_content_scale_mode(Window::ContentScaleMode mode) {
	_wd->content_scale_mode = mode;
}

Window::ContentScaleMode Window::get_content_scale_mode() const {
	return _wd->content_scale_mode;
}

void Window::set_content_scale_aspect(Window::ContentScaleAspect aspect) {
	_wd->content_scale_aspect = aspect;
}

Window::ContentScaleAspect Window::get_content_scale_aspect() const {
	return _wd->content_scale_aspect;
}

void Window::set_content_scale_stretch(Window::ContentScaleStretch stretch) {
	_wd->content_scale_stretch = stretch;
}

Window::ContentScaleStretch Window::get_content_scale_stretch() const {
	return _wd->content_scale_stretch;
}

void Window::set_content_scale_factor(double factor) {
	_wd->content_scale_factor = factor;
}

double Window::get_content_scale_factor() const {
	return _wd->content_scale_factor;
}

void Window::set_use_font_oversampling(bool enable) {
	_wd->use_font_oversampling = enable;
}

bool Window::is_using_font_oversampling() const {
	return _wd->use_font_oversampling;
}

void Window::set_mouse_passthrough_polygon(const PackedVector2Array &polygon) {
	_wd->mouse_passthrough_polygon = polygon;
}

PackedVector2Array Window::get_mouse_passthrough_polygon() const {
	return _wd->mouse_passthrough_polygon;
}

void Window::set_wrap_controls(bool enable) {
	_wd->wrap_controls = enable;
	// Enabling wrapping grows the window at once; disabling it leaves the current size unchanged.
	if (enable) {
		child_controls_changed();
	}
}

bool Window::is_wrapping_controls() const {
	return _wd->wrap_controls;
}

void Window::child_controls_changed() {
	// The window only ever grows here, never shrinks, and the max limit in set_size can still
	// leave it smaller than its contents.
	if (!_wd->wrap_controls) {
		return;
	}
	Vector2 min = get_contents_minimum_size();
	Vector2i size = get_size();
	set_size(Vector2i(MAX(size.x, int32_t(min.x)), MAX(size.y, int32_t(min.y))));
}

void Window::set_theme_type_variation(const StringName &theme_type) {
	_wd->theme_type_variation = theme_type;
}

StringName Window::get_theme_type_variation() const {
	return _wd->theme_type_variation;
}

void Window::begin_bulk_theme_override() {
	// Nesting depth of bulk overrides. end_bulk_theme_override reports an error instead of going
	// below zero.
	_wd->theme_overrides.bulk_depth++;
}

void Window::end_bulk_theme_override() {
	ERR_FAIL_COND(_wd->theme_overrides.bulk_depth == 0);
	_wd->theme_overrides.bulk_depth--;
}

void Window::add_theme_font_size_override(const StringName &name, int32_t font_size) {
	_wd->theme_overrides.set(internal::ThemeOverrides::FONT_SIZES, name, font_size);
}

void Window::add_theme_color_override(const StringName &name, const Color &color) {
	_wd->theme_overrides.set(internal::ThemeOverrides::COLORS, name, color);
}

void Window::add_theme_constant_override(const StringName &name, int32_t constant) {
	_wd->theme_overrides.set(internal::ThemeOverrides::CONSTANTS, name, constant);
}

void Window::remove_theme_icon_override(const StringName &name) {
	_wd->theme_overrides.remove(internal::ThemeOverrides::ICONS, name);
}

void Window::remove_theme_stylebox_override(const StringName &name) {
	_wd->theme_overrides.remove(internal::ThemeOverrides::STYLES, name);
}

void Window::remove_theme_font_override(const StringName &name) {
	_wd->theme_overrides.remove(internal::ThemeOverrides::FONTS, name);
}

void Window::remove_theme_font_size_override(const StringName &name) {
	_wd->theme_overrides.remove(internal::ThemeOverrides::FONT_SIZES, name);
}

void Window::remove_theme_color_override(const StringName &name) {
	_wd->theme_overrides.remove(internal::ThemeOverrides::COLORS, name);
}

void Window::remove_theme_constant_override(const StringName &name) {
	_wd->theme_overrides.remove(internal::ThemeOverrides::CONSTANTS, name);
}

bool Window::has_theme_icon_override(const StringName &name) const {
	return _wd->theme_overrides.has(internal::ThemeOverrides::ICONS, name);
}

bool Window::has_theme_stylebox_override(const StringName &name) const {
	return _wd->theme_overrides.has(internal::ThemeOverrides::STYLES, name);
}

bool Window::has_theme_font_override(const StringName &name) const {
	return _wd->theme_overrides.has(internal::ThemeOverrides::FONTS, name);
}

bool Window::has_theme_font_size_override(const StringName &name) const {
	return _wd->theme_overrides.has(internal::ThemeOverrides::FONT_SIZES, name);
}

bool Window::has_theme_color_override(const StringName &name) const {
	return _wd->theme_overrides.has(internal::ThemeOverrides::COLORS, name);
}

bool Window::has_theme_constant_override(const StringName &name) const {
	return _wd->theme_overrides.has(internal::ThemeOverrides::CONSTANTS, name);
}

// These are fixed values for every window.
double Window::get_theme_default_base_scale() const {
	return 1.0;
}

int32_t Window::get_theme_default_font_size() const {
	return 16;
}

void Window::set_layout_direction(Window::LayoutDirection direction) {
	_wd->layout_direction = direction;
}

Window::LayoutDirection Window::get_layout_direction() const {
	return _wd->layout_direction;
}

bool Window::is_layout_rtl() const {
	return _wd->layout_direction == LAYOUT_DIRECTION_RTL;
}

void Window::set_auto_translate(bool enable) {
	_wd->auto_translate = enable;
}

bool Window::is_auto_translating() const {
	return _wd->auto_translate;
}

// ---------------------------------------------------------------- pop-ups

namespace {

// The rectangle a pop-up is placed in: its parent viewport's visible area.
Rect2i parent_rect(const Window *p_window) {
	// With no parent or no viewport the rectangle is empty. Otherwise the float rectangle is
	// truncated to integers.
	Node *parent = p_window->get_parent();
	Viewport *vp = parent ? parent->get_viewport() : nullptr;
	if (!vp) {
		return Rect2i();
	}
	Rect2 r = vp->get_visible_rect();
	return Rect2i(int32_t(r.position.x), int32_t(r.position.y), int32_t(r.size.x), int32_t(r.size.y));
}

Vector2i centered(const Rect2i &p_parent, const Vector2i &p_size) {
	// Uses integer division, so odd leftovers round toward zero. A parent of (0,0,800,600) and a
	// size of (300,200) give (250,200). A size larger than the parent gives a position before the
	// parent's origin.
	return Vector2i(p_parent.position.x + (p_parent.size.x - p_size.x) / 2, p_parent.position.y + (p_parent.size.y - p_size.y) / 2);
}

} // namespace

void Window::_popup_at(const Rect2i &p_rect) {
	// The signal fires before any change. A zero rectangle keeps the current position and size.
	emit_signal("about_to_popup");
	if (p_rect != Rect2i()) {
		set_position(p_rect.position);
		set_size(p_rect.size);
	}
	set_visible(true);
	// After the window is shown, it is grown to its contents' minimum, still subject to the limits
	// in set_size.
	Vector2i size = get_size();
	Vector2 min = get_contents_minimum_size();
	set_size(Vector2i(MAX(size.x, int32_t(min.x)), MAX(size.y, int32_t(min.y))));
}

void Window::popup(const Rect2i &rect) {
	_popup_at(rect);
}

void Window::popup_on_parent(const Rect2i &parent_rect) {
	_popup_at(parent_rect);
}

void Window::popup_centered(const Vector2i &minsize) {
	Rect2i pr = parent_rect(this);
	Vector2 contents = get_contents_minimum_size();
	// Each axis takes the larger of minsize and the contents minimum. The current size is used
	// only when both axes come out zero.
	Vector2i size = Vector2i(MAX(minsize.x, int32_t(contents.x)), MAX(minsize.y, int32_t(contents.y)));
	if (size == Vector2i()) {
		size = get_size();
	}
	Rect2i rect(centered(pr, size), size);
	_popup_at(rect);
}

void Window::popup_centered_ratio(double ratio) {
	Rect2i pr = parent_rect(this);
	// Outside the tree the parent rectangle is empty, so the size is zero, the rectangle equals
	// Rect2i(), and _popup_at keeps the current position and size.
	Vector2i size = Vector2i(int32_t(pr.size.x * ratio), int32_t(pr.size.y * ratio));
	Rect2i rect(centered(pr, size), size);
	_popup_at(rect);
}

void Window::popup_centered_clamped(const Vector2i &minsize, double fallback_ratio) {
	Rect2i pr = parent_rect(this);
	Vector2i size = minsize;
	Vector2i limit = Vector2i(int32_t(pr.size.x * fallback_ratio), int32_t(pr.size.y * fallback_ratio));
	// On each axis, a zero minsize or one above the ratio limit falls back to the limit. With a
	// 1000x800 parent, a ratio of 0.75 and a minsize of (900,0), the limit is (750,600) and the
	// size becomes (750,600).
	if (size.x == 0 || size.x > limit.x) {
		size.x = limit.x;
	}
	if (size.y == 0 || size.y > limit.y) {
		size.y = limit.y;
	}
	Rect2i rect(centered(pr, size), size);
	_popup_at(rect);
}

void Window::popup_exclusive(Node *from_node, const Rect2i &rect) {
	ERR_FAIL_NULL(from_node);
	// The window is marked exclusive before it enters the tree or is shown, so
	// NOTIFICATION_ENTER_TREE or set_visible can claim the parent's slot. It is added under
	// from_node only when it is not yet in a tree.
	set_exclusive(true);
	if (!is_inside_tree()) {
		from_node->add_child(this);
	}
	popup(rect);
}

void Window::popup_exclusive_on_parent(Node *from_node, const Rect2i &parent_rect) {
	ERR_FAIL_NULL(from_node);
	set_exclusive(true);
	if (!is_inside_tree()) {
		from_node->add_child(this);
	}
	popup_on_parent(parent_rect);
}

void Window::popup_exclusive_centered(Node *from_node, const Vector2i &minsize) {
	ERR_FAIL_NULL(from_node);
	set_exclusive(true);
	if (!is_inside_tree()) {
		from_node->add_child(this);
	}
	popup_centered(minsize);
}

void Window::popup_exclusive_centered_ratio(Node *from_node, double ratio) {
	ERR_FAIL_NULL(from_node);
	set_exclusive(true);
	if (!is_inside_tree()) {
		from_node->add_child(this);
	}
	popup_centered_ratio(ratio);
}

void Window::popup_exclusive_centered_clamped(Node *from_node, const Vector2i &minsize, double fallback_ratio) {
	ERR_FAIL_NULL(from_node);
	set_exclusive(true);
	if (!is_inside_tree()) {
		from_node->add_child(this);
	}
	popup_centered_clamped(minsize, fallback_ratio);
}

Vector2 Window::_get_contents_minimum_size() const {
	// The default virtual returns zero; get_contents_minimum_size calls it only when a script
	// overrides it.
	return Vector2();
}

// ---------------------------------------------------------------- properties by name

bool Window::_set(const StringName &p_name, const Variant &p_value) {
	// Names the theme overrides claim are checked first, so they take precedence over the names
	// below. Enum properties arrive as integers and are cast. Unknown names return false.
	if (_wd->theme_overrides.set_property(p_name, p_value)) {
		return true;
	}
	String name = p_name;
	for (int i = 0; i < FLAG_MAX; i++) {
		if (name == FLAG_PROPERTIES[i]) {
			set_flag(Flags(i), p_value);
			return true;
		}
	}
	if (name == "title") {
		set_title(p_value);
	} else if (name == "position") {
		set_position(p_value);
	} else if (name == "size") {
		set_size(p_value);
	} else if (name == "mode") {
		set_mode(Mode(int64_t(p_value)));
	} else if (name == "visible") {
		set_visible(p_value);
	} else if (name == "transient") {
		set_transient(p_value);
	} else if (name == "exclusive") {
		set_exclusive(p_value);
	} else if (name == "wrap_controls") {
		set_wrap_controls(p_value);
	} else if (name == "min_size") {
		set_min_size(p_value);
	} else if (name == "max_size") {
		set_max_size(p_value);
	} else if (name == "keep_title_visible") {
		// keep_title_visible and theme are written straight to WindowData. For theme this skips
		// set_theme, so no NOTIFICATION_THEME_CHANGED is sent.
		_wd->keep_title_visible = p_value;
	} else if (name == "initial_position") {
		set_initial_position(WindowInitialPosition(int64_t(p_value)));
	} else if (name == "current_screen") {
		set_current_screen(p_value);
	} else if (name == "mouse_passthrough_polygon") {
		set_mouse_passthrough_polygon(p_value);
	} else if (name == "content_scale_size") {
		set_content_scale_size(p_value);
	} else if (name == "content_scale_mode") {
		set_content_scale_mode(ContentScaleMode(int64_t(p_value)));
	} else if (name == "content_scale_aspect") {
		set_content_scale_aspect(ContentScaleAspect(int64_t(p_value)));
	} else if (name == "content_scale_stretch") {
		set_content_scale_stretch(ContentScaleStretch(int64_t(p_value)));
	} else if (name == "content_scale_factor") {
		set_content_scale_factor(p_value);
	} else if (name == "auto_translate") {
		set_auto_translate(p_value);
	} else if (name == "theme") {
		_wd->theme = p_value;
	} else if (name == "theme_type_variation") {
		set_theme_type_variation(p_value);
	} else {
		return false;
	}
	return true;
}

bool Window::_get(const StringName &p_name, Variant &r_ret) const {
	// Checks names in the same order as _set, and returns enum properties as int64_t so they
	// round-trip through _set.
	if (_wd->theme_overrides.get_property(p_name, r_ret)) {
		return true;
	}
	String name = p_name;
	for (int i = 0; i < FLAG_MAX; i++) {
		if (name == FLAG_PROPERTIES[i]) {
			r_ret = _wd->flags[i];
			return true;
		}
	}
	if (name == "title") {
		r_ret = get_title();
	} else if (name == "position") {
		r_ret = get_position();
	} else if (name == "size") {
		r_ret = get_size();
	} else if (name == "mode") {
		r_ret = int64_t(get_mode());
	} else if (name == "visible") {
		r_ret = is_visible();
	} else if (name == "transient") {
		r_ret = is_transient();
	} else if (name == "exclusive") {
		r_ret = is_exclusive();
	} else if (name == "wrap_controls") {
		r_ret = is_wrapping_controls();
	} else if (name == "min_size") {
		r_ret = get_min_size();
	} else if (name == "max_size") {
		r_ret = get_max_size();
	} else if (name == "keep_title_visible") {
		r_ret = _wd->keep_title_visible;
	} else if (name == "initial_position") {
		r_ret = int64_t(get_initial_position());
	} else if (name == "current_screen") {
		r_ret = get_current_screen();
	} else if (name == "mouse_passthrough_polygon") {
		r_ret = get_mouse_passthrough_polygon();
	} else if (name == "content_scale_size") {
		r_ret = get_content_scale_size();
	} else if (name == "content_scale_mode") {
		r_ret = int64_t(get_content_scale_mode());
	} else if (name == "content_scale_aspect") {
		r_ret = int64_t(get_content_scale_aspect());
	} else if (name == "content_scale_stretch") {
		r_ret = int64_t(get_content_scale_stretch());
	} else if (name == "content_scale_factor") {
		r_ret = get_content_scale_factor();
	} else if (name == "auto_translate") {
		r_ret = is_auto_translating();
	} else if (name == "theme") {
		r_ret = _wd->theme;
	} else if (name == "theme_type_variation") {
		r_ret = get_theme_type_variation();
	} else {
		return false;
	}
	return true;
}

namespace {

using Category = internal::ThemeOverrides::Category;
using internal::lookup;
using internal::theme_chain;

} // namespace

void Window::set_theme(const Ref<Theme> &theme) {
	_wd->theme = theme;
	// Unlike a theme set by name through _set, this sends NOTIFICATION_THEME_CHANGED.
	notification(NOTIFICATION_THEME_CHANGED);
}

Ref<Theme> Window::get_theme() const {
	return _wd->theme;
}

void Window::add_theme_icon_override(const StringName &name, const Ref<Texture2D> &texture) {
	// A null resource logs an error and stores no override.
	ERR_FAIL_COND(texture.is_null());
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

Ref<Texture2D> Window::get_theme_icon(const StringName &name, const StringName &theme_type) const {
	// Resolved by the shared lookup, which is given this window's overrides in that category, the
	// requested type, the window's type variation, two callbacks that test for and read an entry
	// in a Theme, and a fallback value as the last argument.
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
	// The default font is computed before the lookup and passed in as the fallback.
	return lookup<Ref<Font>>(
			this, _wd->theme_overrides, Category::FONTS, name, theme_type, _wd->theme_type_variation,
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->has_font(n, ty); },
			[](const Ref<Theme> &t, const StringName &n, const StringName &ty) { return t->get_font(n, ty); }, get_theme_default_font());
}

Ref<Font> Window::get_theme_default_font() const {
	// Returns the first valid default font in theme_chain order, or a null font when none of the
	// themes has one.
	for (const Ref<Theme> &theme : theme_chain(this)) {
		Ref<Font> font = theme->get_default_font();
		if (font.is_valid()) {
			return font;
		}
	}
	return Ref<Font>();
}

// The remaining theme value getters come from this macro, which is given the same overrides and
// type variation.
SCENE_THEME_VALUE_GETTERS(Window, _wd->theme_overrides, _wd->theme_type_variation)

} // namespace godot

/*
 * Implements margin queries for StyleBox and the property accessors of StyleBoxFlat, storing every
 * value as a named property. Four fixed tables, indexed 0 to 3, map a Side or Corner enum value to
 * its property name. StyleBox::get_margin is the core: it prefers the content margin, and for a
 * flat box whose content margin is negative it falls back to that side's border width.
 * get_minimum_size and get_offset are both built from get_margin. Per-side accessors reject
 * indices outside 0..3 through the error macros, while the *_all setters loop over all four
 * entries of a table.
 */
#include <godot_cpp/classes/style_box.hpp>

#include <godot_cpp/classes/style_box_flat.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"

namespace godot {

namespace {

// Entries follow Side order (left, top, right, bottom), so CONTENT_MARGINS[SIDE_TOP] names the top
// property; BORDER_WIDTHS and EXPAND_MARGINS use the same order.
const char *CONTENT_MARGINS[4] = { "content_margin_left", "content_margin_top", "content_margin_right", "content_margin_bottom" };
const char *BORDER_WIDTHS[4] = { "border_width_left", "border_width_top", "border_width_right", "border_width_bottom" };
const char *EXPAND_MARGINS[4] = { "expand_margin_left", "expand_margin_top", "expand_margin_right", "expand_margin_bottom" };
// Indexed by Corner instead, running clockwise from top-left, unlike the side tables above.
const char *CORNER_RADII[4] = { "corner_radius_top_left", "corner_radius_top_right", "corner_radius_bottom_right", "corner_radius_bottom_left" };

} // namespace

// ---------------------------------------------------------------- StyleBox

Vector2 StyleBox::get_minimum_size() const {
	// Width is the left plus right effective margins and height is top plus bottom; e.g. a flat
	// box with all content margins at -1 and border widths 2, 3, 4, 5 (left, top, right, bottom)
	// gives (2+4, 3+5) = (6, 8).
	return Vector2(get_margin(SIDE_LEFT) + get_margin(SIDE_RIGHT), get_margin(SIDE_TOP) + get_margin(SIDE_BOTTOM));
}

void StyleBox::set_content_margin(Side margin, double offset) {
	// An out-of-range side prints an error and leaves the box unchanged.
	ERR_FAIL_INDEX(int(margin), 4);
	set(CONTENT_MARGINS[margin], offset);
}

void StyleBox::set_content_margin_all(double offset) {
	for (int i = 0; i < 4; i++) {
		set(CONTENT_MARGINS[i], offset);
	}
}

double StyleBox::get_content_margin(Side margin) const {
	// An invalid side returns 0.0 after an error; a valid side may hold a negative value, which
	// get_margin reads as a request to fall back.
	ERR_FAIL_INDEX_V(int(margin), 4, 0.0);
	return get(CONTENT_MARGINS[margin]);
}

double StyleBox::get_margin(Side margin) const {
	ERR_FAIL_INDEX_V(int(margin), 4, 0.0);
	double content = get_content_margin(margin);
	// Zero counts as an explicit margin; only negative values fall through to the border width.
	if (content >= 0.0) {
		return content;
	}
	// A flat style box falls back to its border width.
	if (is_class("StyleBoxFlat")) {
		// Border widths are stored as integer properties, so the value is read as int64_t and then
		// widened to double.
		return double(int64_t(get(BORDER_WIDTHS[margin])));
	}
	// Any other StyleBox kind with a negative content margin contributes no margin on that side.
	return 0.0;
}

Vector2 StyleBox::get_offset() const {
	// Content starts at the left and top effective margins, so those two form the offset.
	return Vector2(get_margin(SIDE_LEFT), get_margin(SIDE_TOP));
}

// ---------------------------------------------------------------- StyleBoxFlat

void StyleBoxFlat::set_bg_color(const Color &p_value) {
	set("bg_color", p_value);
}

Color StyleBoxFlat::get_bg_color() const {
	return get("bg_color");
}

void StyleBoxFlat::set_border_color(const Color &p_value) {
	set("border_color", p_value);
}

Color StyleBoxFlat::get_border_color() const {
	return get("border_color");
}

void StyleBoxFlat::set_border_blend(bool p_value) {
	set("border_blend", p_value);
}

bool StyleBoxFlat::get_border_blend() const {
	return get("border_blend");
}

void StyleBoxFlat::set_draw_center(bool p_value) {
	set("draw_center", p_value);
}

bool StyleBoxFlat::is_draw_center_enabled() const {
	return get("draw_center");
}

void StyleBoxFlat::set_skew(const Vector2 &p_value) {
	set("skew", p_value);
}

Vector2 StyleBoxFlat::get_skew() const {
	return get("skew");
}

void StyleBoxFlat::set_shadow_color(const Color &p_value) {
	set("shadow_color", p_value);
}

Color StyleBoxFlat::get_shadow_color() const {
	return get("shadow_color");
}

void StyleBoxFlat::set_shadow_size(int32_t p_value) {
	set("shadow_size", p_value);
}

int32_t StyleBoxFlat::get_shadow_size() const {
	// Integer properties come back as int64_t Variants and are narrowed to int32_t here.
	return int32_t(int64_t(get("shadow_size")));
}

void StyleBoxFlat::set_shadow_offset(const Vector2 &p_value) {
	set("shadow_offset", p_value);
}

Vector2 StyleBoxFlat::get_shadow_offset() const {
	return get("shadow_offset");
}

// The stored property name ("anti_aliasing") differs from the accessor name, as it also does for
// aa_size below.
void StyleBoxFlat::set_anti_aliased(bool p_value) {
	set("anti_aliasing", p_value);
}

bool StyleBoxFlat::is_anti_aliased() const {
	return get("anti_aliasing");
}

void StyleBoxFlat::set_aa_size(double p_value) {
	set("anti_aliasing_size", p_value);
}

double StyleBoxFlat::get_aa_size() const {
	return get("anti_aliasing_size");
}

void StyleBoxFlat::set_corner_detail(int32_t p_value) {
	set("corner_detail", p_value);
}

int32_t StyleBoxFlat::get_corner_detail() const {
	return int32_t(int64_t(get("corner_detail")));
}

void StyleBoxFlat::set_border_width_all(int32_t width) {
	for (int i = 0; i < 4; i++) {
		set(BORDER_WIDTHS[i], width);
	}
}

// Starts from the left width and keeps the smallest of the four; e.g. widths 4, 1, 3, 2 give 1.
int32_t StyleBoxFlat::get_border_width_min() const {
	int32_t result = get_border_width(SIDE_LEFT);
	for (int i = 1; i < 4; i++) {
		result = std::min(result, get_border_width(Side(i)));
	}
	return result;
}

void StyleBoxFlat::set_border_width(Side margin, int32_t width) {
	ERR_FAIL_INDEX(int(margin), 4);
	set(BORDER_WIDTHS[margin], width);
}

int32_t StyleBoxFlat::get_border_width(Side margin) const {
	ERR_FAIL_INDEX_V(int(margin), 4, 0);
	return int32_t(int64_t(get(BORDER_WIDTHS[margin])));
}

void StyleBoxFlat::set_corner_radius_all(int32_t radius) {
	for (int i = 0; i < 4; i++) {
		set(CORNER_RADII[i], radius);
	}
}

void StyleBoxFlat::set_corner_radius(Corner corner, int32_t radius) {
	ERR_FAIL_INDEX(int(corner), 4);
	set(CORNER_RADII[corner], radius);
}

int32_t StyleBoxFlat::get_corner_radius(Corner corner) const {
	ERR_FAIL_INDEX_V(int(corner), 4, 0);
	return int32_t(int64_t(get(CORNER_RADII[corner])));
}

void StyleBoxFlat::set_expand_margin(Side margin, double size) {
	ERR_FAIL_INDEX(int(margin), 4);
	set(EXPAND_MARGINS[margin], size);
}

void StyleBoxFlat::set_expand_margin_all(double size) {
	for (int i = 0; i < 4; i++) {
		set(EXPAND_MARGINS[i], size);
	}
}

double StyleBoxFlat::get_expand_margin(Side margin) const {
	ERR_FAIL_INDEX_V(int(margin), 4, 0.0);
	return get(EXPAND_MARGINS[margin]);
}

namespace internal {

// The base StyleBox is registered before StyleBoxFlat.
GODOT_STANDIN_REGISTER_TYPES(register_style_box_types, 155) {
	ClassRegistry::register_engine_class<StyleBox>();
	ClassRegistry::register_engine_class<StyleBoxFlat>();
}

} // namespace internal

} // namespace godot

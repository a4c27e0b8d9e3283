/*
 * Implements Gradient on top of two stored properties, "offsets" and "colors", which are read and
 * written through the generic property accessors. Each editing method reads both arrays into a
 * list of offset and color points, changes the list and writes both arrays back. Methods that move
 * offsets sort the points again before writing, and each edit then emits changed. sample expects
 * the points to be in ascending offset order, which those sorting writes keep up.
 */
#include <godot_cpp/classes/gradient.hpp>

#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"

#include <algorithm>
#include <vector>

namespace godot {

namespace {

struct Point {
	float offset;
	Color color;
};

// Pairs offsets with colors by index and keeps only as many points as the shorter array has, so a
// longer array's extra entries are ignored and dropped on the next write.
std::vector<Point> read_points(const Gradient *p_gradient) {
	PackedFloat32Array offsets = p_gradient->get_offsets();
	PackedColorArray colors = p_gradient->get_colors();
	std::vector<Point> points;
	for (int64_t i = 0; i < std::min(offsets.size(), colors.size()); i++) {
		points.push_back({ offsets[i], colors[i] });
	}
	return points;
}

void write_points(Gradient *p_gradient, std::vector<Point> p_points, bool p_sort) {
	if (p_sort) {
		// A stable sort keeps points with equal offsets in their current order, so a point added
		// at an existing offset lands after the point already there.
		std::stable_sort(p_points.begin(), p_points.end(), [](const Point &a, const Point &b) { return a.offset < b.offset; });
	}
	PackedFloat32Array offsets;
	PackedColorArray colors;
	for (const Point &point : p_points) {
		offsets.push_back(point.offset);
		colors.push_back(point.color);
	}
	// Both arrays are written on every call, so they stay the same length after any edit made
	// through these helpers.
	p_gradient->set("offsets", offsets);
	p_gradient->set("colors", colors);
}

// Plain per-channel linear blend of all four channels, alpha included, with no color-space
// conversion.
Color lerp(const Color &a, const Color &b, float t) {
	return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

} // namespace

void Gradient::add_point(double offset, const Color &color) {
	std::vector<Point> points = read_points(this);
	points.push_back({ float(offset), color });
	// The new point is appended and then sorted into place, so its index afterwards depends on its
	// offset and not on the order of calls.
	write_points(this, points, true);
	emit_changed();
}

void Gradient::remove_point(int32_t point) {
	std::vector<Point> points = read_points(this);
	ERR_FAIL_INDEX(point, int32_t(points.size()));
	// Removing the only remaining point is refused, so an edited gradient keeps at least one
	// point.
	ERR_FAIL_COND(points.size() <= 1);
	points.erase(points.begin() + point);
	// Removal cannot break the order, so no sort is needed.
	write_points(this, points, false);
	emit_changed();
}

void Gradient::set_offset(int32_t point, double offset) {
	std::vector<Point> points = read_points(this);
	ERR_FAIL_INDEX(point, int32_t(points.size()));
	points[size_t(point)].offset = float(offset);
	// After re-sorting, the point can move: setting point 0 of offsets [0, 0.5] to 0.8 leaves it
	// at index 1.
	write_points(this, points, true);
	emit_changed();
}

double Gradient::get_offset(int32_t point) {
	std::vector<Point> points = read_points(this);
	ERR_FAIL_INDEX_V(point, int32_t(points.size()), 0.0);
	return points[size_t(point)].offset;
}

void Gradient::reverse() {
	std::vector<Point> points = read_points(this);
	for (Point &point : points) {
		// Mirrors each offset around 0.5 and re-sorts. For example, [0, 0.3, 1] becomes [1, 0.7,
		// 0] and is stored as [0, 0.7, 1] with the colors moved along with their offsets.
		point.offset = 1.0f - point.offset;
	}
	write_points(this, points, true);
	emit_changed();
}

void Gradient::set_color(int32_t point, const Color &color) {
	std::vector<Point> points = read_points(this);
	ERR_FAIL_INDEX(point, int32_t(points.size()));
	points[size_t(point)].color = color;
	write_points(this, points, false);
	emit_changed();
}

Color Gradient::get_color(int32_t point) {
	std::vector<Point> points = read_points(this);
	ERR_FAIL_INDEX_V(point, int32_t(points.size()), Color());
	return points[size_t(point)].color;
}

Color Gradient::sample(double offset) {
	std::vector<Point> points = read_points(this);
	// An empty gradient samples as opaque black.
	if (points.empty()) {
		return Color(0, 0, 0, 1);
	}
	// Offsets before the first point or after the last one clamp to the end colors, and a single
	// point colors every offset.
	if (points.size() == 1 || offset <= points.front().offset) {
		return points.front().color;
	}
	if (offset >= points.back().offset) {
		return points.back().color;
	}
	size_t next = 1;
	// Finds the first point at or past the offset. The clamps above guarantee that such a point
	// exists at an index of at least 1.
	while (next < points.size() && points[next].offset < offset) {
		next++;
	}
	const Point &a = points[next - 1];
	const Point &b = points[next];
	if (get_interpolation_mode() == GRADIENT_INTERPOLATE_CONSTANT) {
		// Constant mode holds the left point's color across the whole segment.
		return a.color;
	}
	float span = b.offset - a.offset;
	// For points at 0 (red) and 1 (blue), offset 0.25 gives t = 0.25, a color one quarter of the
	// way to blue. A zero-width segment uses t = 0.
	float t = span > 0.0f ? float((offset - a.offset) / span) : 0.0f;
	return lerp(a.color, b.color, t);
}

int32_t Gradient::get_point_count() const {
	return int32_t(read_points(this).size());
}

void Gradient::set_offsets(const PackedFloat32Array &offsets) {
	set("offsets", offsets);
}

PackedFloat32Array Gradient::get_offsets() const {
	return get("offsets");
}

void Gradient::set_colors(const PackedColorArray &colors) {
	set("colors", colors);
}

PackedColorArray Gradient::get_colors() const {
	return get("colors");
}

void Gradient::set_interpolation_mode(Gradient::InterpolationMode interpolation_mode) {
	set("interpolation_mode", int64_t(interpolation_mode));
}

Gradient::InterpolationMode Gradient::get_interpolation_mode() {
	// The mode is stored as an integer property and cast back to the enum here.
	return InterpolationMode(int64_t(get("interpolation_mode")));
}

void Gradient::set_interpolation_color_space(Gradient::ColorSpace interpolation_color_space) {
	set("interpolation_color_space", int64_t(interpolation_color_space));
}

Gradient::ColorSpace Gradient::get_interpolation_color_space() {
	return ColorSpace(int64_t(get("interpolation_color_space")));
}

namespace internal {

GODOT_STANDIN_REGISTER_TYPES(register_gradient_types, 156) {
	// Adds Gradient to the class registry as an engine class.
	ClassRegistry::register_engine_class<Gradient>();
}

} // namespace internal

} // namespace godot

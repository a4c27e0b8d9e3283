/*
 * Declares a gradient resource made of points addressed by index, each with an offset and a color.
 * The interpolation mode and color space are stored next to the points. Points can be edited one
 * at a time, or replaced in bulk through the offset and color arrays. Both enums are registered as
 * Variant types after the class.
 */
#ifndef GODOT_GRADIENT_HPP
#define GODOT_GRADIENT_HPP

#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/packed_color_array.hpp>
#include <godot_cpp/variant/packed_float32_array.hpp>

namespace godot {

class Gradient : public Resource {
	GDEXTENSION_CLASS(Gradient, Resource)

protected:
	static void _bind_methods() {}

public:
	// GRADIENT_INTERPOLATE_LINEAR is value 0 and GRADIENT_INTERPOLATE_CUBIC is value 2.
	enum InterpolationMode {
		GRADIENT_INTERPOLATE_LINEAR = 0,
		GRADIENT_INTERPOLATE_CONSTANT = 1,
		GRADIENT_INTERPOLATE_CUBIC = 2,
	};

	enum ColorSpace {
		GRADIENT_COLOR_SPACE_SRGB = 0,
		GRADIENT_COLOR_SPACE_LINEAR_SRGB = 1,
		GRADIENT_COLOR_SPACE_OKLAB = 2,
	};
	void add_point(double offset, const Color &color);
	void remove_point(int32_t point);
	void set_offset(int32_t point, double offset);
	double get_offset(int32_t point);
	void reverse();
	void set_color(int32_t point, const Color &color);
	Color get_color(int32_t point);
	Color sample(double offset);
	int32_t get_point_count() const;
	void set_offsets(const PackedFloat32Array &offsets);
	PackedFloat32Array get_offsets() const;
	void set_colors(const PackedColorArray &colors);
	PackedColorArray get_colors() const;
	void set_interpolation_mode(Gradient::InterpolationMode interpolation_mode);
	Gradient::InterpolationMode get_interpolation_mode();
	void set_interpolation_color_space(Gradient::ColorSpace interpolation_color_space);
	Gradient::ColorSpace get_interpolation_color_space();
};

} // namespace godot

// Registers both enums for Variant-typed bindings, such as the return value of
// get_interpolation_mode.
VARIANT_ENUM_CAST(Gradient::InterpolationMode);
VARIANT_ENUM_CAST(Gradient::ColorSpace);

#endif // GODOT_GRADIENT_HPP

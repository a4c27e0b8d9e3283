/*
 * Declares StyleBox, a Resource that reports minimum size, offset and per-side margins. Each
 * content margin is addressed by a Side value and held as a double.
 */
#ifndef GODOT_STYLE_BOX_HPP
#define GODOT_STYLE_BOX_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

class StyleBox : public Resource {
	GDEXTENSION_CLASS(StyleBox, Resource)

protected:
	static void _bind_methods() {}

public:
	Vector2 get_minimum_size() const;
	void set_content_margin(Side margin, double offset);
	// Applies one offset to all four sides in a single call.
	void set_content_margin_all(double offset);
	double get_content_margin(Side margin) const;
	double get_margin(Side margin) const;
	Vector2 get_offset() const;
};

} // namespace godot

#endif // GODOT_STYLE_BOX_HPP

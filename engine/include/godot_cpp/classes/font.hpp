/*
 * Declares a font resource whose metric queries each take a font size that defaults to 16.
 */
#ifndef GODOT_FONT_HPP
#define GODOT_FONT_HPP

#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class Font : public Resource {
	GDEXTENSION_CLASS(Font, Resource)

protected:
	static void _bind_methods() {}

public:
	double get_height(int32_t font_size = 16) const;
	double get_ascent(int32_t font_size = 16) const;
	double get_descent(int32_t font_size = 16) const;
	String get_font_name() const;
};

} // namespace godot

#endif // GODOT_FONT_HPP

/*
 * Holds an integer rectangle as a corner position and a size, with a declared conversion from
 * Rect2.
 */
#ifndef GODOT_RECT2I_HPP
#define GODOT_RECT2I_HPP

#include <godot_cpp/variant/vector2i.hpp>

namespace godot {

class String;
struct Rect2;

struct Rect2i {
	Point2i position;
	Size2i size;

	constexpr Rect2i() {}
	constexpr Rect2i(int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height) :
			position(p_x, p_y), size(p_width, p_height) {}
	constexpr Rect2i(const Point2i &p_pos, const Size2i &p_size) :
			position(p_pos), size(p_size) {}
	Rect2i(const Rect2 &p_rect);

	const Vector2i &get_position() const { return position; }
	const Vector2i &get_size() const { return size; }

	// Position and size must both match, so two empty rectangles at different positions are
	// unequal.
	bool operator==(const Rect2i &p_r) const { return position == p_r.position && size == p_r.size; }
	bool operator!=(const Rect2i &p_r) const { return !(*this == p_r); }

	operator String() const;
};

} // namespace godot

#endif // GODOT_RECT2I_HPP

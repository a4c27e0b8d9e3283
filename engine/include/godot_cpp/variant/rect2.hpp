/*
 * Holds an axis-aligned float rectangle as a corner position and a size. It offers accessors,
 * derived end, center and area, and a point test.
 */
#ifndef GODOT_RECT2_HPP
#define GODOT_RECT2_HPP

#include <godot_cpp/variant/vector2.hpp>

namespace godot {

class String;
struct Rect2i;

struct Rect2 {
	Point2 position;
	Size2 size;

	constexpr Rect2() {}
	constexpr Rect2(real_t p_x, real_t p_y, real_t p_width, real_t p_height) :
			position(p_x, p_y), size(p_width, p_height) {}
	constexpr Rect2(const Point2 &p_pos, const Size2 &p_size) :
			position(p_pos), size(p_size) {}
	Rect2(const Rect2i &p_rect);

	const Vector2 &get_position() const { return position; }
	void set_position(const Vector2 &p_pos) { position = p_pos; }
	const Vector2 &get_size() const { return size; }
	void set_size(const Vector2 &p_size) { size = p_size; }
	// Example: position (1, 2) and size (3, 4) give end (4, 6) and center (2.5, 4).
	Vector2 get_end() const { return position + size; }
	Vector2 get_center() const { return position + size * 0.5f; }
	// Width times height, so a single negative size gives a negative area.
	real_t get_area() const { return size.width * size.height; }
	// Half-open test: points on the position edges count, points on the far edges do not. Example:
	// (0, 0, 2, 2) contains (0, 0) but not (2, 1). With a negative size no point passes.
	bool has_point(const Point2 &p_point) const {
		return p_point.x >= position.x && p_point.y >= position.y && p_point.x < position.x + size.x && p_point.y < position.y + size.y;
	}

	bool operator==(const Rect2 &p_r) const { return position == p_r.position && size == p_r.size; }
	bool operator!=(const Rect2 &p_r) const { return !(*this == p_r); }

	operator String() const;
};

// Rect2f is another name for the same float rectangle.
typedef Rect2 Rect2f;

} // namespace godot

#endif // GODOT_RECT2_HPP

#ifndef GODOT_STANDIN_RENDER_CANVAS_PAINTER_H
#define GODOT_STANDIN_RENDER_CANVAS_PAINTER_H

#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/transform2d.hpp>

#include <cairo.h>

namespace godot::internal {

// How a box is filled and outlined: the drawable part of a flat style box.
struct BoxStyle {
	Color background;
	Color border_color;
	int border_width = 0;
	double corner_radius = 0.0;
	bool draw_center = true;
};

enum class TextAlign {
	BEGIN,
	CENTER,
	END,
};

// Drawing primitives over one Cairo image surface, in the coordinates of the current canvas item.
class CanvasPainter {
public:
	CanvasPainter(int p_width, int p_height);
	~CanvasPainter();
	CanvasPainter(const CanvasPainter &) = delete;
	CanvasPainter &operator=(const CanvasPainter &) = delete;

	int get_width() const { return width; }
	int get_height() const { return height; }

	void clear(const Color &p_color);
	// Item coordinates to viewport pixels.
	void set_transform(const Transform2D &p_transform);
	void push_clip(const Rect2 &p_rect);
	void pop_clip();

	void fill_rect(const Rect2 &p_rect, const Color &p_color);
	void draw_box(const Rect2 &p_rect, const BoxStyle &p_style);
	void draw_line(const Vector2 &p_from, const Vector2 &p_to, const Color &p_color, double p_width = 1.0);
	// The image stretched over p_rect, tinted by p_modulate.
	void draw_image(const Ref<Image> &p_image, const Rect2 &p_rect, const Color &p_modulate, bool p_flip_h = false, bool p_flip_v = false);
	// One line of text laid out in p_rect: horizontally by p_align, its line box centred vertically
	// when p_center_vertically, else at the top. Returns the text's width.
	double draw_text_line(const String &p_text, const Rect2 &p_rect, double p_size, const Color &p_color, TextAlign p_align, bool p_center_vertically);
	// Line height of the default font at p_size.
	static double line_height(double p_size);

	// The picture so far, unpremultiplied; RGBA8 when p_alpha, else RGB8.
	Ref<Image> to_image(bool p_alpha) const;

private:
	int width = 0;
	int height = 0;
	cairo_surface_t *surface = nullptr;
	cairo_t *cr = nullptr;

	void set_color(const Color &p_color);
	void rounded_rect_path(const Rect2 &p_rect, double p_radius);
};

} // namespace godot::internal

#endif // GODOT_STANDIN_RENDER_CANVAS_PAINTER_H

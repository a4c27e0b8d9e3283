/*
 * Does software 2D drawing on a cairo ARGB32 image surface that the painter owns. Callers set a
 * transform, push and pop clips, and draw filled or stroked rectangles, lines, images and single
 * lines of text through the default FontFace, then read the result back with to_image. Images are
 * converted to premultiplied cairo pixels on the way in, and to_image converts back to
 * straight-alpha RGBA8 or RGB8 on the way out.
 */
#include "render/canvas_painter.h"

#include "render/font_face.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace godot::internal {

namespace {

// Clamps to 0..1 and rounds to the nearest byte, so 0.5 gives 128.
uint8_t unit_to_byte(double p_value) {
	return uint8_t(std::lround(std::clamp(p_value, 0.0, 1.0) * 255.0));
}

} // namespace

CanvasPainter::CanvasPainter(int p_width, int p_height) :
		width(std::max(p_width, 1)), height(std::max(p_height, 1)) {
	surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
	cr = cairo_create(surface);
}

CanvasPainter::~CanvasPainter() {
	cairo_destroy(cr);
	cairo_surface_destroy(surface);
}

void CanvasPainter::set_color(const Color &p_color) {
	cairo_set_source_rgba(cr, p_color.r, p_color.g, p_color.b, p_color.a);
}

// SOURCE replaces every pixel, alpha included, instead of blending. The identity matrix makes the
// paint ignore the current transform, and save and restore put both settings back.
void CanvasPainter::clear(const Color &p_color) {
	cairo_save(cr);
	cairo_identity_matrix(cr);
	cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
	set_color(p_color);
	cairo_paint(cr);
	cairo_restore(cr);
}

void CanvasPainter::set_transform(const Transform2D &p_transform) {
	cairo_matrix_t matrix;
	// Transform2D columns map to cairo's xx, yx, xy, yy, x0, y0 order: the x axis, then the y
	// axis, then the origin.
	cairo_matrix_init(&matrix, p_transform.columns[0].x, p_transform.columns[0].y, p_transform.columns[1].x,
			p_transform.columns[1].y, p_transform.columns[2].x, p_transform.columns[2].y);
	cairo_set_matrix(cr, &matrix);
}

// Each push saves the full cairo state, so pushes and pops must pair. A new clip intersects with
// the clips already pushed.
void CanvasPainter::push_clip(const Rect2 &p_rect) {
	cairo_save(cr);
	cairo_rectangle(cr, p_rect.position.x, p_rect.position.y, p_rect.size.x, p_rect.size.y);
	cairo_clip(cr);
}

void CanvasPainter::pop_clip() {
	// Keep the item transform set since the clip was pushed.
	cairo_matrix_t matrix;
	cairo_get_matrix(cr, &matrix);
	// cairo_restore would also bring back the matrix from push time. Re-applying the saved matrix
	// afterwards means only the clip is undone.
	cairo_restore(cr);
	cairo_set_matrix(cr, &matrix);
}

void CanvasPainter::fill_rect(const Rect2 &p_rect, const Color &p_color) {
	// Fully transparent fills are skipped.
	if (p_color.a <= 0.0f) {
		return;
	}
	set_color(p_color);
	cairo_rectangle(cr, p_rect.position.x, p_rect.position.y, p_rect.size.x, p_rect.size.y);
	cairo_fill(cr);
}

void CanvasPainter::rounded_rect_path(const Rect2 &p_rect, double p_radius) {
	double x = p_rect.position.x;
	double y = p_rect.position.y;
	double w = p_rect.size.x;
	double h = p_rect.size.y;
	// The radius is capped at half the shorter side, so a 10 by 4 rect with radius 5 uses 2.
	double r = std::min({ p_radius, w / 2.0, h / 2.0 });
	if (r <= 0.0) {
		cairo_rectangle(cr, x, y, w, h);
		return;
	}
	// A new sub-path keeps the first arc from drawing a line from the current point. The arcs then
	// run clockwise on screen, starting at the top-right corner.
	cairo_new_sub_path(cr);
	cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2.0, 0.0);
	cairo_arc(cr, x + w - r, y + h - r, r, 0.0, M_PI / 2.0);
	cairo_arc(cr, x + r, y + h - r, r, M_PI / 2.0, M_PI);
	cairo_arc(cr, x + r, y + r, r, M_PI, 3.0 * M_PI / 2.0);
	cairo_close_path(cr);
}

void CanvasPainter::draw_box(const Rect2 &p_rect, const BoxStyle &p_style) {
	if (p_rect.size.x <= 0 || p_rect.size.y <= 0) {
		return;
	}
	if (p_style.draw_center && p_style.background.a > 0.0f) {
		set_color(p_style.background);
		rounded_rect_path(p_rect, p_style.corner_radius);
		cairo_fill(cr);
	}
	if (p_style.border_width > 0 && p_style.border_color.a > 0.0f) {
		// Strokes are centred on the path, so the path is inset by half the border width to keep
		// the whole border inside p_rect. A border 4 wide insets 2 and shrinks the corner radius
		// by 2, which keeps the outer edge on the fill's curve.
		double inset = p_style.border_width / 2.0;
		Rect2 line_rect(p_rect.position + Vector2(inset, inset), p_rect.size - Vector2(2 * inset, 2 * inset));
		set_color(p_style.border_color);
		cairo_set_line_width(cr, p_style.border_width);
		rounded_rect_path(line_rect, std::max(0.0, p_style.corner_radius - inset));
		cairo_stroke(cr);
	}
}

void CanvasPainter::draw_line(const Vector2 &p_from, const Vector2 &p_to, const Color &p_color, double p_width) {
	set_color(p_color);
	cairo_set_line_width(cr, p_width);
	cairo_move_to(cr, p_from.x, p_from.y);
	cairo_line_to(cr, p_to.x, p_to.y);
	cairo_stroke(cr);
}

void CanvasPainter::draw_image(const Ref<Image> &p_image, const Rect2 &p_rect, const Color &p_modulate, bool p_flip_h, bool p_flip_v) {
	if (p_image.is_null() || p_image->is_empty() || p_rect.size.x == 0 || p_rect.size.y == 0) {
		return;
	}
	Ref<Image> rgba = p_image;
	// Other formats are converted on a copy, so the caller's image is left unchanged.
	if (p_image->get_format() != Image::FORMAT_RGBA8) {
		rgba = Ref<Image>(memnew(Image));
		rgba->copy_from(p_image);
		if (rgba->is_compressed()) {
			rgba->decompress();
		}
		rgba->convert(Image::FORMAT_RGBA8);
	}
	int w = rgba->get_width();
	int h = rgba->get_height();
	PackedByteArray data = rgba->get_data();
	// Too little data for w by h RGBA pixels means nothing is drawn.
	if (data.size() < int64_t(w) * h * 4) {
		return;
	}
	cairo_surface_t *texture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
	cairo_surface_flush(texture);
	unsigned char *pixels = cairo_image_surface_get_data(texture);
	int stride = cairo_image_surface_get_stride(texture);
	const uint8_t *src = data.ptr();
	for (int y = 0; y < h; y++) {
		// Rows are addressed through the stride, which may be wider than w * 4.
		uint32_t *row = reinterpret_cast<uint32_t *>(pixels + y * stride);
		for (int x = 0; x < w; x++) {
			const uint8_t *p = src + (size_t(y) * w + x) * 4;
			double a = p[3] / 255.0 * p_modulate.a;
			auto channel = [&](uint8_t v, float m) { return uint32_t(unit_to_byte(v / 255.0 * m * a)); };
			// Builds a premultiplied ARGB pixel. Alpha is scaled by the modulate alpha, and each
			// color channel by its modulate and by that alpha. Red 255 at alpha 128 with a white
			// modulate gives a of about 0.502 and a stored red of 128.
			row[x] = (uint32_t(unit_to_byte(a)) << 24) | (channel(p[0], p_modulate.r) << 16) | (channel(p[1], p_modulate.g) << 8) | channel(p[2], p_modulate.b);
		}
	}
	// Tells cairo the pixels were written directly, which cairo requires after editing surface
	// data.
	cairo_surface_mark_dirty(texture);
	cairo_save(cr);
	cairo_translate(cr, p_rect.position.x, p_rect.position.y);
	// Scales texture pixels onto p_rect. The flips below mirror within the w by h texture space,
	// so translating by w and then scaling by -1 keeps the image in place.
	cairo_scale(cr, p_rect.size.x / w, p_rect.size.y / h);
	if (p_flip_h) {
		cairo_translate(cr, w, 0);
		cairo_scale(cr, -1, 1);
	}
	if (p_flip_v) {
		cairo_translate(cr, 0, h);
		cairo_scale(cr, 1, -1);
	}
	cairo_set_source_surface(cr, texture, 0, 0);
	cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
	// PAD repeats the edge pixels so bilinear filtering does not blend the border toward
	// transparent.
	cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
	cairo_rectangle(cr, 0, 0, w, h);
	cairo_fill(cr);
	cairo_restore(cr);
	// After the restore the context no longer uses the texture, so it is released here.
	cairo_surface_destroy(texture);
}

double CanvasPainter::line_height(double p_size) {
	return FontFace::get_default().measure(String(), p_size).height();
}

double CanvasPainter::draw_text_line(const String &p_text, const Rect2 &p_rect, double p_size, const Color &p_color, TextAlign p_align, bool p_center_vertically) {
	FontFace &font = FontFace::get_default();
	TextExtent extent = font.measure(p_text, p_size);
	double x = p_rect.position.x;
	// Centring floors the offset to a whole unit. A rect 101 wide with text 50 wide gives 25,
	// leaving the extra pixel on the right.
	if (p_align == TextAlign::CENTER) {
		x += std::floor((p_rect.size.x - extent.width) / 2.0);
	} else if (p_align == TextAlign::END) {
		x += p_rect.size.x - extent.width;
	}
	double top = p_rect.position.y;
	if (p_center_vertically) {
		top += std::floor((p_rect.size.y - extent.height()) / 2.0);
	}
	set_color(p_color);
	// font.draw takes a baseline, so the ascent is added to the top edge.
	font.draw(cr, p_text, x, top + extent.ascent, p_size);
	// The text width is returned so callers can place the next run.
	return extent.width;
}

Ref<Image> CanvasPainter::to_image(bool p_alpha) const {
	// The surface is flushed first so pending cairo drawing is in memory before the pixels are
	// read.
	cairo_surface_flush(surface);
	const unsigned char *pixels = cairo_image_surface_get_data(surface);
	int stride = cairo_image_surface_get_stride(surface);
	int channels = p_alpha ? 4 : 3;
	PackedByteArray out;
	out.resize(int64_t(width) * height * channels);
	uint8_t *dst = out.ptrw();
	for (int y = 0; y < height; y++) {
		const uint32_t *row = reinterpret_cast<const uint32_t *>(pixels + y * stride);
		for (int x = 0; x < width; x++) {
			uint32_t argb = row[x];
			uint32_t a = argb >> 24;
			uint32_t rgb[3] = { (argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff };
			// Undoes premultiplication with rounding: alpha 128 with a stored 64 gives (64*255 +
			// 64) / 128 = 128. Alpha 0 yields black, and the min caps any rounding above 255.
			for (int c = 0; c < 3; c++) {
				*dst++ = uint8_t(a == 0 ? 0 : (a == 255 ? rgb[c] : std::min<uint32_t>(255, (rgb[c] * 255 + a / 2) / a)));
			}
			if (p_alpha) {
				*dst++ = uint8_t(a);
			}
		}
	}
	// The image has no mipmaps, and its format follows p_alpha.
	return Image::create_from_data(width, height, false, p_alpha ? Image::FORMAT_RGBA8 : Image::FORMAT_RGB8, out);
}

} // namespace godot::internal

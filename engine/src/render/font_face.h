#ifndef GODOT_STANDIN_RENDER_FONT_FACE_H
#define GODOT_STANDIN_RENDER_FONT_FACE_H

#include <godot_cpp/variant/string.hpp>

#include <cairo.h>

#include <memory>
#include <mutex>

namespace godot::internal {

struct TextExtent {
	double width = 0.0;
	double ascent = 0.0;
	double descent = 0.0;
	double height() const { return ascent + descent; }
};

// The default font (Open Sans SemiBold, as Godot's default theme), shaped with HarfBuzz over a
// FreeType face and drawn through Cairo. One instance serves every viewport; calls are serialised.
class FontFace {
public:
	static FontFace &get_default();

	bool is_valid() const;
	// Width of one line of text and the font's ascent and descent, in pixels, at p_size pixels.
	TextExtent measure(const String &p_text, double p_size);
	// Draws one line of text with its baseline at p_baseline, in the current source colour.
	void draw(cairo_t *p_cr, const String &p_text, double p_x, double p_baseline, double p_size);

	FontFace(const FontFace &) = delete;
	FontFace &operator=(const FontFace &) = delete;
	~FontFace();

private:
	struct Handles;
	std::unique_ptr<Handles> handles;
	std::mutex mutex;

	FontFace();
};

} // namespace godot::internal

#endif // GODOT_STANDIN_RENDER_FONT_FACE_H

/*
 * Wraps one FreeType face of an embedded font, shaped with HarfBuzz and drawn with Cairo. The
 * constructor loads the face from default_font_data and builds HarfBuzz and Cairo views of it; if
 * a step fails, the handles from then on stay null, is_valid is false and measure and draw return
 * without work. measure and draw take the mutex, size the face through Handles::set_size and shape
 * with Handles::shape, which turns HarfBuzz positions into Cairo glyphs.
 */
#include "render/font_face.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <vector>

namespace godot::internal {

extern const unsigned char default_font_data[];
extern const size_t default_font_data_size;

struct FontFace::Handles {
	FT_Library library = nullptr;
	FT_Face face = nullptr;
	hb_font_t *hb_font = nullptr;
	cairo_font_face_t *cairo_face = nullptr;
	double pixel_size = 0.0;

	// Sets the face's size for shaping and metrics; FreeType works in 26.6 fixed point.
	void set_size(double p_size) {
		// The face keeps its last size, so repeated calls at one size skip the FreeType and
		// HarfBuzz work.
		if (p_size == pixel_size) {
			return;
		}
		// At 72 dpi points equal pixels; 16 pixels become 1024 in 26.6 units.
		FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(p_size * 64.0)), 72, 72);
		// HarfBuzz has to reread the face's new scale, or its advances stay at the previous size.
		hb_ft_font_changed(hb_font);
		pixel_size = p_size;
	}

	std::vector<cairo_glyph_t> shape(const String &p_text, double p_x, double p_baseline, double &r_advance) {
		CharString utf8 = p_text.utf8();
		hb_buffer_t *buffer = hb_buffer_create();
		hb_buffer_add_utf8(buffer, utf8.get_data(), int(utf8.length()), 0, int(utf8.length()));
		hb_buffer_guess_segment_properties(buffer);
		// Godot lays out its default font without kerning pairs: "AV" is as wide as "A" and "V" apart.
		hb_feature_t no_kerning;
		hb_feature_from_string("-kern", -1, &no_kerning);
		hb_shape(hb_font, buffer, &no_kerning, 1);
		unsigned int count = 0;
		const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer, &count);
		const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, &count);
		std::vector<cairo_glyph_t> glyphs(count);
		double x = p_x;
		double y = p_baseline;
		// HarfBuzz positions are in 26.6 units, hence the division by 64; y offsets and advances
		// are subtracted because Cairo's y axis points down.
		for (unsigned int i = 0; i < count; i++) {
			glyphs[i].index = infos[i].codepoint;
			glyphs[i].x = x + positions[i].x_offset / 64.0;
			glyphs[i].y = y - positions[i].y_offset / 64.0;
			x += positions[i].x_advance / 64.0;
			y -= positions[i].y_advance / 64.0;
		}
		hb_buffer_destroy(buffer);
		// The summed advance, which measure reports as the line's width.
		r_advance = x - p_x;
		return glyphs;
	}
};

FontFace &FontFace::get_default() {
	// Built on first use; a function-local static's initialisation is thread-safe.
	static FontFace font;
	return font;
}

FontFace::FontFace() :
		handles(std::make_unique<Handles>()) {
	if (FT_Init_FreeType(&handles->library) != 0) {
		handles->library = nullptr;
		return;
	}
	if (FT_New_Memory_Face(handles->library, default_font_data, FT_Long(default_font_data_size), 0, &handles->face) != 0) {
		handles->face = nullptr;
		return;
	}
	handles->hb_font = hb_ft_font_create_referenced(handles->face);
	handles->cairo_face = cairo_ft_font_face_create_for_ft_face(handles->face, 0);
	handles->set_size(16.0);
}

// Released in reverse order of creation, the face only after the HarfBuzz and Cairo objects built
// on it, and the library last.
FontFace::~FontFace() {
	if (handles->cairo_face) {
		cairo_font_face_destroy(handles->cairo_face);
	}
	if (handles->hb_font) {
		hb_font_destroy(handles->hb_font);
	}
	if (handles->face) {
		FT_Done_Face(handles->face);
	}
	if (handles->library) {
		FT_Done_FreeType(handles->library);
	}
}

bool FontFace::is_valid() const {
	return handles->hb_font != nullptr && handles->cairo_face != nullptr;
}

TextExtent FontFace::measure(const String &p_text, double p_size) {
	TextExtent extent;
	// An invalid font or a size of zero or less gives an all-zero extent.
	if (!is_valid() || p_size <= 0.0) {
		return extent;
	}
	std::lock_guard<std::mutex> lock(mutex);
	handles->set_size(p_size);
	const FT_Size_Metrics &metrics = handles->face->size->metrics;
	extent.ascent = std::round(metrics.ascender / 64.0);
	// FreeType's descender is negative below the baseline, so it is negated into a positive depth;
	// both metrics are rounded to whole pixels.
	extent.descent = std::round(-metrics.descender / 64.0);
	if (!p_text.is_empty()) {
		handles->shape(p_text, 0.0, 0.0, extent.width);
	}
	return extent;
}

void FontFace::draw(cairo_t *p_cr, const String &p_text, double p_x, double p_baseline, double p_size) {
	if (!is_valid() || p_text.is_empty() || p_size <= 0.0) {
		return;
	}
	std::lock_guard<std::mutex> lock(mutex);
	handles->set_size(p_size);
	double advance = 0.0;
	std::vector<cairo_glyph_t> glyphs = handles->shape(p_text, p_x, p_baseline, advance);
	cairo_set_font_face(p_cr, handles->cairo_face);
	cairo_set_font_size(p_cr, p_size);
	cairo_font_options_t *options = cairo_font_options_create();
	// Grey antialiasing with slight hinting is set on the context for every draw.
	cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
	cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
	cairo_set_font_options(p_cr, options);
	cairo_font_options_destroy(options);
	cairo_show_glyphs(p_cr, glyphs.data(), int(glyphs.size()));
	// Cairo scales the shared face itself while drawing: set the size again before the next shaping.
	handles->pixel_size = 0.0;
}

} // namespace godot::internal

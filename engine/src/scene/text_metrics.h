#ifndef GODOT_STANDIN_TEXT_METRICS_H
#define GODOT_STANDIN_TEXT_METRICS_H

#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <cmath>

namespace godot::internal {

// Text measured with the default font as Godot lays it out: a line is as wide as the advances of its
// shaped glyphs, without kerning pairs, rounded up to whole pixels; lines are the font's height apart.
struct TextMetrics {
	// The advance of one shaped line at a size in pixels, unrounded; the renderer sets it at start.
	using LineAdvance = double (*)(const String &p_line, int p_font_size);
	static void set_line_advance(LineAdvance p_advance);

	static real_t line_height(int p_font_size = 16) { return std::ceil(p_font_size * 1.4375f); }
	static real_t char_advance(int p_font_size = 16) { return p_font_size * 0.53125f; }

	static real_t line_width(const String &p_line, int p_font_size = 16);

	// Width of the longest line and height of all lines, p_line_spacing between lines.
	static Vector2 text_size(const String &p_text, int p_font_size = 16, real_t p_line_spacing = 3) {
		real_t width = 0;
		int lines = 1;
		int64_t start = 0;
		int64_t length = p_text.length();
		for (int64_t i = 0; i <= length; i++) {
			if (i == length || p_text[i] == U'\n') {
				width = std::max(width, line_width(p_text.substr(start, i - start), p_font_size));
				if (i < length) {
					lines++;
				}
				start = i + 1;
			}
		}
		return Vector2(width, lines * line_height(p_font_size) + (lines - 1) * p_line_spacing);
	}
};

} // namespace godot::internal

#endif // GODOT_STANDIN_TEXT_METRICS_H

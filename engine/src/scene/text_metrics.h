#ifndef GODOT_STANDIN_TEXT_METRICS_H
#define GODOT_STANDIN_TEXT_METRICS_H

#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <cmath>

namespace godot::internal {

// Text measured with the default font's metrics: a fixed advance per character and the font's line height.
struct TextMetrics {
	static real_t line_height(int p_font_size = 16) { return std::ceil(p_font_size * 1.4375f); }
	static real_t char_advance(int p_font_size = 16) { return p_font_size * 0.53125f; }

	// Advance of one character at 16 px, by the shape of the glyph.
	static real_t glyph_advance(char32_t p_char) {
		auto in = [p_char](const char *p_set) {
			for (const char *c = p_set; *c; c++) {
				if (char32_t(*c) == p_char) {
					return true;
				}
			}
			return false;
		};
		if (p_char == U' ') {
			return 4.25f;
		}
		if (in("ijl|!.,:;'`")) {
			return 4.5f;
		}
		if (in("ftrI()[]{}/\\-\"")) {
			return 5.5f;
		}
		if (in("mw")) {
			return 13.5f;
		}
		if (in("MW")) {
			return 14.5f;
		}
		if (in("HNUDOQCGAVXYK")) {
			return 12.5f;
		}
		if (p_char >= U'A' && p_char <= U'Z') {
			return 10.5f;
		}
		if (in("obdpqghnua") || (p_char >= U'0' && p_char <= U'9')) {
			return 9.5f;
		}
		if (p_char >= U'a' && p_char <= U'z') {
			return 8.5f;
		}
		return 9.0f;
	}

	static real_t line_width(const String &p_line, int p_font_size = 16) {
		real_t width = 0;
		for (int64_t i = 0; i < p_line.length(); i++) {
			width += glyph_advance(p_line[i]);
		}
		return std::ceil(width * real_t(p_font_size) / 16.0f);
	}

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

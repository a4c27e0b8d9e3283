#include "scene/text_metrics.h"

namespace godot::internal {

namespace {

TextMetrics::LineAdvance line_advance = nullptr;

} // namespace

void TextMetrics::set_line_advance(LineAdvance p_advance) {
	line_advance = p_advance;
}

real_t TextMetrics::line_width(const String &p_line, int p_font_size) {
	if (p_line.is_empty()) {
		return 0;
	}
	// Without the font (no renderer), an average advance per character.
	const double advance = line_advance != nullptr ? line_advance(p_line, p_font_size) : double(char_advance(p_font_size)) * double(p_line.length());
	return real_t(std::ceil(advance));
}

} // namespace godot::internal

/*
 * Hooks rendering into engine startup: viewport images come from the canvas renderer, and a text
 * line's advance is the width the default font face measures at that size.
 */
#include "core/engine_types.h"
#include "render/canvas_renderer.h"
#include "render/font_face.h"
#include "scene/text_metrics.h"
#include "scene/viewport_data.h"

namespace godot::internal {

GODOT_STANDIN_REGISTER_TYPES(register_renderer, 290) {
	set_viewport_image_provider(&render_viewport_canvas);
	TextMetrics::set_line_advance([](const String &p_line, int p_font_size) {
		return FontFace::get_default().measure(p_line, double(p_font_size)).width;
	});
}

} // namespace godot::internal

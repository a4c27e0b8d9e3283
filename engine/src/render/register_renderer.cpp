#include "core/engine_types.h"
#include "render/canvas_renderer.h"
#include "scene/viewport_data.h"

namespace godot::internal {

GODOT_STANDIN_REGISTER_TYPES(register_renderer, 290) {
	set_viewport_image_provider(&render_viewport_canvas);
}

} // namespace godot::internal

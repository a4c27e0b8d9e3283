#ifndef GODOT_STANDIN_RENDER_CANVAS_RENDERER_H
#define GODOT_STANDIN_RENDER_CANVAS_RENDERER_H

#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/viewport.hpp>

namespace godot::internal {

// Draws a viewport's 2D content in software: its canvas items in tree order (canvas layers by
// layer), with their transforms, visibility and modulation, controls in the default theme's look
// (the editor's look for the editor's own controls) and the edited scene inside the editor's main
// screen. Main thread only: it reads the scene tree.
Ref<Image> render_viewport_canvas(const Viewport *p_viewport);

} // namespace godot::internal

#endif // GODOT_STANDIN_RENDER_CANVAS_RENDERER_H

#ifndef GODOT_STANDIN_VIEWPORT_DATA_H
#define GODOT_STANDIN_VIEWPORT_DATA_H

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/viewport.hpp>

#include <functional>

namespace godot {
class Image;
}

namespace godot::internal {

// The engine's state behind Viewport.
struct ViewportData {
	Vector2i size;
	Variant texture; // the ViewportTexture, made on first request
	bool transparent_bg = false;
	bool use_hdr_2d = false;
	Viewport::MSAA msaa_2d = Viewport::MSAA_DISABLED;
	Viewport::MSAA msaa_3d = Viewport::MSAA_DISABLED;
	Viewport::ScreenSpaceAA screen_space_aa = Viewport::SCREEN_SPACE_AA_DISABLED;
	Viewport::DebugDraw debug_draw = Viewport::DEBUG_DRAW_DISABLED;
	Transform2D canvas_transform;
	Transform2D global_canvas_transform;
	Vector2 mouse_position;
	bool input_handled = false;
	bool handle_input_locally = true;
	bool disable_input = false;
	bool disable_3d = false;
	bool snap_2d_transforms = false;
	bool snap_2d_vertices = false;
	bool physics_object_picking = false;
	bool embed_subwindows = false;
	uint32_t canvas_cull_mask = 0xFFFFFFFF;
	Viewport::DefaultCanvasItemTextureFilter texture_filter = Viewport::DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_LINEAR;
	Viewport::DefaultCanvasItemTextureRepeat texture_repeat = Viewport::DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_DISABLED;
	uint64_t focus_owner = 0;
};

// Re-lays out the controls of a viewport's branch after its size changed.
void viewport_size_changed(Viewport *p_viewport);

// Draws what a viewport shows; the renderer installs one. Returns a null image to fall back on a plain one.
using ViewportImageProvider = std::function<Ref<Image>(const Viewport *p_viewport)>;
void set_viewport_image_provider(ViewportImageProvider p_provider);
// The viewport's picture now: from the provider, or the project's clear colour when there is none.
Ref<Image> render_viewport_image(const Viewport *p_viewport);
// End of a frame: draws the viewports whose texture is read from other threads and keeps the picture
// for them (ViewportTexture::get_image off the main thread returns the last frame drawn).
void draw_viewport_frames();

} // namespace godot::internal

#endif // GODOT_STANDIN_VIEWPORT_DATA_H

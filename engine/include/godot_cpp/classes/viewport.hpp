/*
 * Declares the viewport node and its rendering settings, such as MSAA, screen-space antialiasing,
 * debug draw, and default canvas texture filter and repeat. It also covers the canvas and screen
 * transforms, input pushing and handling, GUI focus and drag queries, and subwindow embedding. Its
 * state sits in a separately defined ViewportData structure reached through a raw pointer, so the
 * header needs only a forward declaration. The enums are cast at the end so bound methods can
 * carry them as Variant values.
 */
#ifndef GODOT_VIEWPORT_HPP
#define GODOT_VIEWPORT_HPP

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/rid.hpp>
#include <godot_cpp/variant/transform2d.hpp>
#include <godot_cpp/variant/typed_array.hpp>
#include <godot_cpp/variant/vector2.hpp>
#include <godot_cpp/variant/vector2i.hpp>

namespace godot {

class Control;
class InputEvent;
class ViewportTexture;
class Window;

namespace internal {
struct ViewportData;
}

class Viewport : public Node {
	GDEXTENSION_CLASS(Viewport, Node)

	internal::ViewportData *_vd = nullptr;

public:
	// Values are ordinal, not the subdivision count in the names: SHADOW_ATLAS_QUADRANT_SUBDIV_4
	// is 2 and SHADOW_ATLAS_QUADRANT_SUBDIV_1024 is 6, with _MAX at 7 counting the entries.
	enum PositionalShadowAtlasQuadrantSubdiv {
		SHADOW_ATLAS_QUADRANT_SUBDIV_DISABLED = 0,
		SHADOW_ATLAS_QUADRANT_SUBDIV_1 = 1,
		SHADOW_ATLAS_QUADRANT_SUBDIV_4 = 2,
		SHADOW_ATLAS_QUADRANT_SUBDIV_16 = 3,
		SHADOW_ATLAS_QUADRANT_SUBDIV_64 = 4,
		SHADOW_ATLAS_QUADRANT_SUBDIV_256 = 5,
		SHADOW_ATLAS_QUADRANT_SUBDIV_1024 = 6,
		SHADOW_ATLAS_QUADRANT_SUBDIV_MAX = 7,
	};

	// Each _MAX entry across these enums equals the number of real values before it; for example,
	// SCALING_3D_MODE_MAX is 3 after three modes.
	enum Scaling3DMode {
		SCALING_3D_MODE_BILINEAR = 0,
		SCALING_3D_MODE_FSR = 1,
		SCALING_3D_MODE_FSR2 = 2,
		SCALING_3D_MODE_MAX = 3,
	};

	// MSAA values are ordinal too: MSAA_2X is 1, MSAA_4X is 2 and MSAA_8X is 3.
	enum MSAA {
		MSAA_DISABLED = 0,
		MSAA_2X = 1,
		MSAA_4X = 2,
		MSAA_8X = 3,
		MSAA_MAX = 4,
	};

	enum ScreenSpaceAA {
		SCREEN_SPACE_AA_DISABLED = 0,
		SCREEN_SPACE_AA_FXAA = 1,
		SCREEN_SPACE_AA_MAX = 2,
	};

	enum DebugDraw {
		DEBUG_DRAW_DISABLED = 0,
		DEBUG_DRAW_UNSHADED = 1,
		DEBUG_DRAW_LIGHTING = 2,
		DEBUG_DRAW_OVERDRAW = 3,
		DEBUG_DRAW_WIREFRAME = 4,
	};

	enum DefaultCanvasItemTextureFilter {
		DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_NEAREST = 0,
		DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_LINEAR = 1,
		DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_LINEAR_WITH_MIPMAPS = 2,
		DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_NEAREST_WITH_MIPMAPS = 3,
		DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_MAX = 4,
	};

	enum DefaultCanvasItemTextureRepeat {
		DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_DISABLED = 0,
		DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_ENABLED = 1,
		DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_MIRROR = 2,
		DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_MAX = 3,
	};

	Viewport();
	~Viewport();

	RID get_viewport_rid() const;
	// Returns a reference-counted ViewportTexture, which is only forward-declared here.
	Ref<ViewportTexture> get_texture() const;
	Rect2 get_visible_rect() const;
	void set_transparent_background(bool enable);
	bool has_transparent_background() const;
	void set_use_hdr_2d(bool enable);
	bool is_using_hdr_2d() const;
	void set_msaa_2d(Viewport::MSAA msaa);
	Viewport::MSAA get_msaa_2d() const;
	void set_msaa_3d(Viewport::MSAA msaa);
	Viewport::MSAA get_msaa_3d() const;
	void set_screen_space_aa(Viewport::ScreenSpaceAA screen_space_aa);
	Viewport::ScreenSpaceAA get_screen_space_aa() const;
	void set_debug_draw(Viewport::DebugDraw debug_draw);
	Viewport::DebugDraw get_debug_draw() const;
	void set_canvas_transform(const Transform2D &xform);
	Transform2D get_canvas_transform() const;
	void set_global_canvas_transform(const Transform2D &xform);
	Transform2D get_global_canvas_transform() const;
	Transform2D get_final_transform() const;
	Transform2D get_screen_transform() const;
	Vector2 get_mouse_position() const;
	void warp_mouse(const Vector2 &position);
	void update_mouse_cursor_state();
	void push_text_input(const String &text);
	// in_local_coords defaults to false, as it also does for push_unhandled_input.
	void push_input(const Ref<InputEvent> &event, bool in_local_coords = false);
	void push_unhandled_input(const Ref<InputEvent> &event, bool in_local_coords = false);
	void set_input_as_handled();
	bool is_input_handled() const;
	void set_handle_input_locally(bool enable);
	bool is_handling_input_locally() const;
	void set_disable_input(bool disable);
	bool is_input_disabled() const;
	bool gui_is_dragging() const;
	bool gui_is_drag_successful() const;
	Variant gui_get_drag_data() const;
	void gui_release_focus();
	// Returns a raw Control pointer; Control is only forward-declared at the top of the header.
	Control *gui_get_focus_owner() const;
	void set_disable_3d(bool disable);
	bool is_3d_disabled() const;
	void set_snap_2d_transforms_to_pixel(bool enabled);
	bool is_snap_2d_transforms_to_pixel_enabled() const;
	void set_snap_2d_vertices_to_pixel(bool enabled);
	bool is_snap_2d_vertices_to_pixel_enabled() const;
	void set_physics_object_picking(bool enable);
	bool get_physics_object_picking();
	void set_embedding_subwindows(bool enable);
	bool is_embedding_subwindows() const;
	// Returns the embedded subwindows as a TypedArray of Window, a class derived from Viewport and
	// only forward-declared here.
	TypedArray<Window> get_embedded_subwindows() const;
	void set_canvas_cull_mask(uint32_t mask);
	uint32_t get_canvas_cull_mask() const;
	void set_default_canvas_item_texture_filter(Viewport::DefaultCanvasItemTextureFilter mode);
	Viewport::DefaultCanvasItemTextureFilter get_default_canvas_item_texture_filter() const;
	void set_default_canvas_item_texture_repeat(Viewport::DefaultCanvasItemTextureRepeat mode);
	Viewport::DefaultCanvasItemTextureRepeat get_default_canvas_item_texture_repeat() const;

	// Stand-in internals.
	internal::ViewportData &_viewport_data() const { return *_vd; }
	// The size of the viewport's drawing area in pixels.
	Vector2i _get_viewport_size() const;
	// Pairs with _get_viewport_size above and takes the same integer pixel size.
	void _set_viewport_size(const Vector2i &p_size);

protected:
	static void _bind_methods() {}
	// Following the usual Object property hooks, _set and _get return whether they handled the
	// named property.
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

// One cast for each of the seven enums above gives each the traits needed to pass through bound
// methods as a Variant.
VARIANT_ENUM_CAST(Viewport::PositionalShadowAtlasQuadrantSubdiv);
VARIANT_ENUM_CAST(Viewport::Scaling3DMode);
VARIANT_ENUM_CAST(Viewport::MSAA);
VARIANT_ENUM_CAST(Viewport::ScreenSpaceAA);
VARIANT_ENUM_CAST(Viewport::DebugDraw);
VARIANT_ENUM_CAST(Viewport::DefaultCanvasItemTextureFilter);
VARIANT_ENUM_CAST(Viewport::DefaultCanvasItemTextureRepeat);

#endif // GODOT_VIEWPORT_HPP

/*
 * Declares CanvasItem, the Node base for anything drawn on a 2D canvas. It holds visibility,
 * modulation, z-order, light and visibility masks, texture filter and repeat, clip mode, and
 * material choice. It offers immediate draw_* calls and queries for local, global, canvas,
 * viewport and screen transforms. Draw and notification state flow through _notification, which
 * matches p_what against the NOTIFICATION_* constants. register_virtuals chains to Node's
 * registration and binds _draw only when the subclass overrides it.
 */
#ifndef GODOT_CANVAS_ITEM_HPP
#define GODOT_CANVAS_ITEM_HPP

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/packed_color_array.hpp>
#include <godot_cpp/variant/packed_vector2_array.hpp>
#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/rid.hpp>
#include <godot_cpp/variant/transform2d.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

class Font;
class Material;
class StyleBox;
class Texture2D;

class CanvasItem : public Node {
	GDEXTENSION_CLASS(CanvasItem, Node)

public:
	// PARENT_NODE at 0 makes inheriting from the parent the default, which shifts each concrete
	// filter up by one compared with BaseMaterial3D. The *_MAX entries here are counts, not modes.
	enum TextureFilter {
		TEXTURE_FILTER_PARENT_NODE = 0,
		TEXTURE_FILTER_NEAREST = 1,
		TEXTURE_FILTER_LINEAR = 2,
		TEXTURE_FILTER_NEAREST_WITH_MIPMAPS = 3,
		TEXTURE_FILTER_LINEAR_WITH_MIPMAPS = 4,
		TEXTURE_FILTER_NEAREST_WITH_MIPMAPS_ANISOTROPIC = 5,
		TEXTURE_FILTER_LINEAR_WITH_MIPMAPS_ANISOTROPIC = 6,
		TEXTURE_FILTER_MAX = 7,
	};

	enum TextureRepeat {
		TEXTURE_REPEAT_PARENT_NODE = 0,
		TEXTURE_REPEAT_DISABLED = 1,
		TEXTURE_REPEAT_ENABLED = 2,
		TEXTURE_REPEAT_MIRROR = 3,
		TEXTURE_REPEAT_MAX = 4,
	};

	enum ClipChildrenMode {
		CLIP_CHILDREN_DISABLED = 0,
		CLIP_CHILDREN_ONLY = 1,
		CLIP_CHILDREN_AND_DRAW = 2,
		CLIP_CHILDREN_MAX = 3,
	};

	// These are compile-time ints compared against p_what in _notification. They are not
	// contiguous, so they can't serve as array indices.
	static const int NOTIFICATION_TRANSFORM_CHANGED = 2000;
	static const int NOTIFICATION_LOCAL_TRANSFORM_CHANGED = 35;
	static const int NOTIFICATION_DRAW = 30;
	static const int NOTIFICATION_VISIBILITY_CHANGED = 31;
	static const int NOTIFICATION_ENTER_CANVAS = 32;
	static const int NOTIFICATION_EXIT_CANVAS = 33;
	static const int NOTIFICATION_WORLD_2D_CHANGED = 36;

private:
	bool _visible = true;
	bool _top_level = false;
	bool _draw_behind_parent = false;
	bool _z_relative = true;
	bool _y_sort = false;
	bool _use_parent_material = false;
	bool _notify_local_transform = false;
	bool _notify_transform = false;
	// Both modulations start as opaque white (1, 1, 1, 1), which leaves colours unchanged when
	// multiplied.
	Color _modulate = Color(1, 1, 1, 1);
	Color _self_modulate = Color(1, 1, 1, 1);
	int32_t _z_index = 0;
	// Both masks start at 1, meaning only the lowest bit is set. As uint32_t they hold 32 bits.
	uint32_t _light_mask = 1;
	uint32_t _visibility_layer = 1;
	TextureFilter _texture_filter = TEXTURE_FILTER_PARENT_NODE;
	TextureRepeat _texture_repeat = TEXTURE_REPEAT_PARENT_NODE;
	ClipChildrenMode _clip_children = CLIP_CHILDREN_DISABLED;
	// The material is held as a Variant, and Material is only forward-declared in this header.
	Variant _material;

	// Private, so only CanvasItem members reach it. The static _host_visibility_changed, by
	// contrast, starts from a host Node rather than an item.
	void _propagate_visibility_changed(bool p_visible);

public:
	RID get_canvas_item() const;
	void set_visible(bool visible);
	bool is_visible() const;
	bool is_visible_in_tree() const;
	void show();
	void hide();
	void queue_redraw();
	void move_to_front();
	void set_as_top_level(bool enable);
	bool is_set_as_top_level() const;
	void set_light_mask(int32_t light_mask);
	int32_t get_light_mask() const;
	void set_modulate(const Color &modulate);
	Color get_modulate() const;
	void set_self_modulate(const Color &self_modulate);
	Color get_self_modulate() const;
	void set_z_index(int32_t z_index);
	int32_t get_z_index() const;
	void set_z_as_relative(bool enable);
	bool is_z_relative() const;
	void set_y_sort_enabled(bool enabled);
	bool is_y_sort_enabled() const;
	void set_draw_behind_parent(bool enable);
	bool is_draw_behind_parent_enabled() const;
	// Most draw_* calls take width = -1.0 as the default, rather than a positive pixel width.
	void draw_line(const Vector2 &from, const Vector2 &to, const Color &color, double width = -1.0, bool antialiased = false);
	void draw_dashed_line(const Vector2 &from, const Vector2 &to, const Color &color, double width = -1.0, double dash = 2.0, bool aligned = true);
	void draw_polyline(const PackedVector2Array &points, const Color &color, double width = -1.0, bool antialiased = false);
	void draw_arc(const Vector2 &center, double radius, double start_angle, double end_angle, int32_t point_count, const Color &color, double width = -1.0, bool antialiased = false);
	void draw_rect(const Rect2 &rect, const Color &color, bool filled = true, double width = -1.0);
	void draw_circle(const Vector2 &position, double radius, const Color &color);
	void draw_texture(const Ref<Texture2D> &texture, const Vector2 &position, const Color &modulate = Color(1, 1, 1, 1));
	void draw_texture_rect(const Ref<Texture2D> &texture, const Rect2 &rect, bool tile, const Color &modulate = Color(1, 1, 1, 1), bool transpose = false);
	void draw_style_box(const Ref<StyleBox> &style_box, const Rect2 &rect);
	void draw_polygon(const PackedVector2Array &points, const PackedColorArray &colors);
	void draw_colored_polygon(const PackedVector2Array &points, const Color &color);
	// Unlike the other draw calls this one is const. Alignment defaults to (HorizontalAlignment)0,
	// with font size 16 and opaque white modulation.
	void draw_string(const Ref<Font> &font, const Vector2 &pos, const String &text, HorizontalAlignment alignment = (HorizontalAlignment)0, double width = -1, int32_t font_size = 16, const Color &modulate = Color(1, 1, 1, 1)) const;
	void draw_set_transform(const Vector2 &position, double rotation = 0.0, const Vector2 &scale = Vector2(1, 1));
	void draw_set_transform_matrix(const Transform2D &xform);
	// This is virtual so a subclass can supply its own local transform. The other transform
	// queries are not virtual.
	virtual Transform2D get_transform() const;
	Transform2D get_global_transform() const;
	Transform2D get_global_transform_with_canvas() const;
	Transform2D get_viewport_transform() const;
	Rect2 get_viewport_rect() const;
	Transform2D get_canvas_transform() const;
	Transform2D get_screen_transform() const;
	Vector2 get_local_mouse_position() const;
	Vector2 get_global_mouse_position() const;
	RID get_canvas() const;
	void set_notify_local_transform(bool enable);
	bool is_local_transform_notification_enabled() const;
	void set_notify_transform(bool enable);
	bool is_transform_notification_enabled() const;
	void force_update_transform();
	Vector2 make_canvas_position_local(const Vector2 &screen_point) const;
	void set_visibility_layer(uint32_t layer);
	uint32_t get_visibility_layer() const;
	// Changes a single bit of the uint32_t visibility layer mask, leaving the others untouched.
	void set_visibility_layer_bit(uint32_t layer, bool enabled);
	bool get_visibility_layer_bit(uint32_t layer) const;
	void set_texture_filter(CanvasItem::TextureFilter mode);
	CanvasItem::TextureFilter get_texture_filter() const;
	void set_texture_repeat(CanvasItem::TextureRepeat mode);
	CanvasItem::TextureRepeat get_texture_repeat() const;
	void set_clip_children_mode(CanvasItem::ClipChildrenMode mode);
	CanvasItem::ClipChildrenMode get_clip_children_mode() const;
	void set_use_parent_material(bool enable);
	bool get_use_parent_material() const;

	virtual void _draw();

	template <class T, class B>
	static void register_virtuals() {
		// Node's hooks are registered before _draw, so inherited overrides stay bound for T.
		Node::register_virtuals<T, B>();
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_draw)
	}

	// Stand-in internals: the nearest CanvasItem parent that places this item, null at a canvas root.
	CanvasItem *_get_parent_item() const;
	// The rectangle that children anchor to (a Control's own size; empty otherwise).
	virtual Rect2 _get_anchorable_rect() const;
	// Sends NOTIFICATION_TRANSFORM_CHANGED down the branch when it asked for it.
	void _notify_transform_changed();
	// A window or canvas layer was shown or hidden: its top items (and their visible branches) hear of it.
	static void _host_visibility_changed(Node *p_host, bool p_visible);

protected:
	// Binds nothing with ClassDB. Properties go through _set and _get instead.
	static void _bind_methods() {}
	void _notification(int p_what);
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

VARIANT_ENUM_CAST(CanvasItem::TextureFilter);
VARIANT_ENUM_CAST(CanvasItem::TextureRepeat);
VARIANT_ENUM_CAST(CanvasItem::ClipChildrenMode);

#endif // GODOT_CANVAS_ITEM_HPP

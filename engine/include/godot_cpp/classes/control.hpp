/*
 * Declares the base GUI node: a CanvasItem whose rectangle comes from four anchors, measured
 * against the parent's anchorable rect, plus four offsets from them. On top of that sit size
 * flags, focus, mouse filtering, tooltips, drag and drop, and per-node theme overrides.
 * Per-instance state sits behind the opaque internal::ControlData pointer and theme overrides in
 * internal::ThemeOverrides, so this header needs neither definition. Underscore hooks are bound
 * through register_virtuals, and the enums are made Variant-compatible after the class so they can
 * cross bound-method calls.
 */
#ifndef GODOT_CONTROL_HPP
#define GODOT_CONTROL_HPP

#include <godot_cpp/classes/canvas_item.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/node_path.hpp>
#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

// Only declared, not included: they appear here solely in Ref<> parameters and return types of
// declarations, which compile against an incomplete type.
class Font;
class InputEvent;
class StyleBox;
class Texture2D;
class Theme;

namespace internal {
// Opaque to users of this header. _control_data() dereferences _cd with no check, so _cd must be
// set before any code calls it.
struct ControlData;
struct ThemeOverrides;
} // namespace internal

class Control : public CanvasItem {
	GDEXTENSION_CLASS(Control, CanvasItem)

	internal::ControlData *_cd = nullptr;

	void _size_changed();
	// The anchor input decays to a plain pointer, so its length of four is not checked. The output
	// is a reference to a real_t[4] and binds only to an array of exactly four elements.
	void _compute_offsets(const Rect2 &p_rect, const real_t p_anchors[4], real_t (&r_offsets)[4]);
	// Mirrors _compute_offsets in shape: a rect and four offsets go in, four anchors come out,
	// with the same exact-size rule on the output array.
	void _compute_anchors(const Rect2 &p_rect, const real_t p_offsets[4], real_t (&r_anchors)[4]);
	// Takes a plain int rather than LayoutPreset, so nothing at compile time keeps the value
	// inside 0–15; callers are responsible for passing a valid preset.
	void _set_anchors_layout_preset(int p_preset);
	int _get_anchors_layout_preset() const;
	// Like the preset pair, the layout mode goes in and comes out as a plain int rather than an
	// enum.
	void _set_layout_mode(int p_mode);
	int _get_layout_mode() const;
	void _theme_override_changed();

public:
	enum FocusMode {
		FOCUS_NONE = 0,
		FOCUS_CLICK = 1,
		FOCUS_ALL = 2,
	};

	// Seventeen shapes, numbered 0 to 16 with no gaps.
	enum CursorShape {
		CURSOR_ARROW = 0,
		CURSOR_IBEAM = 1,
		CURSOR_POINTING_HAND = 2,
		CURSOR_CROSS = 3,
		CURSOR_WAIT = 4,
		CURSOR_BUSY = 5,
		CURSOR_DRAG = 6,
		CURSOR_CAN_DROP = 7,
		CURSOR_FORBIDDEN = 8,
		CURSOR_VSIZE = 9,
		CURSOR_HSIZE = 10,
		CURSOR_BDIAGSIZE = 11,
		CURSOR_FDIAGSIZE = 12,
		CURSOR_MOVE = 13,
		CURSOR_VSPLIT = 14,
		CURSOR_HSPLIT = 15,
		CURSOR_HELP = 16,
	};

	// Sixteen presets, 0 to 15: corners and centres come first, and the wide and full-rect presets
	// follow from 9 on.
	enum LayoutPreset {
		PRESET_TOP_LEFT = 0,
		PRESET_TOP_RIGHT = 1,
		PRESET_BOTTOM_LEFT = 2,
		PRESET_BOTTOM_RIGHT = 3,
		PRESET_CENTER_LEFT = 4,
		PRESET_CENTER_TOP = 5,
		PRESET_CENTER_RIGHT = 6,
		PRESET_CENTER_BOTTOM = 7,
		PRESET_CENTER = 8,
		PRESET_LEFT_WIDE = 9,
		PRESET_TOP_WIDE = 10,
		PRESET_RIGHT_WIDE = 11,
		PRESET_BOTTOM_WIDE = 12,
		PRESET_VCENTER_WIDE = 13,
		PRESET_HCENTER_WIDE = 14,
		PRESET_FULL_RECT = 15,
	};

	enum LayoutPresetMode {
		PRESET_MODE_MINSIZE = 0,
		PRESET_MODE_KEEP_WIDTH = 1,
		PRESET_MODE_KEEP_HEIGHT = 2,
		PRESET_MODE_KEEP_SIZE = 3,
	};

	// Bit flags on a 64-bit base to match BitField. SIZE_EXPAND_FILL is SIZE_FILL | SIZE_EXPAND, 1
	// | 2 = 3. SIZE_SHRINK_BEGIN is 0, meaning no bit is set, so a bitwise and cannot test for it.
	// The shrink-centre and shrink-end bits are 4 and 8.
	enum SizeFlags : uint64_t {
		SIZE_SHRINK_BEGIN = 0,
		SIZE_FILL = 1,
		SIZE_EXPAND = 2,
		SIZE_EXPAND_FILL = 3,
		SIZE_SHRINK_CENTER = 4,
		SIZE_SHRINK_END = 8,
	};

	// Three values, 0 to 2; scroll-event passing is a separate bool set through
	// set_force_pass_scroll_events.
	enum MouseFilter {
		MOUSE_FILTER_STOP = 0,
		MOUSE_FILTER_PASS = 1,
		MOUSE_FILTER_IGNORE = 2,
	};

	// An ordinary enum, not flags: GROW_DIRECTION_BOTH is its own value 2, not BEGIN | END, which
	// would be 1.
	enum GrowDirection {
		GROW_DIRECTION_BEGIN = 0,
		GROW_DIRECTION_END = 1,
		GROW_DIRECTION_BOTH = 2,
	};

	// Names the two ends of the anchor range, 0 and 1. set_anchor takes a double, so values
	// between them are representable.
	enum Anchor {
		ANCHOR_BEGIN = 0,
		ANCHOR_END = 1,
	};

	enum LayoutDirection {
		LAYOUT_DIRECTION_INHERITED = 0,
		LAYOUT_DIRECTION_LOCALE = 1,
		LAYOUT_DIRECTION_LTR = 2,
		LAYOUT_DIRECTION_RTL = 3,
	};

	// INHERITED is listed first but holds 3, after RTL's 2. Code that range-checks or iterates
	// these must go by the numbers, not the declaration order.
	enum TextDirection {
		TEXT_DIRECTION_INHERITED = 3,
		TEXT_DIRECTION_AUTO = 0,
		TEXT_DIRECTION_LTR = 1,
		TEXT_DIRECTION_RTL = 2,
	};

	// Control's own notification codes. The two _SELF codes, 60 and 61, stand apart from the 40–49
	// block.
	static const int NOTIFICATION_RESIZED = 40;
	static const int NOTIFICATION_MOUSE_ENTER = 41;
	static const int NOTIFICATION_MOUSE_EXIT = 42;
	static const int NOTIFICATION_MOUSE_ENTER_SELF = 60;
	static const int NOTIFICATION_MOUSE_EXIT_SELF = 61;
	static const int NOTIFICATION_FOCUS_ENTER = 43;
	static const int NOTIFICATION_FOCUS_EXIT = 44;
	static const int NOTIFICATION_THEME_CHANGED = 45;
	static const int NOTIFICATION_SCROLL_BEGIN = 47;
	static const int NOTIFICATION_SCROLL_END = 48;
	static const int NOTIFICATION_LAYOUT_DIRECTION_CHANGED = 49;

	Control();
	~Control();

	void accept_event();
	Vector2 get_minimum_size() const;
	Vector2 get_combined_minimum_size() const;
	void set_anchors_preset(Control::LayoutPreset preset, bool keep_offsets = false);
	// The resize_mode default casts 0, which is PRESET_MODE_MINSIZE, and margin defaults to 0.
	// set_anchors_and_offsets_preset below has the same defaults.
	void set_offsets_preset(Control::LayoutPreset preset, Control::LayoutPresetMode resize_mode = (Control::LayoutPresetMode)0, int32_t margin = 0);
	void set_anchors_and_offsets_preset(Control::LayoutPreset preset, Control::LayoutPresetMode resize_mode = (Control::LayoutPresetMode)0, int32_t margin = 0);
	// push_opposite_anchor defaults to true here but to false in set_anchor_and_offset. Switching
	// between the two calls without passing it explicitly therefore passes a different value.
	void set_anchor(Side side, double anchor, bool keep_offset = false, bool push_opposite_anchor = true);
	double get_anchor(Side side) const;
	void set_offset(Side side, double offset);
	double get_offset(Side offset) const;
	void set_anchor_and_offset(Side side, double anchor, double offset, bool push_opposite_anchor = false);
	void set_begin(const Vector2 &position);
	void set_end(const Vector2 &position);
	// set_position, set_size and set_global_position all take a keep_offsets flag that defaults to
	// false.
	void set_position(const Vector2 &position, bool keep_offsets = false);
	void set_size(const Vector2 &size, bool keep_offsets = false);
	void reset_size();
	void set_custom_minimum_size(const Vector2 &size);
	void set_global_position(const Vector2 &position, bool keep_offsets = false);
	void set_rotation(double radians);
	void set_rotation_degrees(double degrees);
	void set_scale(const Vector2 &scale);
	void set_pivot_offset(const Vector2 &pivot_offset);
	Vector2 get_begin() const;
	Vector2 get_end() const;
	Vector2 get_position() const;
	Vector2 get_size() const;
	double get_rotation() const;
	double get_rotation_degrees() const;
	Vector2 get_scale() const;
	Vector2 get_pivot_offset() const;
	Vector2 get_custom_minimum_size() const;
	Vector2 get_parent_area_size() const;
	Vector2 get_global_position() const;
	Vector2 get_screen_position() const;
	Rect2 get_rect() const;
	Rect2 get_global_rect() const;
	void set_focus_mode(Control::FocusMode mode);
	Control::FocusMode get_focus_mode() const;
	bool has_focus() const;
	void grab_focus();
	void release_focus();
	Control *find_prev_valid_focus() const;
	Control *find_next_valid_focus() const;
	// Takes a BitField so combined flags such as SIZE_EXPAND_FILL (3) pass as one value;
	// set_v_size_flags has the same signature.
	void set_h_size_flags(BitField<Control::SizeFlags> flags);
	BitField<Control::SizeFlags> get_h_size_flags() const;
	void set_stretch_ratio(double ratio);
	double get_stretch_ratio() const;
	void set_v_size_flags(BitField<Control::SizeFlags> flags);
	BitField<Control::SizeFlags> get_v_size_flags() const;
	void set_theme(const Ref<Theme> &theme);
	Ref<Theme> get_theme() const;
	void set_theme_type_variation(const StringName &theme_type);
	StringName get_theme_type_variation() const;
	void begin_bulk_theme_override();
	void end_bulk_theme_override();
	void add_theme_icon_override(const StringName &name, const Ref<Texture2D> &texture);
	void add_theme_stylebox_override(const StringName &name, const Ref<StyleBox> &stylebox);
	void add_theme_font_override(const StringName &name, const Ref<Font> &font);
	void add_theme_font_size_override(const StringName &name, int32_t font_size);
	void add_theme_color_override(const StringName &name, const Color &color);
	void add_theme_constant_override(const StringName &name, int32_t constant);
	void remove_theme_icon_override(const StringName &name);
	void remove_theme_stylebox_override(const StringName &name);
	void remove_theme_font_override(const StringName &name);
	void remove_theme_font_size_override(const StringName &name);
	void remove_theme_color_override(const StringName &name);
	void remove_theme_constant_override(const StringName &name);
	Ref<Texture2D> get_theme_icon(const StringName &name, const StringName &theme_type = String()) const;
	Ref<StyleBox> get_theme_stylebox(const StringName &name, const StringName &theme_type = String()) const;
	Ref<Font> get_theme_font(const StringName &name, const StringName &theme_type = String()) const;
	int32_t get_theme_font_size(const StringName &name, const StringName &theme_type = String()) const;
	Color get_theme_color(const StringName &name, const StringName &theme_type = String()) const;
	int32_t get_theme_constant(const StringName &name, const StringName &theme_type = String()) const;
	bool has_theme_icon_override(const StringName &name) const;
	bool has_theme_stylebox_override(const StringName &name) const;
	bool has_theme_font_override(const StringName &name) const;
	bool has_theme_font_size_override(const StringName &name) const;
	bool has_theme_color_override(const StringName &name) const;
	bool has_theme_constant_override(const StringName &name) const;
	bool has_theme_icon(const StringName &name, const StringName &theme_type = String()) const;
	bool has_theme_stylebox(const StringName &name, const StringName &theme_type = String()) const;
	bool has_theme_font(const StringName &name, const StringName &theme_type = String()) const;
	bool has_theme_font_size(const StringName &name, const StringName &theme_type = String()) const;
	bool has_theme_color(const StringName &name, const StringName &theme_type = String()) const;
	bool has_theme_constant(const StringName &name, const StringName &theme_type = String()) const;
	double get_theme_default_base_scale() const;
	Ref<Font> get_theme_default_font() const;
	int32_t get_theme_default_font_size() const;
	Control *get_parent_control() const;
	void set_h_grow_direction(Control::GrowDirection direction);
	Control::GrowDirection get_h_grow_direction() const;
	void set_v_grow_direction(Control::GrowDirection direction);
	Control::GrowDirection get_v_grow_direction() const;
	void set_tooltip_text(const String &hint);
	String get_tooltip_text() const;
	// Both get_tooltip and get_cursor_shape default their position to Vector2(0, 0), so a call
	// without arguments asks about that point.
	String get_tooltip(const Vector2 &at_position = Vector2(0, 0)) const;
	void set_default_cursor_shape(Control::CursorShape shape);
	Control::CursorShape get_default_cursor_shape() const;
	Control::CursorShape get_cursor_shape(const Vector2 &position = Vector2(0, 0)) const;
	void set_focus_neighbor(Side side, const NodePath &neighbor);
	NodePath get_focus_neighbor(Side side) const;
	void set_focus_next(const NodePath &next);
	NodePath get_focus_next() const;
	void set_focus_previous(const NodePath &previous);
	NodePath get_focus_previous() const;
	void force_drag(const Variant &data, Control *preview);
	void set_mouse_filter(Control::MouseFilter filter);
	Control::MouseFilter get_mouse_filter() const;
	void set_force_pass_scroll_events(bool force_pass_scroll_events);
	bool is_force_pass_scroll_events() const;
	void set_clip_contents(bool enable);
	bool is_clipping_contents();
	void grab_click_focus();
	void set_drag_forwarding(const Callable &drag_func, const Callable &can_drop_func, const Callable &drop_func);
	void set_drag_preview(Control *control);
	bool is_drag_successful() const;
	void warp_mouse(const Vector2 &position);
	void set_shortcut_context(Node *node);
	Node *get_shortcut_context() const;
	void update_minimum_size();
	void set_layout_direction(Control::LayoutDirection direction);
	Control::LayoutDirection get_layout_direction() const;
	bool is_layout_rtl() const;
	void set_auto_translate(bool enable);
	bool is_auto_translating() const;
	void set_localize_numeral_system(bool enable);
	bool is_localizing_numeral_system() const;

	Transform2D get_transform() const override;

	// Each of these hooks reaches scripts only through the binding list in register_virtuals
	// below.
	virtual bool _has_point(const Vector2 &point) const;
	virtual TypedArray<Vector3i> _structured_text_parser(const Array &args, const String &text) const;
	virtual Vector2 _get_minimum_size() const;
	virtual String _get_tooltip(const Vector2 &at_position) const;
	virtual Variant _get_drag_data(const Vector2 &at_position);
	virtual bool _can_drop_data(const Vector2 &at_position, const Variant &data) const;
	virtual void _drop_data(const Vector2 &at_position, const Variant &data);
	virtual Object *_make_custom_tooltip(const String &for_text) const;
	virtual void _gui_input(const Ref<InputEvent> &event);

	// Chains to CanvasItem first, so every ancestor hook is bound before the nine Control hooks. A
	// derived register_virtuals must call this one in turn, as Container's does.
	template <class T, class B>
	static void register_virtuals() {
		CanvasItem::register_virtuals<T, B>();
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_has_point)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_structured_text_parser)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_get_minimum_size)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_get_tooltip)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_get_drag_data)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_can_drop_data)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_drop_data)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_make_custom_tooltip)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_gui_input)
	}

	// Stand-in internals.
	internal::ControlData &_control_data() const { return *_cd; }
	Rect2 _get_anchorable_rect() const override;
	// The rectangle this control's anchors refer to.
	Rect2 _get_parent_anchorable_rect() const;
	// The minimum size that the control's own content asks for; engine controls override it.
	virtual Vector2 _get_engine_minimum_size() const;
	// Recomputes position and size from anchors and offsets.
	void _update_layout();
	// Places the control at p_rect keeping its anchors (what containers do to their children).
	void _set_rect_internal(const Rect2 &p_rect);
	// Returns a reference, so the override storage must exist whenever this is called.
	internal::ThemeOverrides &_theme_overrides() const;
	// Runs once per flush after update_minimum_size(): resizes and tells the parent.
	void _update_minimum_size_deferred();
	// Which layout properties an instance shows and stores, from its parent and layout mode.
	void _validate_layout_property(PropertyInfo &r_property) const;

protected:
	// The empty body binds no methods or properties of its own.
	static void _bind_methods() {}
	void _notification(int p_what);
	// By the engine's property-hook convention, _set and _get return true when they handle the
	// given name and false to leave it to default handling.
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

// Each cast supplies type information so the enum can be a bound-method argument or return value
// and can travel in a Variant. SizeFlags uses the bitfield form because its values are combined
// with |.
VARIANT_ENUM_CAST(Control::FocusMode);
VARIANT_ENUM_CAST(Control::CursorShape);
VARIANT_ENUM_CAST(Control::LayoutPreset);
VARIANT_ENUM_CAST(Control::LayoutPresetMode);
VARIANT_BITFIELD_CAST(Control::SizeFlags);
VARIANT_ENUM_CAST(Control::MouseFilter);
VARIANT_ENUM_CAST(Control::GrowDirection);
VARIANT_ENUM_CAST(Control::Anchor);
VARIANT_ENUM_CAST(Control::LayoutDirection);
VARIANT_ENUM_CAST(Control::TextDirection);

#endif // GODOT_CONTROL_HPP

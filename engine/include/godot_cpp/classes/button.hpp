/*
 * Declares Button, a BaseButton that adds a text label, an optional icon, and layout options:
 * flat, clip, expand and alignments. Each option lives in a private field with a default. Its
 * minimum size comes from its own override, and _set and _get expose the fields as properties.
 */
#ifndef GODOT_BUTTON_HPP
#define GODOT_BUTTON_HPP

#include <godot_cpp/classes/base_button.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace godot {

class Texture2D;

class Button : public BaseButton {
	GDEXTENSION_CLASS(Button, BaseButton)

	String _text;
	// The icon is held as a Variant, while set_button_icon and get_button_icon exchange a
	// Ref<Texture2D>.
	Variant _icon;
	bool _flat = false;
	bool _clip_text = false;
	bool _expand_icon = false;
	// By default text is centred, the icon sits on the left, and the icon is centred vertically.
	HorizontalAlignment _alignment = HORIZONTAL_ALIGNMENT_CENTER;
	HorizontalAlignment _icon_alignment = HORIZONTAL_ALIGNMENT_LEFT;
	VerticalAlignment _vertical_icon_alignment = VERTICAL_ALIGNMENT_CENTER;
	// Overrun behaviour and text direction are stored as raw int32_t, starting at 0.
	// set_text_direction takes a Control::TextDirection, so conversion happens at the accessor.
	int32_t _text_overrun_behavior = 0;
	int32_t _text_direction = 0;
	String _language;

public:
	Button();

	void set_text(const String &text);
	String get_text() const;
	void set_text_direction(Control::TextDirection direction);
	Control::TextDirection get_text_direction() const;
	void set_language(const String &language);
	String get_language() const;
	void set_button_icon(const Ref<Texture2D> &texture);
	Ref<Texture2D> get_button_icon() const;
	void set_flat(bool enabled);
	bool is_flat() const;
	void set_clip_text(bool enabled);
	bool get_clip_text() const;
	void set_text_alignment(HorizontalAlignment alignment);
	HorizontalAlignment get_text_alignment() const;
	void set_icon_alignment(HorizontalAlignment icon_alignment);
	HorizontalAlignment get_icon_alignment() const;
	void set_vertical_icon_alignment(VerticalAlignment vertical_icon_alignment);
	VerticalAlignment get_vertical_icon_alignment() const;
	void set_expand_icon(bool enabled);
	bool is_expand_icon() const;

	// Stand-in internals.
	Vector2 _get_engine_minimum_size() const override;

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

#endif // GODOT_BUTTON_HPP

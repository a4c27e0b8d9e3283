/*
 * Declares a text label control. Its fields hold the text, alignment, autowrap, overrun, clipping,
 * case, visibility limits, language, direction and tab stops. Each field has a setter and getter
 * pair. Line and character counts come from the get_*_count methods, and _set and _get serve
 * properties by name.
 */
#ifndef GODOT_LABEL_HPP
#define GODOT_LABEL_HPP

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/packed_float32_array.hpp>

namespace godot {

class LabelSettings;

class Label : public Control {
	GDEXTENSION_CLASS(Label, Control)

	String _text;
	// Alignment starts at left and top.
	HorizontalAlignment _horizontal_alignment = HORIZONTAL_ALIGNMENT_LEFT;
	VerticalAlignment _vertical_alignment = VERTICAL_ALIGNMENT_TOP;
	// Autowrap and overrun are stored as plain int32_t rather than as enum types, and both start
	// at 0.
	int32_t _autowrap_mode = 0;
	int32_t _overrun_behavior = 0;
	bool _clip_text = false;
	bool _uppercase = false;
	// _visible_characters and _max_lines_visible both start at -1, and _visible_ratio starts at
	// 1.0.
	int32_t _visible_characters = -1;
	double _visible_ratio = 1.0;
	// Starts at 0 lines skipped.
	int32_t _lines_skipped = 0;
	int32_t _max_lines_visible = -1;
	String _language;
	// Stored as int32_t, while the accessors take and return Control::TextDirection.
	int32_t _text_direction = 0;
	PackedFloat32Array _tab_stops;

public:
	Label();

	void set_horizontal_alignment(HorizontalAlignment alignment);
	HorizontalAlignment get_horizontal_alignment() const;
	void set_vertical_alignment(VerticalAlignment alignment);
	VerticalAlignment get_vertical_alignment() const;
	void set_text(const String &text);
	String get_text() const;
	void set_text_direction(Control::TextDirection direction);
	Control::TextDirection get_text_direction() const;
	void set_language(const String &language);
	String get_language() const;
	void set_clip_text(bool enable);
	bool is_clipping_text() const;
	void set_tab_stops(const PackedFloat32Array &tab_stops);
	PackedFloat32Array get_tab_stops() const;
	void set_uppercase(bool enable);
	bool is_uppercase() const;
	// The line parameter defaults to -1.
	int32_t get_line_height(int32_t line = -1) const;
	int32_t get_line_count() const;
	int32_t get_visible_line_count() const;
	int32_t get_total_character_count() const;
	void set_visible_characters(int32_t amount);
	int32_t get_visible_characters() const;
	void set_visible_ratio(double ratio);
	double get_visible_ratio() const;
	void set_lines_skipped(int32_t lines_skipped);
	int32_t get_lines_skipped() const;
	void set_max_lines_visible(int32_t lines_visible);
	int32_t get_max_lines_visible() const;

	// Stand-in internals.
	Vector2 _get_engine_minimum_size() const override;

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

#endif // GODOT_LABEL_HPP

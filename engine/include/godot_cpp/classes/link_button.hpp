/*
 * Declares a button that shows text and holds a URI, with an underline mode, a text direction and
 * a language. It overrides the base button's _engine_pressed hook and the minimum-size query, and
 * serves properties by name through _set and _get.
 */
#ifndef GODOT_LINK_BUTTON_HPP
#define GODOT_LINK_BUTTON_HPP

#include <godot_cpp/classes/base_button.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>

namespace godot {

class LinkButton : public BaseButton {
	GDEXTENSION_CLASS(LinkButton, BaseButton)

public:
	// Modes run from 0 to 2.
	enum UnderlineMode {
		UNDERLINE_MODE_ALWAYS = 0,
		UNDERLINE_MODE_ON_HOVER = 1,
		UNDERLINE_MODE_NEVER = 2,
	};

private:
	String _text;
	String _uri;
	// The underline mode starts at UNDERLINE_MODE_ALWAYS.
	UnderlineMode _underline = UNDERLINE_MODE_ALWAYS;
	// Stored as int32_t starting at 0, while the accessors use Control::TextDirection.
	int32_t _text_direction = 0;
	String _language;

public:
	LinkButton();

	void set_text(const String &text);
	String get_text() const;
	void set_text_direction(Control::TextDirection direction);
	Control::TextDirection get_text_direction() const;
	void set_language(const String &language);
	String get_language() const;
	void set_uri(const String &uri);
	String get_uri() const;
	void set_underline_mode(LinkButton::UnderlineMode underline_mode);
	LinkButton::UnderlineMode get_underline_mode() const;

	// Stand-in internals.
	Vector2 _get_engine_minimum_size() const override;
	// Replaces BaseButton's press hook.
	void _engine_pressed() override;

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
};

} // namespace godot

VARIANT_ENUM_CAST(LinkButton::UnderlineMode);

#endif // GODOT_LINK_BUTTON_HPP

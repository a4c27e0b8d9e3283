/*
 * A float RGBA colour whose channels can be read by name or by index through a shared union; the
 * default is opaque black.
 */
#ifndef GODOT_COLOR_HPP
#define GODOT_COLOR_HPP

#include <godot_cpp/core/defs.hpp>

namespace godot {

class String;

struct Color {
	union {
		struct {
			float r;
			float g;
			float b;
			float a;
		};
		// components[0] through components[3] alias r, g, b and a in that order, so components[3]
		// is alpha.
		float components[4];
	};

	constexpr Color() :
			r(0), g(0), b(0), a(1) {}
	constexpr Color(float p_r, float p_g, float p_b, float p_a = 1.0f) :
			r(p_r), g(p_g), b(p_b), a(p_a) {}
	Color(const Color &p_c, float p_a) :
			r(p_c.r), g(p_c.g), b(p_c.b), a(p_a) {}
	Color(const String &p_code);
	Color(const String &p_code, float p_a);

	static Color html(const String &p_rgba);
	static bool html_is_valid(const String &p_color);
	static Color from_string(const String &p_string, const Color &p_default);
	String to_html(bool p_alpha = true) const;

	// Performs no range check; p_idx must be 0 to 3.
	_FORCE_INLINE_ float &operator[](int p_idx) { return components[p_idx]; }
	_FORCE_INLINE_ const float &operator[](int p_idx) const { return components[p_idx]; }
	// Uses exact float comparison, so colours equal up to rounding still compare unequal.
	bool operator==(const Color &p_c) const { return r == p_c.r && g == p_c.g && b == p_c.b && a == p_c.a; }
	bool operator!=(const Color &p_c) const { return !(*this == p_c); }
	bool operator<(const Color &p_c) const;

	operator String() const;
};

} // namespace godot

#endif // GODOT_COLOR_HPP

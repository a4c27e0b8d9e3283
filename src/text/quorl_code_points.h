#ifndef QUORL_CODE_POINTS_H
#define QUORL_CODE_POINTS_H

#include <godot_cpp/variant/string.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace godot {

// Texts kept as code points in the extension's own buffers, and their way to and from the engine's String.

// Whether every unit (a byte, UTF-16 unit or code point) is below U+0080.
template <typename Unit>
bool is_ascii(const Unit *p_units, size_t p_length) {
	return std::all_of(p_units, p_units + p_length, [](Unit p_unit) { return uint32_t(p_unit) < 0x80; });
}

std::u32string to_code_points(const String &p_text);
// The text as a String; it ends at a NUL character, as the engine's text does.
String string_from_code_points(const std::u32string &p_text);
String string_from_code_points(std::u32string_view p_text);

} // namespace godot

#endif // QUORL_CODE_POINTS_H

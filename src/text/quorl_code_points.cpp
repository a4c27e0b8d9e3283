/*
 * Copies code points between the engine's String and std::u32string.
 */
#include "text/quorl_code_points.h"

namespace godot {

std::u32string to_code_points(const String &p_text) {
	return std::u32string(p_text.ptr(), size_t(p_text.length()));
}

String string_from_code_points(const std::u32string &p_text) {
	return String(p_text.c_str());
}

// Copies the view first, as a view need not end in a NUL.
String string_from_code_points(std::u32string_view p_text) {
	return string_from_code_points(std::u32string(p_text));
}

} // namespace godot

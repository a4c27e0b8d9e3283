#ifndef GODOT_STANDIN_QUOTED_STRING_H
#define GODOT_STANDIN_QUOTED_STRING_H

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/variant/string.hpp>

#include <cstdint>
#include <string>

namespace godot::internal {

// The escapes a quoted string takes. Both read \b \t \n \f \r and \uXXXX.
enum class EscapeSyntax {
	// JSON: also \" \\ \/; any other escape is an error. A lead surrogate is followed at once by \u and its trail.
	JSON,
	// Value texts (str_to_var, scene and resource files): also \UXXXXXX; any other escaped character stands
	// for itself. A lead surrogate pairs with the escape that follows it, whichever it is.
	VALUE_TEXT,
};

// Reads a quoted string of p_text from r_position, just after its opening quote, through its closing quote.
// A 0 character or the end of the text leaves it unterminated; a read at the end moves r_position one past
// it. Line breaks inside the string are counted in r_line.
Error read_quoted_string(const std::u32string &p_text, int64_t &r_position, EscapeSyntax p_syntax, std::u32string &r_value, int &r_line, String &r_error);

} // namespace godot::internal

#endif // GODOT_STANDIN_QUOTED_STRING_H

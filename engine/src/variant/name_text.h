#ifndef GODOT_STANDIN_NAME_TEXT_H
#define GODOT_STANDIN_NAME_TEXT_H

#include <godot_cpp/variant/string_name.hpp>

#include <string>

namespace godot::internal {

// The text of a StringName, compared with a narrow (Latin-1) literal in place: property lookups by name make no
// String copy.
class NameText {
	const std::u32string *text;

public:
	explicit NameText(const StringName &p_name) :
			text(p_name._get_interned()) {}

	bool operator==(const char *p_literal) const {
		const unsigned char *c = reinterpret_cast<const unsigned char *>(p_literal);
		if (text != nullptr) {
			for (char32_t own : *text) {
				if (*c == 0 || char32_t(*c) != own) {
					return false;
				}
				c++;
			}
		}
		return *c == 0;
	}
	bool operator!=(const char *p_literal) const { return !(*this == p_literal); }
};

} // namespace godot::internal

#endif // GODOT_STANDIN_NAME_TEXT_H

#ifndef QUORL_VALUE_TEXT_H
#define QUORL_VALUE_TEXT_H

#include "tool_support/quorl_tool_call_result.h"

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

// Marks a value text that names a project resource to load ("load:res://icon.png").
constexpr const char *RESOURCE_MARKER = "load:";
// How deep brackets may nest in a value text; the engine's parser recurses once per level without a limit.
constexpr int MAX_VALUE_TEXT_DEPTH = 64;

// Values that calls give as texts in Godot's value syntax, or as a resource to load.

// Checks a value text before anything parses it: the error when it would construct an object or load a resource by
// path (Object(...), Resource(...), SubResource(...), ExtResource(...), with any spacing; the same words inside
// string literals pass) or nests deeper than MAX_VALUE_TEXT_DEPTH, otherwise null. Texts with the resource marker pass.
Ref<QUORLToolCallResult> check_value_text_form(const String &p_text);
// Checks that a value text can be read (its form, then the value or the resource it names): the error, or null.
Ref<QUORLToolCallResult> check_value_text(const String &p_text);
// The value that a checked value text stands for.
Variant parse_value_text(const String &p_text);

} // namespace godot

#endif // QUORL_VALUE_TEXT_H

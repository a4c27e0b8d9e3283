#ifndef QUORL_EDITOR_ONLY_CLASSES_H
#define QUORL_EDITOR_ONLY_CLASSES_H

#include "tool_support/quorl_tool_call_result.h"

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/string_name.hpp>

namespace godot {

// Classes that only the editor creates. A game refuses the editor's own classes ("can only be instantiated by
// editor") and loads a plain Node in their place, and this extension's editor side (its dock, its server) would
// run inside the game; neither belongs in a scene.

// Records a class of this extension's editor side, as it is registered.
void add_extension_editor_class(const StringName &p_class);
// Forgets them, before the extension's classes go.
void clear_extension_editor_classes();

// Null when a game can create p_class_name (a class that the engine knows); otherwise the error that says which
// editor class it is, or derives from.
Ref<QUORLToolCallResult> refuse_editor_only_class(const String &p_class_name);

} // namespace godot

#endif // QUORL_EDITOR_ONLY_CLASSES_H

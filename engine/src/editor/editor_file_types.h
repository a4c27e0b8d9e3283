#ifndef GODOT_STANDIN_EDITOR_FILE_TYPES_H
#define GODOT_STANDIN_EDITOR_FILE_TYPES_H

#include <godot_cpp/variant/string.hpp>

namespace godot::internal {

// The resource type under which the editor lists a project file ("PackedScene", "GDScript",
// "CompressedTexture2D", "TextFile", ...), or an empty String for a file it does not list.
String editor_file_type(const String &p_path);

} // namespace godot::internal

#endif // GODOT_STANDIN_EDITOR_FILE_TYPES_H

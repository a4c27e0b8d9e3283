#ifndef QUORL_REAL_PATH_H
#define QUORL_REAL_PATH_H

#include <godot_cpp/variant/string.hpp>

#include <cstdint>

namespace godot {

// The absolute path (with "/" separators) with every link resolved by the operating system: the nearest existing
// ancestor is resolved, the part that does not exist yet is appended to it. Empty when nothing of the path exists.
String resolve_real_path(const String &p_absolute_path);

// Whether a resolved path is the folder or lies inside it; both are given resolved.
bool is_path_inside(const String &p_real_path, const String &p_real_folder);

// Whether the path (absolute) is itself a link to another place: a symbolic link, or on Windows a symbolic link or a
// junction. Its target is not looked at.
bool is_link(const String &p_absolute_path);

#ifdef _WIN32
// Whether a Windows entry of these attributes and reparse tag (as a directory search gives them) is a link to another
// place: a symbolic link or a junction.
bool is_link_entry(uint32_t p_attributes, uint32_t p_reparse_tag);
#endif

} // namespace godot

#endif // QUORL_REAL_PATH_H

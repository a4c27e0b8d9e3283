#ifndef QUORL_FILE_PRESENCE_H
#define QUORL_FILE_PRESENCE_H

#include <godot_cpp/variant/string.hpp>

namespace godot {

// Whether a file is at p_path, readable or not. FileAccess::file_exists opens the file for reading, so
// a file that exists but cannot be read would count as missing, and creating it anew would empty it.
bool is_file_present(const String &p_path);

} // namespace godot

#endif // QUORL_FILE_PRESENCE_H

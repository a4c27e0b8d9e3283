/*
 * Asks the file's folder whether it lists the name, so the file itself is never opened.
 */
#include "filesystem/quorl_file_presence.h"

#include <godot_cpp/classes/dir_access.hpp>

namespace godot {

bool is_file_present(const String &p_path) {
	Ref<DirAccess> folder = DirAccess::open(p_path.get_base_dir());
	return folder.is_valid() && folder->file_exists(p_path.get_file());
}

} // namespace godot

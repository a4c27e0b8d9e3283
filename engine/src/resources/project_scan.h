#ifndef GODOT_STANDIN_PROJECT_SCAN_H
#define GODOT_STANDIN_PROJECT_SCAN_H

#include <godot_cpp/variant/string.hpp>

namespace godot::internal {

// What the editor's file-system scan does for resources: images without an import are imported,
// and the uids of scene, resource and imported files are registered in the UID table (and its cache).
class ProjectScan {
public:
	// Walks the project from p_root (folders starting with "." or holding .gdignore are skipped).
	static void scan(const String &p_root = "res://");
	// The same for one file, after it was written or changed.
	static void update_file(const String &p_path);
};

} // namespace godot::internal

#endif // GODOT_STANDIN_PROJECT_SCAN_H

#include <godot_cpp/classes/editor_file_system.hpp>

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/editor_file_system_directory.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "editor/editor_file_types.h"
#include "resources/project_scan.h"

#include <algorithm>

namespace godot {

namespace {

// Case-insensitive natural order, so "img2" sorts before "img10".
bool natural_less(const String &p_a, const String &p_b) {
	return p_a.naturalnocasecmp_to(p_b) < 0;
}

// Fills p_dir with the folder at p_path (a res:// path ending in "/"), as the editor lists it: hidden
// entries, the project's data folder, folders with a .gdignore file and files of no known type are left out.
void scan_folder(EditorFileSystemDirectory *p_dir, const String &p_path) {
	Ref<DirAccess> da = DirAccess::open(p_path);
	if (da.is_null()) {
		return;
	}
	std::vector<String> dirs;
	std::vector<String> files;
	da->list_dir_begin();
	// get_next returns an empty name when the listing ends.
	for (String name = da->get_next(); !name.is_empty(); name = da->get_next()) {
		// This also skips the "." and ".." entries.
		if (name.begins_with(".")) {
			continue;
		}
		if (da->current_is_dir()) {
			String sub = p_path.path_join(name);
			// A folder holding project.godot is another project and is left out with its contents.
			if (FileAccess::file_exists(sub.path_join(".gdignore")) || FileAccess::file_exists(sub.path_join("project.godot"))) {
				continue;
			}
			dirs.push_back(name);
		} else if (!internal::editor_file_type(p_path.path_join(name)).is_empty()) {
			files.push_back(name);
		}
	}
	da->list_dir_end();
	// Listing order is not relied on; folders and files are each sorted, and folders are added
	// before files.
	std::sort(dirs.begin(), dirs.end(), natural_less);
	std::sort(files.begin(), files.end(), natural_less);
	for (const String &name : dirs) {
		EditorFileSystemDirectory *sub = memnew(EditorFileSystemDirectory);
		sub->_set_name(name);
		p_dir->_add_subdir(sub);
		// Each subfolder is linked to its parent before being filled recursively with its own
		// trailing-slash path.
		scan_folder(sub, p_path.path_join(name) + String("/"));
	}
	for (const String &name : files) {
		p_dir->_add_file(name, StringName(internal::editor_file_type(p_path.path_join(name))));
	}
}

} // namespace

EditorFileSystem::EditorFileSystem() {
	_root = memnew(EditorFileSystemDirectory);
}

EditorFileSystem::~EditorFileSystem() {
	memdelete(_root);
}

EditorFileSystemDirectory *EditorFileSystem::get_filesystem() {
	return _root;
}

bool EditorFileSystem::is_scanning() const {
	return _scanning;
}

double EditorFileSystem::get_scanning_progress() const {
	return _scanning ? 0.0 : 1.0;
}

// The tree is rebuilt at once; as with the engine's background scan, the change is announced later,
// from the main loop.
void EditorFileSystem::scan() {
	// New images get imported and new files' uids registered, as the engine's scan does.
	internal::ProjectScan::scan();
	// The new tree is filled completely before the old one is freed, so any directory pointer
	// taken from the old tree is invalid afterwards.
	EditorFileSystemDirectory *root = memnew(EditorFileSystemDirectory);
	scan_folder(root, "res://");
	memdelete(_root);
	_root = root;
	// Several scans before the main loop runs queue one _scan_finished, so the signals fire once.
	if (!_scanning) {
		_scanning = true;
		callable_mp(this, &EditorFileSystem::_scan_finished).call_deferred();
	}
}

void EditorFileSystem::_scan_finished() {
	_scanning = false;
	emit_signal("sources_changed", true);
	emit_signal("filesystem_changed");
}

void EditorFileSystem::scan_sources() {
	scan();
}

void EditorFileSystem::update_file(const String &path) {
	internal::ProjectScan::update_file(path);
	scan();
}

EditorFileSystemDirectory *EditorFileSystem::get_filesystem_path(const String &path) {
	if (!path.begins_with("res://")) {
		return nullptr;
	}
	String relative = path.substr(6).trim_suffix("/");
	EditorFileSystemDirectory *dir = _root;
	if (relative.is_empty()) {
		return dir;
	}
	PackedStringArray parts = relative.split("/");
	// The walk stops at the first part with no matching subfolder and returns nullptr.
	for (int i = 0; i < parts.size() && dir != nullptr; i++) {
		int32_t index = dir->find_dir_index(parts[i]);
		dir = index < 0 ? nullptr : dir->get_subdir(index);
	}
	return dir;
}

String EditorFileSystem::get_file_type(const String &path) const {
	String dir_path = path.get_base_dir();
	EditorFileSystemDirectory *dir = const_cast<EditorFileSystem *>(this)->get_filesystem_path(dir_path.ends_with("/") ? dir_path : dir_path + String("/"));
	if (dir == nullptr) {
		return String();
	}
	int32_t index = dir->find_file_index(path.get_file());
	// An empty string means the folder or file is not in the scanned tree.
	return index < 0 ? String() : String(dir->get_file_type(index));
}

void EditorFileSystem::reimport_files(const PackedStringArray &files) {
}

void EditorFileSystem::update_script_classes() {
}

namespace internal {

GODOT_STANDIN_REGISTER_TYPES(register_editor_file_system_types, 410) {
	ClassRegistry::register_engine_class<EditorFileSystem>();
	ClassRegistry::add_signal("EditorFileSystem", MethodInfo("filesystem_changed"));
	ClassRegistry::add_signal("EditorFileSystem", MethodInfo("script_classes_updated"));
	ClassRegistry::add_signal("EditorFileSystem", MethodInfo("sources_changed", PropertyInfo(Variant::BOOL, "exist")));
	ClassRegistry::add_signal("EditorFileSystem", MethodInfo("resources_reimported", PropertyInfo(Variant::PACKED_STRING_ARRAY, "resources")));
	ClassRegistry::add_signal("EditorFileSystem", MethodInfo("resources_reload", PropertyInfo(Variant::PACKED_STRING_ARRAY, "resources")));
	// Called by name too (call_deferred("scan"), callables by name).
	ClassRegistry::bind_method("EditorFileSystem", "scan", 0, 0, [](Object *p_self, const Variant **, int, GDExtensionCallError &) -> Variant {
		static_cast<EditorFileSystem *>(p_self)->scan();
		return Variant();
	});
	ClassRegistry::bind_method("EditorFileSystem", "scan_sources", 0, 0, [](Object *p_self, const Variant **, int, GDExtensionCallError &) -> Variant {
		static_cast<EditorFileSystem *>(p_self)->scan_sources();
		return Variant();
	});
	// update_file reads its one argument as the path.
	ClassRegistry::bind_method("EditorFileSystem", "update_file", 1, 1, [](Object *p_self, const Variant **p_args, int, GDExtensionCallError &) -> Variant {
		String path = *p_args[0];
		static_cast<EditorFileSystem *>(p_self)->update_file(path);
		return Variant();
	});
	ClassRegistry::bind_method("EditorFileSystem", "is_scanning", 0, 0, [](Object *p_self, const Variant **, int, GDExtensionCallError &) -> Variant {
		return static_cast<EditorFileSystem *>(p_self)->is_scanning();
	});

	ClassRegistry::register_engine_class<EditorFileSystemDirectory>();
}

} // namespace internal

} // namespace godot

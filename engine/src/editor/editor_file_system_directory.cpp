/*
 * A node of the editor's folder tree: each directory owns its subdirectories, frees them when
 * deleted, and keeps its files as name and type pairs in insertion order. _add_subdir links a
 * child to its parent, and get_path is rebuilt on each call by walking those parent links. Index
 * accessors report out-of-range indexes and return nullptr or an empty value.
 */
#include <godot_cpp/classes/editor_file_system_directory.hpp>

#include <godot_cpp/core/error_macros.hpp>

namespace godot {

EditorFileSystemDirectory::EditorFileSystemDirectory() {}

EditorFileSystemDirectory::~EditorFileSystemDirectory() {
	// Deleting the root therefore frees the whole tree.
	for (EditorFileSystemDirectory *dir : _subdirs) {
		memdelete(dir);
	}
}

int32_t EditorFileSystemDirectory::get_subdir_count() const {
	return int32_t(_subdirs.size());
}

EditorFileSystemDirectory *EditorFileSystemDirectory::get_subdir(int32_t idx) {
	ERR_FAIL_INDEX_V(idx, int32_t(_subdirs.size()), nullptr);
	return _subdirs[idx];
}

int32_t EditorFileSystemDirectory::get_file_count() const {
	return int32_t(_files.size());
}

String EditorFileSystemDirectory::get_file(int32_t idx) const {
	ERR_FAIL_INDEX_V(idx, int32_t(_files.size()), String());
	return _files[idx].name;
}

String EditorFileSystemDirectory::get_file_path(int32_t idx) const {
	ERR_FAIL_INDEX_V(idx, int32_t(_files.size()), String());
	return get_path().path_join(_files[idx].name);
}

StringName EditorFileSystemDirectory::get_file_type(int32_t idx) const {
	ERR_FAIL_INDEX_V(idx, int32_t(_files.size()), StringName());
	return _files[idx].type;
}

String EditorFileSystemDirectory::get_file_script_class_name(int32_t idx) const {
	return String();
}

String EditorFileSystemDirectory::get_file_script_class_extends(int32_t idx) const {
	return String();
}

bool EditorFileSystemDirectory::get_file_import_is_valid(int32_t idx) const {
	return true;
}

String EditorFileSystemDirectory::get_name() {
	return _name;
}

// "res://" for the root, "res://a/b/" below it.
String EditorFileSystemDirectory::get_path() const {
	String path;
	for (const EditorFileSystemDirectory *dir = this; dir->_parent != nullptr; dir = dir->_parent) {
		path = dir->_name + String("/") + path;
	}
	return String("res://") + path;
}

EditorFileSystemDirectory *EditorFileSystemDirectory::get_parent() {
	return _parent;
}

int32_t EditorFileSystemDirectory::find_file_index(const String &name) const {
	// Linear search for an exact, case-sensitive name; the first match wins and -1 means none.
	for (size_t i = 0; i < _files.size(); i++) {
		if (_files[i].name == name) {
			return int32_t(i);
		}
	}
	return -1;
}

int32_t EditorFileSystemDirectory::find_dir_index(const String &name) const {
	for (size_t i = 0; i < _subdirs.size(); i++) {
		if (_subdirs[i]->_name == name) {
			return int32_t(i);
		}
	}
	return -1;
}

void EditorFileSystemDirectory::_add_subdir(EditorFileSystemDirectory *p_dir) {
	// The parent takes ownership; a directory added here must not be deleted elsewhere.
	p_dir->_parent = this;
	_subdirs.push_back(p_dir);
}

void EditorFileSystemDirectory::_add_file(const String &p_name, const StringName &p_type) {
	_files.push_back({ p_name, p_type });
}

} // namespace godot

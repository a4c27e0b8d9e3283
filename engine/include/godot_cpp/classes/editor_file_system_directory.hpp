/*
 * Declares one node of a folder tree: a name, a raw pointer up to the parent, raw pointers down to
 * subfolders, and a list of files each paired with a type name. Files and subfolders are addressed
 * by int32_t index into those vectors, and find_file_index and find_dir_index go from a name to an
 * index. _set_name, _add_subdir and _add_file fill in a node.
 */
#ifndef GODOT_EDITOR_FILE_SYSTEM_DIRECTORY_HPP
#define GODOT_EDITOR_FILE_SYSTEM_DIRECTORY_HPP

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/string_name.hpp>

#include <vector>

namespace godot {

// One folder of the editor's view of the project's files.
class EditorFileSystemDirectory : public Object {
	GDEXTENSION_CLASS(EditorFileSystemDirectory, Object)

public:
	// The two fields match the return types of get_file (String) and get_file_type (StringName).
	struct FileEntry {
		String name;
		StringName type;
	};

private:
	String _name;
	// Null by default, so a folder whose parent was never set has nothing above it.
	EditorFileSystemDirectory *_parent = nullptr;
	std::vector<EditorFileSystemDirectory *> _subdirs;
	std::vector<FileEntry> _files;

public:
	EditorFileSystemDirectory();
	~EditorFileSystemDirectory();

	// Counts come back as int32_t while the vectors are sized in size_t, so an index must be
	// non-negative and below the matching count.
	int32_t get_subdir_count() const;
	EditorFileSystemDirectory *get_subdir(int32_t idx);
	int32_t get_file_count() const;
	String get_file(int32_t idx) const;
	String get_file_path(int32_t idx) const;
	StringName get_file_type(int32_t idx) const;
	String get_file_script_class_name(int32_t idx) const;
	String get_file_script_class_extends(int32_t idx) const;
	bool get_file_import_is_valid(int32_t idx) const;
	String get_name();
	String get_path() const;
	EditorFileSystemDirectory *get_parent();
	int32_t find_file_index(const String &name) const;
	int32_t find_dir_index(const String &name) const;

	// Stand-in internals: the scanner builds the tree; a folder owns its subfolders.
	void _set_name(const String &p_name) { _name = p_name; }
	void _add_subdir(EditorFileSystemDirectory *p_dir);
	void _add_file(const String &p_name, const StringName &p_type);

protected:
	static void _bind_methods() {}
};

} // namespace godot

#endif // GODOT_EDITOR_FILE_SYSTEM_DIRECTORY_HPP

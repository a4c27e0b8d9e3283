/*
 * Declares the editor node that holds the scanned tree of project folders and hands it out as
 * EditorFileSystemDirectory pointers through get_filesystem and get_filesystem_path. It keeps a
 * raw root pointer that starts null and a _scanning flag that starts false, and callers read scan
 * state through is_scanning and get_scanning_progress.
 */
#ifndef GODOT_EDITOR_FILE_SYSTEM_HPP
#define GODOT_EDITOR_FILE_SYSTEM_HPP

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class EditorFileSystemDirectory;

// The editor's view of the project's files, rebuilt by scans.
class EditorFileSystem : public Node {
	GDEXTENSION_CLASS(EditorFileSystem, Node)

	EditorFileSystemDirectory *_root = nullptr;
	bool _scanning = false;

	void _scan_finished();

public:
	EditorFileSystem();
	~EditorFileSystem();

	EditorFileSystemDirectory *get_filesystem();
	bool is_scanning() const;
	double get_scanning_progress() const;
	void scan();
	void scan_sources();
	void update_file(const String &path);
	EditorFileSystemDirectory *get_filesystem_path(const String &path);
	String get_file_type(const String &path) const;
	void reimport_files(const PackedStringArray &files);
	void update_script_classes();

protected:
	static void _bind_methods() {}
};

} // namespace godot

#endif // GODOT_EDITOR_FILE_SYSTEM_HPP

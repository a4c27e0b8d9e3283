#ifndef QUORL_PROJECT_FILE_WALK_H
#define QUORL_PROJECT_FILE_WALK_H

#include "tool_support/quorl_tool_call_result.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/typed_array.hpp>

#include <vector>

namespace godot {

// Which of the project's files the file tools list: a file category and the folders left out.
class QUORLProjectFileFilter {
	// The category's extension keys (a dot and the extension), ending with nullptr; nullptr for every file.
	const char *const *category_extensions = nullptr;
	TypedArray<String> excluded;

public:
	// Parameter names shared by the tools that walk the project's files.
	static constexpr const char *CATEGORY = "category";
	static constexpr const char *EXCLUDED_DIRECTORIES = "excluded_directories";

	static constexpr const char *PROJECT_ROOT = "res://";

	// The category names in the order clients see them; the last one is the default.
	static TypedArray<String> category_names();
	static Ref<QUORLToolParameter> make_category_parameter(const String &p_description);
	static Ref<QUORLToolParameter> make_excluded_directories_parameter(const String &p_description);

	// Reads the category and the folders to leave out from a call's arguments; an error result when one is
	// refused (the first invalid folder, filled into p_invalid_directory_text, before an unknown category),
	// otherwise null. The editor's own folders are always left out.
	Ref<QUORLToolCallResult> read_arguments(const Dictionary &p_arguments, const char *p_invalid_directory_text,
			const char *p_invalid_category_text);

	// Whether the path is one of the folders (or files) left out, compared as written.
	bool is_excluded(const String &p_path) const { return excluded.has(p_path); }
	// The names of the entries of a folder that are left out: those whose path (the folder's path joined with the
	// name) is written as one of the excluded paths.
	std::vector<String> excluded_names_in(const String &p_folder_path) const;
	// Whether a file of that name is listed: its extension (as String::get_extension takes it) is none of the
	// editor's bookkeeping and belongs to the category. p_any_case compares the extension in lower case; otherwise
	// it counts as written.
	bool lists_file(const String &p_name, bool p_any_case) const;
};

// Where a file name's extension begins (after its last dot) as String::get_extension and get_basename take it;
// -1 when the name has none.
int64_t find_extension_start(const char32_t *p_name, int64_t p_length);

// One entry of a project folder.
struct QUORLFolderEntry {
	String name;
	bool is_folder = false;
};

// The entries of one folder in the order the engine lists them.
struct QUORLFolderListing {
	// Whether the folder could be opened; nothing else is set when it could not.
	bool opened = false;
	// The opened folder's own path, as the engine gives it (with the drive).
	String current_dir;
	std::vector<QUORLFolderEntry> entries;
};

// The files and the subfolders of one folder, each sorted by name.
struct QUORLSortedFolderListing {
	// Whether the folder could be opened; nothing else is set when it could not.
	bool opened = false;
	// The opened folder's own path, as the engine gives it (with the drive).
	String current_dir;
	std::vector<String> files;
	std::vector<String> folders;
};

// Lists the folders of a walk one after the other through one engine folder access, which moves to each in turn:
// opening a new one for every folder costs the engine twice the folder changes.
class QUORLProjectFolderReader {
	Ref<DirAccess> dir;

	// Moves to the folder; false when it cannot be opened.
	bool enter(const String &p_path);

public:
	// Folder links are left out of both listings, so that a walk stays inside the project and meets each folder once.
	QUORLFolderListing list(const String &p_path);
	QUORLSortedFolderListing list_sorted(const String &p_path);
};
// Sorts names in the order of the engine's String <.
void sort_names(std::vector<String> &r_names);

} // namespace godot

#endif // QUORL_PROJECT_FILE_WALK_H

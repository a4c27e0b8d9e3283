#ifndef QUORL_PROJECT_FILE_WALK_H
#define QUORL_PROJECT_FILE_WALK_H

#include "tool_support/quorl_tool_call_result.h"
#include "tool_support/quorl_tool_parameter.h"

#include "filesystem/quorl_folder_entries.h"

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/typed_array.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace godot {

// Which of the project's files the file tools list: a file category and the folders left out.
class QUORLProjectFileFilter {
	// The category's extension keys (a dot and the extension), ending with nullptr; nullptr for every file.
	const char *const *category_extensions = nullptr;
	// Project paths, as simplified.
	std::vector<std::u32string> excluded;

public:
	// Parameter names shared by the tools that walk the project's files.
	static constexpr const char *CATEGORY = "category";
	static constexpr const char *EXCLUDED_DIRECTORIES = "excluded_directories";

	static constexpr const char32_t *PROJECT_ROOT = U"res://";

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
	bool is_excluded(std::u32string_view p_path) const;
	// The names of the entries of a folder that are left out: those whose path (the folder's path joined with the
	// name) is written as one of the excluded paths.
	std::vector<std::u32string_view> excluded_names_in(std::u32string_view p_folder_path) const;
	// Whether a file of that name is listed: its extension (as String::get_extension takes it) is none of the
	// editor's bookkeeping and belongs to the category. p_any_case compares the extension in lower case; otherwise
	// it counts as written.
	bool lists_file(std::u32string_view p_name, bool p_any_case) const;
};

// Where a file name's extension begins (after its last dot) as String::get_extension and get_basename take it;
// -1 when the name has none.
int64_t find_extension_start(const char32_t *p_name, int64_t p_length);

// A folder's path joined with the name of one of its entries, as String::path_join joins them.
std::u32string join_project_path(std::u32string_view p_folder_path, std::u32string_view p_name);

// One entry of a project folder; its name lies in the listing that holds it.
struct QUORLFolderEntry {
	std::u32string_view name;
	bool is_folder = false;
};

// The entries of one project folder in the order the system lists them, folder links left out (so that a walk stays
// inside the project and meets each folder once). It holds the names its entries show: it is neither copied nor moved.
class QUORLFolderListing {
	QUORLFolderEntries read_entries;

public:
	// Whether the folder could be opened; there are no entries when it could not.
	bool opened = false;
	std::vector<QUORLFolderEntry> entries;

	QUORLFolderListing() = default;
	QUORLFolderListing(const QUORLFolderListing &) = delete;
	QUORLFolderListing &operator=(const QUORLFolderListing &) = delete;

	// Reads the folder at the absolute path.
	void read(std::u32string_view p_absolute_path);
};

// The names of a listing's files and of its subfolders, each sorted in the order of the engine's String <.
struct QUORLSortedFolderNames {
	std::vector<std::u32string_view> files;
	std::vector<std::u32string_view> folders;

	explicit QUORLSortedFolderNames(const QUORLFolderListing &p_listing);
};

// Lists the folders of a walk, named by their project paths.
class QUORLProjectFolderReader {
	// The project folder's absolute path, without a closing "/".
	std::u32string project_folder;
	std::u32string absolute_path;

public:
	QUORLProjectFolderReader();

	void list(std::u32string_view p_path, QUORLFolderListing &r_listing);
};

} // namespace godot

#endif // QUORL_PROJECT_FILE_WALK_H

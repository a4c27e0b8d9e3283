#include "quorl_tool_get_filesystem_tree.h"

#include "quorl_project_file_walk.h"
#include "quorl_text_tree.h"
#include "quorl_tool_helpers.h"

#include <godot_cpp/variant/variant.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Returns the project's files (res://) as an indented tree: in every folder its files first, then "
							   "its subfolders, each sorted by name. Filter by a file category and leave folders out; folders with "
							   "nothing to show are omitted.";
const char *CATEGORY_DESCRIPTION = "Which files to list: scenes, scripts, images, audio, models, resources, shaders, fonts, "
								   "other or all (the default).";
const char *EXCLUDED_DESCRIPTION = "Folders to leave out, as project paths (e.g. [\"res://addons\"]); res://.godot and "
								   "res://.import are always left out.";

const char *INVALID_DIRECTORY_TEXT = "Excluded folders must be project paths beginning with res://, got '%s'.";
const char *INVALID_CATEGORY_TEXT = "Unknown category. Use one of: scenes, scripts, images, audio, models, resources, shaders, "
									"fonts, other, all.";

// Folder names that are never entered (tool caches that are no part of the project).
const char *NEVER_ENTERED[] = { "node_modules", "__pycache__" };

const char *FOLDER_LINE = "%s%s%s/\n";
const char *FILE_LINE = "%s%s%s\n";
const char *UNLISTED_DIRECTORY_TEXT = "(this folder cannot be listed)\n";

// An exact, case-sensitive comparison of the bare folder name, so a folder with one of these names
// is skipped at any depth.
bool is_never_entered(const String &p_name) {
	for (const char *name : NEVER_ENTERED) {
		if (p_name == name) {
			return true;
		}
	}
	return false;
}

} // namespace

String QUORLToolGetFilesystemTree::get_name() const {
	return TOOL_NAME;
}

String QUORLToolGetFilesystemTree::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolGetFilesystemTree::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(QUORLProjectFileFilter::make_category_parameter(CATEGORY_DESCRIPTION));
	parameters.push_back(QUORLProjectFileFilter::make_excluded_directories_parameter(EXCLUDED_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolGetFilesystemTree::execute(const Dictionary &p_arguments) {
	QUORLProjectFileFilter filter;
	// read_arguments returns a valid result only when an argument is refused; a null one means the
	// filter is set.
	Ref<QUORLToolCallResult> refused = filter.read_arguments(p_arguments, INVALID_DIRECTORY_TEXT, INVALID_CATEGORY_TEXT);
	if (refused.is_valid()) {
		return refused;
	}
	return make_success_result(build_directory_tree(QUORLProjectFileFilter::PROJECT_ROOT, filter, String()));
}

String QUORLToolGetFilesystemTree::build_directory_tree(const String &p_path, const QUORLProjectFileFilter &p_filter, const String &p_indent) {
	const QUORLFolderListing listing = list_project_folder(p_path);
	// An unlistable or excluded folder yields a one-line note rather than an empty string, so its
	// parent still draws the folder's line above the note.
	if (!listing.opened || p_filter.is_excluded(listing.current_dir)) {
		return UNLISTED_DIRECTORY_TEXT;
	}
	TypedArray<String> dirs;
	TypedArray<String> files;
	for (const QUORLFolderEntry &entry : listing.entries) {
		if (entry.is_folder) {
			if (!is_never_entered(entry.name)) {
				dirs.push_back(entry.name);
			}
		} else if (p_filter.lists_extension(entry.name.get_extension().to_lower())) {
			files.push_back(entry.name);
		}
	}
	dirs.sort();
	files.sort();

	// Files first, then folders; an excluded or empty last entry leaves no entry drawn as the last one.
	const int64_t entry_count = files.size() + dirs.size();
	String out;
	for (int64_t i = 0; i < entry_count; i++) {
		const bool last = i == entry_count - 1;
		// One index walks the files, then the folders. With 2 files and 3 folders, i = 0 and 1
		// give files[0..1], i = 2 to 4 give dirs[0..2], and only i = 4 is last.
		const bool is_directory = i >= files.size();
		const String name = is_directory ? dirs[i - files.size()] : files[i];
		const String full = p_path.path_join(name);
		if (p_filter.is_excluded(full)) {
			continue;
		}
		if (!is_directory) {
			out += vformat(FILE_LINE, p_indent, tree_connector(last), name);
			continue;
		}
		const String sub = build_directory_tree(full, p_filter, p_indent + tree_branch_indent(last));
		// A subfolder whose subtree came back empty, with nothing left after filtering, is dropped
		// together with its own line.
		if (!sub.is_empty()) {
			out += vformat(FOLDER_LINE, p_indent, tree_connector(last), name) + sub;
		}
	}
	return out;
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolGetFilesystemTree)

} // namespace godot

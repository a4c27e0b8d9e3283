/*
 * Builds a text tree of the project's folders and files by recursive descent from the project
 * root. execute reads the category and excluded folders into a QUORLProjectFileFilter, then calls
 * append_directory_tree. That function lists one folder through QUORLProjectFolderReader, keeps
 * the files the filter lists and the folders not in NEVER_ENTERED, and draws files before folders.
 * The text is built as UTF-32 code points with one shared indent string that each recursion grows
 * and then shrinks back, and it becomes a String only at the end.
 */
#include "tools/quorl_tool_get_filesystem_tree.h"

#include "text/quorl_code_points.h"
#include "tool_support/quorl_project_file_walk.h"
#include "tool_support/quorl_text_tree.h"

#include <godot_cpp/variant/variant.hpp>

#include <algorithm>
#include <cstring>
#include <iterator>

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

const char32_t *UNLISTED_DIRECTORY_TEXT = U"(this folder cannot be listed)\n";

bool is_never_entered(std::u32string_view p_name) {
	// Names are compared code point by code point against the narrow literals, which works because
	// they are plain ASCII.
	return std::any_of(std::begin(NEVER_ENTERED), std::end(NEVER_ENTERED),
			[p_name](const char *p_never) { return std::equal(p_name.begin(), p_name.end(), p_never, p_never + strlen(p_never)); });
}

bool has_name(const std::vector<std::u32string_view> &p_names, std::u32string_view p_name) {
	return std::find(p_names.begin(), p_names.end(), p_name) != p_names.end();
}

// One line of the tree: the indentation, the connector, the entry's name, and a slash after a folder's name.
void append_entry_line(std::u32string &r_text, const std::u32string &p_indent, bool p_last, std::u32string_view p_name, bool p_is_folder) {
	r_text += p_indent;
	// The connector differs for a folder's last entry, which closes its branch.
	r_text += tree_connector_text(p_last);
	r_text += p_name;
	if (p_is_folder) {
		r_text += U'/';
	}
	r_text += U'\n';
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
	Ref<QUORLToolCallResult> refused = filter.read_arguments(p_arguments, INVALID_DIRECTORY_TEXT, INVALID_CATEGORY_TEXT);
	if (refused.is_valid()) {
		return refused;
	}
	std::u32string indent;
	std::u32string text;
	QUORLProjectFolderReader reader;
	// The walk starts at the project root with an empty indent.
	append_directory_tree(QUORLProjectFileFilter::PROJECT_ROOT, filter, reader, indent, text);
	return make_success_result(string_from_code_points(text));
}

void QUORLToolGetFilesystemTree::append_directory_tree(std::u32string_view p_path, const QUORLProjectFileFilter &p_filter, QUORLProjectFolderReader &r_reader,
		std::u32string &r_indent, std::u32string &r_text) {
	QUORLFolderListing listing;
	r_reader.list(p_path, listing);
	// A folder that cannot be opened or is excluded still appends a line of text, so the folder
	// line its caller drew above it is kept.
	if (!listing.opened || p_filter.is_excluded(p_path)) {
		r_text += UNLISTED_DIRECTORY_TEXT;
		return;
	}
	const QUORLSortedFolderNames sorted(listing);
	std::vector<std::u32string_view> files;
	std::copy_if(sorted.files.begin(), sorted.files.end(), std::back_inserter(files),
			[&p_filter](std::u32string_view p_name) { return p_filter.lists_file(p_name, true); });
	std::vector<std::u32string_view> dirs;
	std::copy_if(sorted.folders.begin(), sorted.folders.end(), std::back_inserter(dirs),
			[](std::u32string_view p_name) { return !is_never_entered(p_name); });
	// Excluded folders directly inside this folder are skipped by name in the loop below.
	const std::vector<std::u32string_view> left_out = p_filter.excluded_names_in(p_path);

	// Files first, then folders; an excluded or empty last entry leaves no entry drawn as the last one.
	const size_t entry_count = files.size() + dirs.size();
	for (size_t i = 0; i < entry_count; i++) {
		const bool last = i == entry_count - 1;
		const bool is_directory = i >= files.size();
		const std::u32string_view name = is_directory ? dirs[i - files.size()] : files[i];
		if (!left_out.empty() && has_name(left_out, name)) {
			continue;
		}
		if (!is_directory) {
			append_entry_line(r_text, r_indent, last, name, false);
			continue;
		}
		// A folder's line stays only when something is listed below it.
		const size_t line_start = r_text.size();
		append_entry_line(r_text, r_indent, last, name, true);
		const size_t line_end = r_text.size();
		const size_t indent_length = r_indent.size();
		// The children's indent depends on whether this folder is the last entry, and resizing to
		// indent_length afterwards restores it for the next sibling.
		r_indent += tree_branch_indent_text(last);
		append_directory_tree(join_project_path(p_path, name), p_filter, r_reader, r_indent, r_text);
		r_indent.resize(indent_length);
		if (r_text.size() == line_end) {
			r_text.resize(line_start);
		}
	}
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolGetFilesystemTree)

} // namespace godot

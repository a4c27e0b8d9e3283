/*
 * Runs a typo-tolerant search over the project's files. execute reads the query and lets the
 * shared file filter read the category and excluded folders. It then walks the project from its
 * root with collect_fuzzy_matches, offering each file the filter lists to a QUORLNearestFileNames,
 * which keeps the closest names. The answer is a heading line followed by one line per match, or
 * by the no-match sentence.
 */
#include "tools/quorl_tool_search_files.h"

#include "tool_support/quorl_nearest_file_names.h"
#include "tool_support/quorl_project_file_walk.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/variant/variant.hpp>

#include <vector>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Finds project files by name, forgiving typos: returns the paths of up to 10 files whose name "
							   "(without extension) is within 7 edits of the query, closest first. Filter by a file category and "
							   "leave folders out.";
const char *QUERY_DESCRIPTION = "The file name to look for, without extension (e.g. player or main_menu); letter case counts.";
const char *CATEGORY_DESCRIPTION = "Which files to search: scenes, scripts, images, audio, models, resources, shaders, fonts, "
								   "other or all (the default).";
const char *EXCLUDED_DESCRIPTION = "Folders to leave out of the search, as project paths (e.g. [\"res://addons\"]); "
								   "res://.godot and res://.import are always left out.";

const char *INVALID_DIRECTORY_TEXT = "Folders to leave out of the search must be project paths beginning with res://, got '%s'.";
const char *INVALID_CATEGORY_TEXT = "Unknown category for the search. Use one of: scenes, scripts, images, audio, models, "
									"resources, shaders, fonts, other, all.";

const char *HEADING_TEXT = "Files matching '%s', closest first:\n";
const char *NO_MATCH_TEXT = "No file name is close to the query.";
const char *MATCH_LINE = "- %s\n";

} // namespace

String QUORLToolSearchFiles::get_name() const {
	return TOOL_NAME;
}

String QUORLToolSearchFiles::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolSearchFiles::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(QUERY)->set_required()->set_description(QUERY_DESCRIPTION));
	parameters.push_back(QUORLProjectFileFilter::make_category_parameter(CATEGORY_DESCRIPTION));
	parameters.push_back(QUORLProjectFileFilter::make_excluded_directories_parameter(EXCLUDED_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolSearchFiles::execute(const Dictionary &p_arguments) {
	const String query = p_arguments[QUERY];
	QUORLProjectFileFilter filter;
	// A bad excluded folder or category ends the call with the filter's error, built from the two
	// texts given here, before any folder is read.
	Ref<QUORLToolCallResult> refused = filter.read_arguments(p_arguments, INVALID_DIRECTORY_TEXT, INVALID_CATEGORY_TEXT);
	if (refused.is_valid()) {
		return refused;
	}

	QUORLNearestFileNames nearest(query);
	QUORLProjectFolderReader reader;
	collect_fuzzy_matches(QUORLProjectFileFilter::PROJECT_ROOT, filter, reader, nearest);
	// best() is taken once, after the whole walk, so the ranking sees every offered file.
	const std::vector<String> best = nearest.best();

	String text = vformat(HEADING_TEXT, query);
	// An empty result still begins with the heading, followed by the no-match sentence.
	if (best.empty()) {
		text += NO_MATCH_TEXT;
	}
	for (const String &path : best) {
		text += vformat(MATCH_LINE, path);
	}
	return make_success_result(text);
}

void QUORLToolSearchFiles::collect_fuzzy_matches(std::u32string_view p_path, const QUORLProjectFileFilter &p_filter, QUORLProjectFolderReader &r_reader,
		QUORLNearestFileNames &r_nearest) {
	QUORLFolderListing listing;
	r_reader.list(p_path, listing);
	// Only folders are left out here, by their own path (without closing slashes); an excluded file is still searched.
	const size_t unslashed_length = p_path.find_last_not_of(U'/') + 1;
	// A folder that cannot be opened is skipped without an error, and so is everything below it.
	if (!listing.opened || p_filter.is_excluded(p_path.substr(0, unslashed_length))) {
		return;
	}
	for (const QUORLFolderEntry &entry : listing.entries) {
		if (entry.is_folder) {
			// join_project_path builds the subfolder's path from this path and the entry's name;
			// the recursion shares the one filter, reader and collector.
			collect_fuzzy_matches(join_project_path(p_path, entry.name), p_filter, r_reader, r_nearest);
		} else if (p_filter.lists_file(entry.name, false)) {
			// Unlike the tree, the extension is compared as written.
			r_nearest.offer(p_path, entry.name);
		}
	}
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolSearchFiles)

} // namespace godot

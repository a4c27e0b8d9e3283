/*
 * Searches project files by name, tolerating typos. The folder tree is walked recursively from
 * QUORLProjectFileFilter::PROJECT_ROOT with list_project_folder. The filter built from the call's
 * arguments drops excluded folders and files of other categories. Each remaining base name is
 * scored with osa_distance against the query, and only names within MAX_DISTANCE are kept. The
 * matches are stable-sorted by distance and at most MAX_RESULTS of them are listed.
 */
#include "quorl_tool_search_files.h"

#include "quorl_project_file_walk.h"
#include "quorl_tool_helpers.h"

#include <godot_cpp/variant/variant.hpp>

#include <algorithm>
#include <cstdlib>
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
	// read_arguments returns a valid result only when it refuses an argument, and a null reference
	// when the filter is ready.
	Ref<QUORLToolCallResult> refused = filter.read_arguments(p_arguments, INVALID_DIRECTORY_TEXT, INVALID_CATEGORY_TEXT);
	if (refused.is_valid()) {
		return refused;
	}

	std::vector<SearchMatch> matches;
	collect_fuzzy_matches(QUORLProjectFileFilter::PROJECT_ROOT, query, filter, matches);
	// Nearest first; files at the same distance keep the order in which the walk found them.
	std::stable_sort(matches.begin(), matches.end(), compare_by_distance);
	// Caps the listing without dropping any closer match, since the sort has already put the
	// nearest first.
	const size_t best = std::min(matches.size(), size_t(MAX_RESULTS));

	String text = vformat(HEADING_TEXT, query);
	// The heading is always written; on no match the fixed sentence follows it.
	if (best == 0) {
		text += NO_MATCH_TEXT;
	}
	for (size_t i = 0; i < best; i++) {
		text += vformat(MATCH_LINE, matches[i].path);
	}
	return make_success_result(text);
}

void QUORLToolSearchFiles::collect_fuzzy_matches(const String &p_path, const String &p_query, const QUORLProjectFileFilter &p_filter, std::vector<SearchMatch> &r_matches) {
	const QUORLFolderListing listing = list_project_folder(p_path);
	// Only folders are left out here, by their own path; an excluded file is still searched.
	if (!listing.opened || p_filter.is_excluded(listing.current_dir.rstrip("/"))) {
		return;
	}
	for (const QUORLFolderEntry &entry : listing.entries) {
		// Each match keeps the full joined path, so the listing shows where the file lives, not
		// just its name.
		const String full = p_path.path_join(entry.name);
		if (entry.is_folder) {
			collect_fuzzy_matches(full, p_query, p_filter, r_matches);
			continue;
		}
		// Unlike the tree, the extension is compared as written.
		if (!p_filter.lists_extension(entry.name.get_extension())) {
			continue;
		}
		// Only the last extension is removed: "player.tscn" gives "player", and "a.b.tres" gives
		// "a.b".
		const String base_name = entry.name.get_basename();
		// The distance is at least the difference in length: such a file cannot be close enough.
		if (std::abs(base_name.length() - p_query.length()) > MAX_DISTANCE) {
			continue;
		}
		// The full table is filled only for names that passed the length test above.
		const int32_t distance = osa_distance(p_query, base_name);
		if (distance <= MAX_DISTANCE) {
			r_matches.push_back({ distance, full });
		}
	}
}

// Optimal string alignment distance: the edit distance counting insertions, deletions,
// substitutions and swaps of two neighbouring characters, where no substring is edited twice. The
// costs live in an (n+1)×(m+1) table stored row by row. Example: "plyaer" against "player" scores
// 1, for one swap.
int32_t QUORLToolSearchFiles::osa_distance(const String &p_a, const String &p_b) {
	const int64_t n = p_a.length();
	const int64_t m = p_b.length();
	std::vector<int32_t> d(size_t((n + 1) * (m + 1)));
	auto at = [&d, m](int64_t i, int64_t j) -> int32_t & { return d[size_t(i * (m + 1) + j)]; };
	// Turning a prefix of i characters into the empty string costs i deletions. The next loop
	// fills the matching row of insertions.
	for (int64_t i = 0; i <= n; i++) {
		at(i, 0) = int32_t(i);
	}
	for (int64_t j = 0; j <= m; j++) {
		at(0, j) = int32_t(j);
	}
	const char32_t *a = p_a.ptr();
	const char32_t *b = p_b.ptr();
	for (int64_t i = 1; i <= n; i++) {
		for (int64_t j = 1; j <= m; j++) {
			// Characters are compared as code points, so letter case counts: "Player" against
			// "player" scores 1.
			const int32_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
			at(i, j) = std::min({ at(i - 1, j - 1) + cost, at(i, j - 1) + 1, at(i - 1, j) + 1 });
			if (i >= 2 && j >= 2 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
				// A swap costs one edit from the cell two steps back diagonally. Without this
				// step, "ab" against "ba" would score 2.
				at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
			}
		}
	}
	return at(n, m);
}

// Strictly less, as std::stable_sort needs, so equal distances keep the walk's order.
bool QUORLToolSearchFiles::compare_by_distance(const SearchMatch &p_a, const SearchMatch &p_b) {
	return p_a.distance < p_b.distance;
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolSearchFiles)

} // namespace godot

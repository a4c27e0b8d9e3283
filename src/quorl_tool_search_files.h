#ifndef QUORL_TOOL_SEARCH_FILES_H
#define QUORL_TOOL_SEARCH_FILES_H

#include "quorl_tool_get_filesystem_tree.h"

#include <vector>

namespace godot {

class QUORLProjectFileFilter;

// Finds project files whose base name is close to a query (optimal string alignment distance of at
// most 7) and returns the best ten, nearest first. It is a kind of file tree tool: it takes the same category and
// excluded folders, read the same way.
class QUORLToolSearchFiles : public QUORLToolGetFilesystemTree {
	GDCLASS(QUORLToolSearchFiles, QUORLToolGetFilesystemTree)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "search_files";
	static constexpr const char *QUERY = "query";

	static constexpr int32_t MAX_DISTANCE = 7;
	static constexpr int64_t MAX_RESULTS = 10;

	// One file close enough to the query.
	struct SearchMatch {
		int32_t distance = 0;
		String path;
	};

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;

	// Appends the matches below `p_path`, depth first in listing order.
	static void collect_fuzzy_matches(const String &p_path, const String &p_query, const QUORLProjectFileFilter &p_filter, std::vector<SearchMatch> &r_matches);
	static int32_t osa_distance(const String &p_a, const String &p_b);
	static bool compare_by_distance(const SearchMatch &p_a, const SearchMatch &p_b);
};

} // namespace godot

#endif // QUORL_TOOL_SEARCH_FILES_H

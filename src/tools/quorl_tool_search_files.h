#ifndef QUORL_TOOL_SEARCH_FILES_H
#define QUORL_TOOL_SEARCH_FILES_H

#include "tools/quorl_tool_get_filesystem_tree.h"

#include <string_view>

namespace godot {

class QUORLNearestFileNames;
class QUORLProjectFileFilter;
class QUORLProjectFolderReader;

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

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;

	// Offers the files below `p_path` that the filter lists, depth first in listing order; r_reader lists the folders.
	static void collect_fuzzy_matches(std::u32string_view p_path, const QUORLProjectFileFilter &p_filter, QUORLProjectFolderReader &r_reader,
			QUORLNearestFileNames &r_nearest);
};

} // namespace godot

#endif // QUORL_TOOL_SEARCH_FILES_H

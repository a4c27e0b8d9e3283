#ifndef QUORL_TOOL_GET_FILESYSTEM_TREE_H
#define QUORL_TOOL_GET_FILESYSTEM_TREE_H

#include "tool_support/quorl_base_tool.h"

#include <string>
#include <string_view>

namespace godot {

class QUORLProjectFileFilter;
class QUORLProjectFolderReader;

// Returns the project's files as an indented tree, filtered by a file category and excluded folders.
class QUORLToolGetFilesystemTree : public QUORLBaseTool {
	GDCLASS(QUORLToolGetFilesystemTree, QUORLBaseTool)

protected:
	static void _bind_methods() {}

public:
	static constexpr const char *TOOL_NAME = "get_filesystem_tree";

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;

	// Appends the tree of the folder's files and subfolders that the filter lists, each line indented by r_indent
	// (which is as given again on return); r_reader lists the folders.
	static void append_directory_tree(std::u32string_view p_path, const QUORLProjectFileFilter &p_filter, QUORLProjectFolderReader &r_reader,
			std::u32string &r_indent, std::u32string &r_text);
};

} // namespace godot

#endif // QUORL_TOOL_GET_FILESYSTEM_TREE_H

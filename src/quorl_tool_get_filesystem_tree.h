#ifndef QUORL_TOOL_GET_FILESYSTEM_TREE_H
#define QUORL_TOOL_GET_FILESYSTEM_TREE_H

#include "quorl_base_tool.h"

#include <map>
#include <vector>

namespace godot {

// Returns the project's files as an indented tree, filtered by a file category and excluded folders.
class QUORLToolGetFilesystemTree : public QUORLBaseTool {
	GDCLASS(QUORLToolGetFilesystemTree, QUORLBaseTool)

protected:
	static void _bind_methods() {}

	String default_excluded_directories[2];
	String scenes_category;
	String scripts_category;
	String images_category;
	String audio_category;
	String models_category;
	String resources_category;
	String shaders_category;
	String fonts_category;
	String other_category;
	String all_category;
	std::vector<String> category_names;
	std::map<String, std::vector<String>> category_extensions;
	std::vector<String> skipped_extensions;

	// Reads the category and the excluded folders shared with the file search; an error result
	// when one is refused, otherwise null with `r_category` and `r_excluded` set.
	Ref<QUORLToolCallResult> read_filter_arguments(const Dictionary &p_arguments, const char *p_category_name, const char *p_excluded_name,
			const char *p_invalid_directory_opening, const char *p_invalid_directory_closing, const char *p_invalid_category_text,
			String &r_category, TypedArray<String> &r_excluded) const;
	bool is_listed_extension(const String &p_key, const std::vector<String> &p_extensions) const;
	const std::vector<String> &extensions_of(const String &p_category) const;
	TypedArray<String> category_values() const;

public:
	static constexpr const char *PROJECT_ROOT = "res://";
	static constexpr const char *EXTENSION_PREFIX = ".";

	QUORLToolGetFilesystemTree();
	~QUORLToolGetFilesystemTree();

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;

	String build_directory_tree(const String &p_path, const TypedArray<String> &p_excluded, const String &p_category, const String &p_indent);
};

} // namespace godot

#endif // QUORL_TOOL_GET_FILESYSTEM_TREE_H

#ifndef QUORL_TOOL_SEARCH_FILES_H
#define QUORL_TOOL_SEARCH_FILES_H

#include "quorl_tool_get_filesystem_tree.h"

namespace godot {

// Finds project files whose base name is close to a query (optimal string alignment distance of at
// most 7) and returns the best ten, nearest first.
class QUORLToolSearchFiles : public QUORLToolGetFilesystemTree {
	GDCLASS(QUORLToolSearchFiles, QUORLToolGetFilesystemTree)

protected:
	static void _bind_methods() {}

public:
	static constexpr int32_t MAX_DISTANCE = 7;
	static constexpr int64_t MAX_RESULTS = 10;

	String get_name() const override;
	String get_description() const override;
	TypedArray<QUORLToolParameter> get_parameters() const override;
	TypedArray<String> get_required_parameters() const override;
	Ref<QUORLToolCallResult> execute(const Dictionary &p_arguments) override;

	TypedArray<Dictionary> collect_fuzzy_matches(const String &p_path, const String &p_query, const TypedArray<String> &p_excluded, const String &p_category);
	static int32_t osa_distance(const String &p_a, const String &p_b);
	bool compare_by_distance(const Dictionary &p_a, const Dictionary &p_b) const;
};

} // namespace godot

#endif // QUORL_TOOL_SEARCH_FILES_H

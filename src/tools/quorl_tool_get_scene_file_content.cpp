/*
 * Returns the path and on-disk text of the scene open in the editor. The file is read anew on each
 * call, so edits not yet saved do not appear. With no scene open, or when the file cannot be
 * opened for reading, the shared error results from quorl_tool_errors are returned instead.
 */
#include "tools/quorl_tool_get_scene_file_content.h"

#include "tool_support/quorl_tool_errors.h"

#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/node.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Returns the text of the file of the scene open in the editor, as last saved to disk (Godot's "
							   ".tscn text format: external and sub-resources, nodes with their non-default properties, "
							   "signal connections).";

// The first %s is the scene's file path and the second is its whole text.
const char *ANSWER_TEXT = "Scene file: %s\n\n%s";

} // namespace

String QUORLToolGetSceneFileContent::get_name() const {
	return TOOL_NAME;
}

String QUORLToolGetSceneFileContent::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolGetSceneFileContent::get_parameters() const {
	return TypedArray<QUORLToolParameter>();
}

Ref<QUORLToolCallResult> QUORLToolGetSceneFileContent::execute(const Dictionary &) {
	Node *root = EditorInterface::get_singleton()->get_edited_scene_root();
	if (root == nullptr) {
		return make_no_open_scene_error();
	}

	// The path is opened as given; an empty path counts as a file that cannot be opened.
	const String path = root->get_scene_file_path();
	Ref<FileAccess> file = FileAccess::open(path, FileAccess::READ);
	if (file.is_null()) {
		return make_file_read_error(path);
	}

	// The file's text is returned unparsed.
	return make_success_result(vformat(ANSWER_TEXT, path, file->get_as_text()));
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolGetSceneFileContent)

} // namespace godot

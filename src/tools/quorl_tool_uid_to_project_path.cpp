/*
 * Implements the uid_to_project_path tool. execute checks the form of the uid text, turns it into
 * a numeric id through the engine's ResourceUID registry, and answers with the registered path
 * only after that path passes the project-path check and still names a file on disk. Each failing
 * step returns its own error text. The caller therefore learns whether the UID is malformed,
 * unknown, registered outside the project, or left pointing at a deleted file.
 */
#include "tools/quorl_tool_uid_to_project_path.h"

#include "tool_support/quorl_project_paths.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/resource_uid.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Returns the project path (res://...) of the resource that a UID (uid://...) refers to. Godot writes "
							   "UIDs into scene and resource files (uid=\"uid://...\") to find files again after they move.";
const char *UID_DESCRIPTION = "The resource UID text, beginning with uid:// (e.g. uid://cmt5d6oyy2ayg).";

const char *UNREGISTERED_TEXT = "No resource of the project has this UID (it may be mistyped, or its file was deleted). "
								"project_path_to_uid gives the UID of an existing file.";
const char *NOT_PROJECT_PATH_TEXT = "This UID is registered, but not to a file of the project.";
const char *DELETED_FILE_TEXT = "This UID was registered for %s, but that file no longer exists (it was deleted or moved); "
								"project_path_to_uid gives the UID of an existing file.";
const char *RESULT_TEXT = "Project path: %s";

} // namespace

String QUORLToolUIDToProjectPath::get_name() const {
	return TOOL_NAME;
}

String QUORLToolUIDToProjectPath::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolUIDToProjectPath::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(UID)->set_required()->set_description(UID_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolUIDToProjectPath::execute(const Dictionary &p_arguments) {
	const String uid_text = p_arguments[UID];
	// The form is checked before text_to_id, so malformed text gets the form error rather than the
	// unregistered one.
	if (is_invalid_uid_text(uid_text)) {
		return make_invalid_uid_error(uid_text);
	}

	ResourceUID *uids = ResourceUID::get_singleton();
	const int64_t id = uids->text_to_id(uid_text);
	// An id the registry does not hold gets the unregistered text, which points to
	// project_path_to_uid.
	if (!uids->has_id(id)) {
		return make_error_result(UNREGISTERED_TEXT);
	}

	const String path = uids->get_id_path(id);
	// The registry can hold a path that fails the project-path check; such a path is not shown in
	// the answer.
	if (is_invalid_project_path(path)) {
		return make_error_result(NOT_PROJECT_PATH_TEXT);
	}
	// The registry can keep a path after its file is gone, so existence is checked separately and
	// the stale path is named.
	if (!FileAccess::file_exists(path)) {
		return make_error_result(vformat(DELETED_FILE_TEXT, path));
	}
	return make_success_result(vformat(RESULT_TEXT, path));
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolUIDToProjectPath)

} // namespace godot

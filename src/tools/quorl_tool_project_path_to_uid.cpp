#include "tools/quorl_tool_project_path_to_uid.h"

#include "tool_support/quorl_project_paths.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/resource_uid.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Returns the resource UID of a project file (a scene, a resource, an imported asset such as an "
							   "image), as the uid:// text and as the number that Godot keeps for it.";
const char *PROJECT_PATH_DESCRIPTION = "Project path of the file, beginning with res:// (e.g. res://scenes/player.tscn).";

const char *NO_UID_TEXT = "No UID is known for this path: the file does not exist, or it is a kind of file that has no "
						  "UID (such as a script or a plain text file).";
const char *RESULT_TEXT = "UID: %s\nUID number: %d";

} // namespace

String QUORLToolProjectPathToUID::get_name() const {
	return TOOL_NAME;
}

String QUORLToolProjectPathToUID::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolProjectPathToUID::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(PROJECT_PATH)->set_required()->set_description(PROJECT_PATH_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolProjectPathToUID::execute(const Dictionary &p_arguments) {
	String path;
	if (const Ref<QUORLToolCallResult> refused = check_project_path(p_arguments[PROJECT_PATH], PROJECT_PATH, path); refused.is_valid()) {
		return refused;
	}

	const int64_t id = ResourceLoader::get_singleton()->get_resource_uid(path);
	// INVALID_ID is the loader's answer when it knows no UID; it is tested before id_to_text, so
	// only a real id is turned into text.
	if (id == ResourceUID::INVALID_ID) {
		return make_error_result(NO_UID_TEXT);
	}

	return make_success_result(vformat(RESULT_TEXT, ResourceUID::get_singleton()->id_to_text(id), id));
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolProjectPathToUID)

} // namespace godot

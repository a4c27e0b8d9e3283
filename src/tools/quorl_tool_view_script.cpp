/*
 * Implements the view_script tool. execute checks the script path, opens the file for reading,
 * confirms that the path loads as a Script, asks QUORLOpenScripts to show it, and returns the
 * file's text.
 */
#include "tools/quorl_tool_view_script.h"

#include "tool_support/quorl_open_scripts.h"
#include "tool_support/quorl_project_paths.h"
#include "tool_support/quorl_tool_errors.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/script.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Returns the text of a script file as it is on disk and opens the script in the editor's script "
							   "editor (without taking the keyboard focus).";
const char *SCRIPT_PATH_DESCRIPTION = "Project path of the script file, beginning with res:// (e.g. res://player.gd).";
const char *NOT_A_SCRIPT_TEXT = "This file does not load as a script (a .gd file, for example): %s";

} // namespace

String QUORLToolViewScript::get_name() const {
	return TOOL_NAME;
}

String QUORLToolViewScript::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolViewScript::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(SCRIPT_PATH)->set_required()->set_description(SCRIPT_PATH_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolViewScript::execute(const Dictionary &p_arguments) {
	String script_path;
	// check_project_path writes the checked path into script_path; only that path is used after
	// this point.
	if (const Ref<QUORLToolCallResult> refused = check_project_path(p_arguments[SCRIPT_PATH], COMMON_PATH_LABEL, script_path); refused.is_valid()) {
		return refused;
	}
	// The file is opened before loading, so a missing file gets the not-found error rather than
	// the not-a-script text.
	const Ref<FileAccess> file = FileAccess::open(script_path, FileAccess::READ);
	if (file.is_null()) {
		return make_file_not_found_error(script_path);
	}
	// CACHE_MODE_REUSE returns an already loaded script if there is one; the returned text still
	// comes from the file on disk. A resource that is not a Script converts to a null Ref<Script>.
	const Ref<Script> script = ResourceLoader::get_singleton()->load(script_path, String(), ResourceLoader::CACHE_MODE_REUSE);
	if (script.is_null()) {
		return make_error_result(vformat(NOT_A_SCRIPT_TEXT, script_path));
	}
	QUORLOpenScripts::open_as_current(script);
	// Passing false keeps carriage returns, so the text matches the file byte for byte in its line
	// endings.
	return make_success_result(file->get_as_text(false));
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolViewScript)

} // namespace godot

#include "tools/quorl_tool_create_script.h"

#include "tool_support/quorl_project_paths.h"
#include "tool_support/quorl_tool_errors.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Creates a new script file (or any text file) with exactly the given text: nothing is added to it. "
							   "Missing folders are created; an existing file is never overwritten. Use attach_script to give a "
							   "node the script and edit_file to change it later.";
const char *SCRIPT_PATH_DESCRIPTION = "Project path of the new file, beginning with res:// (e.g. res://scripts/player.gd).";
const char *CONTENT_DESCRIPTION = "The whole text of the new file, e.g. \"extends Node2D\\n\\nfunc _ready():\\n\\tpass\\n\".";
const char *NOT_WRITTEN_TEXT = "The file could not be written in full (the disk may be full, or the folder write-protected); "
							   "nothing was kept: %s";
const char *CREATED_TEXT = "Script file created.";
const char *FILE_AS_FOLDER_TEXT = "Nothing was written: %s is a file, not a folder, so it cannot hold %s. Choose a path whose "
								  "folders are folders.";

// The folders on the way to a path, the deepest first, up to the project's root.
PackedStringArray parent_folders(const String &p_path) {
	PackedStringArray folders;
	for (String folder = p_path.get_base_dir(); !folder.is_empty() && !folder.ends_with("://"); folder = folder.get_base_dir()) {
		folders.push_back(folder);
	}
	return folders;
}

// The first of the path's folders that is a file, or an empty text.
String file_in_place_of_folder(const String &p_path) {
	for (const String &folder : parent_folders(p_path)) {
		if (FileAccess::file_exists(folder)) {
			return folder;
		}
	}
	return String();
}

// The folders on the way to a path that do not exist yet, the deepest first.
PackedStringArray missing_folders(const String &p_path) {
	PackedStringArray missing;
	for (const String &folder : parent_folders(p_path)) {
		if (DirAccess::dir_exists_absolute(folder)) {
			break;
		}
		missing.push_back(folder);
	}
	return missing;
}

// Removes what a failed creation left: the file, then the folders this call made (only while they are empty).
void remove_created(const String &p_path, const PackedStringArray &p_made_folders) {
	if (FileAccess::file_exists(p_path)) {
		DirAccess::remove_absolute(p_path);
	}
	for (const String &folder : p_made_folders) {
		if (DirAccess::dir_exists_absolute(folder)) {
			DirAccess::remove_absolute(folder);
		}
	}
}

} // namespace

String QUORLToolCreateScript::get_name() const {
	return TOOL_NAME;
}

String QUORLToolCreateScript::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolCreateScript::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(SCRIPT_PATH)->set_required()->set_description(SCRIPT_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(CONTENT)->set_required()->set_description(CONTENT_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolCreateScript::execute(const Dictionary &p_arguments) {
	const String content = p_arguments[CONTENT];
	String script_path;
	if (const Ref<QUORLToolCallResult> refused = check_project_path(p_arguments[SCRIPT_PATH], COMMON_PATH_LABEL, script_path); refused.is_valid()) {
		return refused;
	}
	if (FileAccess::file_exists(script_path)) {
		return make_file_exists_error(script_path);
	}
	if (const String file = file_in_place_of_folder(script_path); !file.is_empty()) {
		return make_error_result(vformat(FILE_AS_FOLDER_TEXT, file, script_path));
	}
	const PackedStringArray made_folders = missing_folders(script_path);
	ensure_parent_directory(script_path);
	Ref<FileAccess> file = FileAccess::open(script_path, FileAccess::WRITE);
	if (file.is_null()) {
		remove_created(script_path, made_folders);
		return make_file_write_error(script_path);
	}
	file->store_string(content);
	file->close();
	// A write reports no failure of its own: the file itself tells.
	if (!FileAccess::file_exists(script_path) || FileAccess::get_file_as_string(script_path) != content) {
		remove_created(script_path, made_folders);
		return make_error_result(vformat(NOT_WRITTEN_TEXT, script_path));
	}
	refresh_filesystem();
	return make_success_result(CREATED_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolCreateScript)

} // namespace godot

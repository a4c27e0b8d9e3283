#ifndef QUORL_PROJECT_PATHS_H
#define QUORL_PROJECT_PATHS_H

#include "tool_support/quorl_tool_call_result.h"

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

constexpr const char *PROJECT_PATH_PREFIX = "res://";
constexpr const char *USER_PATH_PREFIX = "user://";
constexpr const char *UID_PREFIX = "uid://";
// What make_invalid_path_error calls a path that does not come from a parameter of its own name.
constexpr const char *COMMON_PATH_LABEL = "path";

// Project paths and UIDs as calls give them, and the project's files in the editor.

// Makes the folder of a file path when it is missing; returns the folder.
String ensure_parent_directory(const String &p_path);
// Asks the editor's file system to scan the project again (deferred).
void refresh_filesystem();
// Whether a tab of the editor holds the scene of this (simplified) path; its next save writes the file.
bool is_scene_open_in_editor(const String &p_path);
bool is_invalid_project_path(const String &p_path);
// Checks a project path that a call gives and reads it as the editor reads it (String::simplify_path: "\\" taken as
// "/", "." and ".." resolved, repeated "/" joined), so that every spelling of a file names it the same way: the
// error for a path that is not a project path or leads out of the project, otherwise null with r_path set to the
// simplified path.
Ref<QUORLToolCallResult> check_project_path(const String &p_path, const String &p_label, String &r_path);
Ref<QUORLToolCallResult> make_invalid_path_error(const String &p_path, const String &p_label);
bool is_invalid_uid_text(const String &p_text);
Ref<QUORLToolCallResult> make_invalid_uid_error(const String &p_text);

} // namespace godot

#endif // QUORL_PROJECT_PATHS_H

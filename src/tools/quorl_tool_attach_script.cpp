/*
 * Implements the attach_script tool: it sets a node's script from a project file and saves the
 * scene, writing a starter GDScript first when the file does not exist. execute checks the path,
 * finds the node and refuses an unsaved scene before touching the disk. After that, an existing
 * file must load as a Script, or a new file is written and read back. A starter file this call
 * wrote is removed again when the read-back or the later load fails.
 */
#include "tools/quorl_tool_attach_script.h"

#include "tool_support/quorl_project_paths.h"
#include "tool_support/quorl_scene_edit.h"
#include "tool_support/quorl_tool_errors.h"
#include "tool_support/quorl_tool_parameter.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/script.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Gives a node of the edited scene a script file as its script and saves the scene. When the file "
							   "does not exist yet, a starter GDScript file (extends Node, with an empty _ready) is written first; "
							   "use create_script beforehand to choose its text.";
const char *NODE_PATH_DESCRIPTION = "Path of the node in the edited scene, from its root (e.g. Player/Sprite), or the root's name.";
const char *SCRIPT_PATH_DESCRIPTION = "Project path of the script file, beginning with res:// and ending in .gd (e.g. res://player.gd).";
const char *STARTER_TEXT = "extends Node\n\n\n# Called when the node enters the scene tree for the first time.\nfunc _ready():\n\tpass\n";
const char *SCRIPT_EXTENSION = "gd";
const char *NEW_FILE_NOT_GD_TEXT = "There is no file at %s, and a new script file can only be a GDScript file: give a path ending in .gd, "
								   "or create the file first with create_script.";
const char *NOT_A_SCRIPT_TEXT = "This file is not a script, so it cannot be attached to a node (a script is a .gd file, for example): %s";
const char *NOT_WRITTEN_TEXT = "The starter script could not be written in full (the disk may be full, or the folder write-protected); "
							   "nothing was kept: %s";
const char *ATTACHED_TEXT = "Script attached to the node; the scene was saved.";
const char *CREATED_AND_ATTACHED_TEXT = "Script file created with a starter text and attached to the node; the scene was saved.";

// Removes a starter file that the call wrote and could not use.
void remove_written(const String &p_path, bool p_written) {
	// Callers pass true only for a file this call wrote, so a file that existed before the call is
	// not deleted here.
	if (p_written && FileAccess::file_exists(p_path)) {
		DirAccess::remove_absolute(p_path);
	}
}

// Null when the existing file is a script; otherwise the error, before the node or a file changes.
Ref<QUORLToolCallResult> refuse_non_script(const String &p_path) {
	// A file that fails to load gives the shared not-a-script error; one that loads as another
	// resource type, such as a texture, gives NOT_A_SCRIPT_TEXT with the path.
	const Ref<Resource> resource = ResourceLoader::get_singleton()->load(p_path, String(), ResourceLoader::CACHE_MODE_REUSE);
	if (resource.is_null()) {
		return make_not_script_error(p_path);
	}
	if (Object::cast_to<Script>(resource.ptr()) == nullptr) {
		return make_error_result(vformat(NOT_A_SCRIPT_TEXT, p_path));
	}
	return Ref<QUORLToolCallResult>();
}

// Writes the starter text to a new GDScript file: null once the file holds it, otherwise the error (nothing kept).
Ref<QUORLToolCallResult> write_starter_script(const String &p_path) {
	if (p_path.get_extension().to_lower() != SCRIPT_EXTENSION) {
		return make_error_result(vformat(NEW_FILE_NOT_GD_TEXT, p_path));
	}
	ensure_parent_directory(p_path);
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE);
	if (file.is_null()) {
		return make_file_write_error(p_path);
	}
	file->store_string(STARTER_TEXT);
	file->close();
	// Reading the file back and comparing it with the full starter text catches a write that
	// stopped short; the partial file is then removed.
	if (FileAccess::get_file_as_string(p_path) != String(STARTER_TEXT)) {
		remove_written(p_path, true);
		return make_error_result(vformat(NOT_WRITTEN_TEXT, p_path));
	}
	// refresh_filesystem runs only once the file is verified, before execute loads it by path.
	refresh_filesystem();
	return Ref<QUORLToolCallResult>();
}

} // namespace

String QUORLToolAttachScript::get_name() const {
	return TOOL_NAME;
}

String QUORLToolAttachScript::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolAttachScript::get_parameters() const {
	TypedArray<QUORLToolParameter> parameters;
	parameters.push_back(make_parameter(NODE_PATH)->set_required()->set_description(NODE_PATH_DESCRIPTION));
	parameters.push_back(make_parameter(SCRIPT_PATH)->set_required()->set_description(SCRIPT_PATH_DESCRIPTION));
	return parameters;
}

Ref<QUORLToolCallResult> QUORLToolAttachScript::execute(const Dictionary &p_arguments) {
	const String node_path = p_arguments[NODE_PATH];
	String script_path;
	if (const Ref<QUORLToolCallResult> refused = check_project_path(p_arguments[SCRIPT_PATH], SCRIPT_PATH, script_path); refused.is_valid()) {
		return refused;
	}
	const QUORLSceneEdit edit = QUORLSceneEdit::find_node(node_path);
	if (edit.has_error()) {
		return edit.get_error();
	}
	// The refusal comes before any file is written, so an unsaved scene leaves the disk untouched.
	if (const Ref<QUORLToolCallResult> refused = edit.refuse_unsaved(); refused.is_valid()) {
		return refused;
	}

	// existed is recorded before any write. It later decides whether a failed load removes the
	// file and which success text is returned.
	const bool existed = FileAccess::file_exists(script_path);
	const Ref<QUORLToolCallResult> file_error = existed ? refuse_non_script(script_path) : write_starter_script(script_path);
	if (file_error.is_valid()) {
		return file_error;
	}

	// With CACHE_MODE_REUSE, an already loaded script at this path is the instance that gets
	// attached.
	const Ref<Script> script = ResourceLoader::get_singleton()->load(script_path, String(), ResourceLoader::CACHE_MODE_REUSE);
	if (script.is_null()) {
		// Removes only a starter file this call wrote; an existing file stays.
		remove_written(script_path, !existed);
		return make_not_script_error(script_path);
	}
	// The script is set on the node before save, and the result of save is returned as is.
	edit.get_node()->set_script(script);
	return edit.save(existed ? ATTACHED_TEXT : CREATED_AND_ATTACHED_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolAttachScript)

} // namespace godot

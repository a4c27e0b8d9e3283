/*
 * Attaches a script file to a node of the edited scene and saves the scene. When no file exists at
 * the path, it first writes a starter GDScript. execute checks the path, the open scene and the
 * node, and refuses nodes not saved with the scene. It then either confirms the existing file
 * loads as a Script or writes the starter text and reads it back. Finally it loads the script,
 * sets it on the node and saves. A starter file this call wrote is deleted again when it cannot be
 * used.
 */
#include "quorl_tool_attach_script.h"

#include "quorl_tool_helpers.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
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
const char *SCRIPT_PATH = "script_path";
const char *SCRIPT_PATH_DESCRIPTION = "Project path of the script file, beginning with res:// and ending in .gd (e.g. res://player.gd).";
const char *SCRIPT_PATH_LABEL = "script_path";
const char *STARTER_TEXT = "extends Node\n\n\n# Called when the node enters the scene tree for the first time.\nfunc _ready():\n\tpass\n";
const char *SCRIPT_EXTENSION = "gd";
const char *NEW_FILE_NOT_GD_TEXT = "There is no file at %s, and a new script file can only be a GDScript file: give a path ending in .gd, "
								   "or create the file first with create_script.";
const char *NOT_A_SCRIPT_TEXT = "This file is not a script, so it cannot be attached to a node (a script is a .gd file, for example): ";
const char *NOT_WRITTEN_TEXT = "The starter script could not be written in full (the disk may be full, or the folder write-protected); "
							   "nothing was kept: ";
const char *ATTACHED_TEXT = "Script attached to the node; the scene was saved.";
const char *CREATED_AND_ATTACHED_TEXT = "Script file created with a starter text and attached to the node; the scene was saved.";

// Removes a starter file that the call wrote and could not use.
void remove_written(const String &p_path, bool p_written) {
	// p_written is false for a file that existed before the call, so a pre-existing script is
	// never deleted.
	if (p_written && FileAccess::file_exists(p_path)) {
		DirAccess::remove_absolute(p_path);
	}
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
	const String script_path = p_arguments[SCRIPT_PATH];
	// The path is checked before the scene, so a bad path is reported even with no scene open.
	if (is_invalid_project_path(script_path)) {
		return make_invalid_path_error(script_path, SCRIPT_PATH_LABEL);
	}
	Node *root = EditorInterface::get_singleton()->get_edited_scene_root();
	if (root == nullptr) {
		return make_no_open_scene_error();
	}
	Node *node = find_node_by_path(root, node_path);
	if (node == nullptr) {
		return explain_missing_node(root, node_path, make_node_not_found_error(node_path));
	}
	if (!is_saved_with_scene(root, node)) {
		return make_instanced_node_error(node_path);
	}

	// Whether the file existed decides both whether a starter file is written and which success
	// text is returned.
	const bool existed = FileAccess::file_exists(script_path);
	if (existed) {
		// Only a script is attached; anything else is refused before the node or a file changes.
		const Ref<Resource> resource = ResourceLoader::get_singleton()->load(script_path, String(), ResourceLoader::CACHE_MODE_REUSE);
		// Here the script path is loaded only as a check and the result is discarded; nothing has
		// changed yet.
		if (resource.is_null()) {
			return make_not_script_error(script_path);
		}
		if (Object::cast_to<Script>(resource.ptr()) == nullptr) {
			return make_error_result(String(NOT_A_SCRIPT_TEXT) + script_path);
		}
	} else {
		if (script_path.get_extension().to_lower() != SCRIPT_EXTENSION) {
			return make_error_result(vformat(NEW_FILE_NOT_GD_TEXT, script_path));
		}
		// Makes sure the target folder exists before the file is opened for writing.
		ensure_parent_directory(script_path);
		Ref<FileAccess> file = FileAccess::open(script_path, FileAccess::WRITE);
		if (file.is_null()) {
			return make_file_write_error(script_path);
		}
		file->store_string(STARTER_TEXT);
		file->close();
		// The whole text is read back and compared, so a truncated write is caught and the partial
		// file removed.
		if (FileAccess::get_file_as_string(script_path) != String(STARTER_TEXT)) {
			remove_written(script_path, true);
			return make_error_result(String(NOT_WRITTEN_TEXT) + script_path);
		}
		// Runs only for a newly written file, after its text is confirmed.
		refresh_filesystem();
	}

	// A file that loads as something other than a Script gives a null Ref here.
	const Ref<Script> script = ResourceLoader::get_singleton()->load(script_path, String(), ResourceLoader::CACHE_MODE_REUSE);
	if (script.is_null()) {
		// Only a file created by this call is removed; an existing file stays.
		remove_written(script_path, !existed);
		return make_not_script_error(script_path);
	}
	// Replaces any script the node already had.
	node->set_script(script);
	// The editor's save does not tell whether the file was written; the helper reads the file back.
	const Ref<QUORLToolCallResult> saved = save_edited_scene();
	// A failed save returns its error while the script stays set on the node; a newly written
	// starter file is kept.
	if (saved->is_error()) {
		return saved;
	}
	return make_success_result(existed ? ATTACHED_TEXT : CREATED_AND_ATTACHED_TEXT, QUORLToolCallResult::KIND_TEXT);
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolAttachScript)

} // namespace godot

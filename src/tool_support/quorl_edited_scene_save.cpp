/*
 * Saves the scene open in the editor and proves the write by reading the file back. Before saving,
 * it records the bytes of the scene file, and also of the changed resource's file when that
 * resource lives in a file of its own. After saving, it compares the reloaded file with a state
 * packed from the live root. When they differ, it puts the recorded bytes back and returns an
 * error whose text says whether that worked.
 */
#include "tool_support/quorl_edited_scene_save.h"

#include "tool_support/quorl_editor_scene_pack.h"
#include "tool_support/quorl_project_paths.h"
#include "tool_support/quorl_saved_file_check.h"
#include "tool_support/quorl_tool_errors.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {

namespace {

PackedByteArray read_file_bytes(const String &p_path) {
	// A missing file reads as no bytes, so SavedFile::existed is what tells a missing file from an
	// empty one.
	return FileAccess::file_exists(p_path) ? FileAccess::get_file_as_bytes(p_path) : PackedByteArray();
}

// Puts the bytes that a file held before a failed save back; whether the file holds them afterwards.
bool restore_file(const String &p_path, bool p_existed, const PackedByteArray &p_bytes) {
	if (!p_existed) {
		// The save created the file, so removing it is the restore; a file that is already absent
		// counts as restored.
		return !FileAccess::file_exists(p_path) || DirAccess::remove_absolute(p_path) == OK;
	}
	// Nothing is written when the file already holds the old bytes.
	if (read_file_bytes(p_path) == p_bytes) {
		return true;
	}
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE);
	if (file.is_valid()) {
		file->store_buffer(p_bytes);
		file->close();
	}
	// The write is checked by reading the file again rather than by trusting store_buffer.
	return FileAccess::file_exists(p_path) && read_file_bytes(p_path) == p_bytes;
}

// Whether the file holds the resource's stored properties as the live resource has them.
bool resource_file_holds(const Ref<Resource> &p_resource) {
	const String path = p_resource->get_path();
	// CACHE_MODE_IGNORE loads from the file instead of returning the cached live resource, which
	// would compare the live resource with itself.
	const Ref<Resource> saved = ResourceLoader::get_singleton()->load(path, String(), ResourceLoader::CACHE_MODE_IGNORE);
	return saved.is_valid() && stored_resources_match(p_resource, saved);
}

// A file the editor writes when it saves the scene, with what it held before.
struct SavedFile {
	String path;
	bool existed = false;
	PackedByteArray bytes;
};

SavedFile remember_file(const String &p_path) {
	SavedFile file;
	file.path = p_path;
	file.existed = FileAccess::file_exists(p_path);
	file.bytes = read_file_bytes(p_path);
	return file;
}

Ref<QUORLToolCallResult> make_file_lacks_change_error(const SavedFile &p_file) {
	if (restore_file(p_file.path, p_file.existed, p_file.bytes)) {
		return make_error_result(vformat("The change was made in the editor's live scene, but after saving, the file %s does not hold it (the disk may be full, "
										 "or the file write-protected): the live scene holds the change and the file on disk does not, and keeps what "
										 "it held before. Save the scene from the editor to keep the change.",
				p_file.path));
	}
	return make_error_result(vformat("The change was made in the editor's live scene, but after saving, the file %s does not hold it (the "
									 "disk may be full, or the file write-protected), and what it held before could not be put back: "
									 "the live scene holds the change and the file on disk does not. Save the scene from the editor, "
									 "and check the file.",
			p_file.path));
}

} // namespace

Ref<QUORLToolCallResult> save_edited_scene(const Ref<Resource> &p_changed_resource) {
	EditorInterface *editor_interface = EditorInterface::get_singleton();
	Node *root = editor_interface->get_edited_scene_root();
	if (root == nullptr) {
		return make_no_open_scene_error();
	}
	const String path = root->get_scene_file_path();
	// Recorded before save_scene, so these are the bytes that a failed save must restore.
	const SavedFile scene_file = remember_file(path);
	// A changed resource of its own file (a material edited through a node) is written by the same save.
	const bool has_resource_file = p_changed_resource.is_valid() && p_changed_resource->get_path().begins_with(PROJECT_PATH_PREFIX) &&
			!p_changed_resource->get_path().contains("::");
	// A path with "::" names a resource embedded in another file, so the scene comparison below
	// covers it.
	const SavedFile resource_file = has_resource_file ? remember_file(p_changed_resource->get_path()) : SavedFile();
	const QUORLEditorScenePack editor_pack(path);

	const Error error = editor_interface->save_scene();
	if (error != OK) {
		return make_scene_not_saved_error(UtilityFunctions::error_string(error));
	}
	// The editor's answer does not tell whether the file was written: the file itself does.
	root = editor_interface->get_edited_scene_root();
	// A missing root or a different file path means another scene is now being edited, so the
	// packed state below would not be this one.
	if (root == nullptr || root->get_scene_file_path() != path) {
		return make_error_result(vformat("The edited scene changed while %s was being saved; check the scene and its file.", path));
	}
	Error pack_error = OK;
	const Ref<SceneState> packed = editor_pack.get_saved_state(root, pack_error);
	if (pack_error != OK) {
		return make_scene_not_saved_error(UtilityFunctions::error_string(pack_error));
	}
	const Ref<PackedScene> saved = ResourceLoader::get_singleton()->load(path, String(), ResourceLoader::CACHE_MODE_IGNORE);
	// A file that fails to load counts as lacking the change.
	if (saved.is_null() || !scene_states_match(packed, saved->get_state())) {
		return make_file_lacks_change_error(scene_file);
	}
	if (has_resource_file && !resource_file_holds(p_changed_resource)) {
		return make_file_lacks_change_error(resource_file);
	}
	// A null result means both checks passed.
	return Ref<QUORLToolCallResult>();
}

} // namespace godot

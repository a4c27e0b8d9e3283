/*
 * Keeps the editor's scene tabs as a vector of OpenScene entries plus a current index. Only the
 * current tab's root is attached under the scene parent: _hide detaches it, and _show attaches it
 * and fires the change callback. Roots and the scene parent are held as a pointer plus an instance
 * id and checked against ObjectDB, so freed nodes read as null. Loads use ResourceLoader in
 * cache-replace mode and collect dependency errors. Saves pack the root into a PackedScene
 * (reusing a cached one), write it with ResourceSaver, then write the folding file, edited
 * external resources and unsaved scripts. start_editor_mode installs the uid provider and save
 * callback that keep the ResourceUID table matched to saved files, and stop_editor_mode removes
 * them.
 */
#include "editor/editor_scenes.h"

#include <algorithm>

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/resource_saver.hpp>
#include <godot_cpp/classes/resource_uid.hpp>
#include <godot_cpp/classes/script_editor.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/message_queue.h"
#include "core/object_data.h"
#include "io/file_backend.h"
#include "resources/project_scan.h"
#include "resources/resource_cache.h"
#include "resources/resource_loader_internal.h"
#include "scene/edited_scene_view.h"
#include "scene/scene_loop.h"

namespace godot::internal {

namespace {

String localize(const String &p_path) {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings ? settings->localize_path(p_path) : p_path;
}

void free_root(Node *p_root) {
	if (p_root == nullptr) {
		return;
	}
	// The root is detached before memdelete so its parent keeps no dangling child. Null is
	// ignored.
	if (p_root->is_inside_tree()) {
		p_root->get_parent()->remove_child(p_root);
	}
	memdelete(p_root);
}

// Whether a branch instances the scene file itself (a scene cannot be saved into one of its instances).
bool instances_itself(Node *p_node, const String &p_path, bool p_is_root) {
	if (!p_is_root && p_node->get_scene_file_path() == p_path) {
		return true;
	}
	for (int32_t i = 0; i < p_node->get_child_count(); i++) {
		if (instances_itself(p_node->get_child(i), p_path, false)) {
			return true;
		}
	}
	return false;
}

// The editor keeps which parts of a saved scene were unfolded, next to its other data.
void write_folding_file(const String &p_path) {
	String dir = "res://.godot/editor";
	if (!DirAccess::dir_exists_absolute(dir)) {
		DirAccess::make_dir_recursive_absolute(dir);
	}
	String file = dir.path_join(p_path.get_file() + String("-folding-") + p_path.md5_text() + String(".cfg"));
	Ref<FileAccess> f = FileAccess::open(file, FileAccess::WRITE);
	if (f.is_valid()) {
		f->store_string("[folding]\n\nnode_unfolds=[]\nresource_unfolds=[]\nnodes_folded=[]\n");
	}
}

// Saving shows a progress dialog (thumbnail, then the scene); each step runs one editor frame inside
// the call, processing every node, as the editor does.
const int SAVE_PROGRESS_FRAMES = 3;
const double SAVE_PROGRESS_FRAME_DELTA = 1.0 / 60.0;

void run_save_progress_frames() {
	if (SceneLoop::get_tree() == nullptr) {
		return;
	}
	if (MessageQueue::is_flushing()) {
		// The progress dialog refuses to run from a deferred call: the save goes on without frames.
		ERR_PRINT("Do not use progress dialog (task) while flushing the message queue or using call_deferred()!");
		return;
	}
	for (int i = 0; i < SAVE_PROGRESS_FRAMES; i++) {
		// Each iteration processes the whole scene tree with a 1/60 s delta. Nodes may free the
		// scene root during these frames, which is why _save reads the root again afterwards.
		SceneLoop::iteration(SAVE_PROGRESS_FRAME_DELTA);
	}
}

// The editor's save writes the scripts whose script editor holds unsaved edits (the script editor's
// part of the editor's external data).
void save_unsaved_scripts() {
	EditorInterface *editor_interface = EditorInterface::get_singleton();
	ScriptEditor *script_editor = editor_interface != nullptr ? editor_interface->get_script_editor() : nullptr;
	if (script_editor != nullptr) {
		script_editor->_save_unsaved_scripts();
	}
}

// Writes the project's resources that were edited since they were loaded or saved; a changed
// sub-resource of a resource file makes its file be written.
void save_edited_external_resources() {
	std::vector<String> paths;
	for (const Ref<Resource> &resource : ResourceCache::get_cached_resources()) {
		if (resource.is_null() || !resource->_data().edited) {
			continue;
		}
		resource->_data().edited = false;
		const String path = resource->get_path();
		if (!path.begins_with("res://")) {
			continue;
		}
		const String file = path.get_slice("::", 0);
		if (std::find(paths.begin(), paths.end(), file) == paths.end()) {
			paths.push_back(file);
		}
	}
	for (const String &path : paths) {
		Ref<Resource> resource = ResourceCache::get_ref(path);
		// Skipped: files no longer cached, packed scenes (scenes are written by _save), and files
		// whose lowercase extension the saver does not recognize for this resource.
		if (resource.is_null() || resource->is_class("PackedScene") ||
				!ResourceSaver::get_singleton()->get_recognized_extensions(resource).has(path.get_extension().to_lower())) {
			continue;
		}
		const Error err = ResourceSaver::get_singleton()->save(resource, path, ResourceSaver::FLAG_REPLACE_SUBRESOURCE_PATHS);
		if (err != OK) {
			ERR_PRINT(String("Error saving resource '") + path + String("'."));
		}
	}
}

} // namespace

Node *EditorScenes::OpenScene::root() const {
	// The pointer is returned only while its id still resolves to that same object, so a freed
	// root reads as null.
	return _root_id != 0 && ObjectDB::get_instance(_root_id) == _root ? _root : nullptr;
}

void EditorScenes::OpenScene::set_root(Node *p_root) {
	_root = p_root;
	_root_id = p_root ? p_root->get_instance_id() : 0;
}

EditorScenes::EditorScenes() {}

EditorScenes *EditorScenes::get_singleton() {
	static EditorScenes *singleton = new EditorScenes();
	return singleton;
}

int64_t EditorScenes::get_resource_id_for_path(const String &p_path, bool p_generate) {
	if (!p_path.begins_with("res://") || p_path.contains("::") || p_path.begins_with("res://.godot/")) {
		return ResourceUID::INVALID_ID;
	}
	// The order is the table, then the uid stored in the file, then a fresh id only when
	// p_generate is set. A fresh id is not entered in the table here.
	int64_t uid = ResourceUID::get_singleton()->_get_id_for_path(p_path);
	if (uid != ResourceUID::INVALID_ID) {
		return uid;
	}
	uid = ResourceLoaderInternals::read_file_uid(p_path);
	if (uid != ResourceUID::INVALID_ID) {
		return uid;
	}
	return p_generate ? ResourceUID::get_singleton()->create_id() : int64_t(ResourceUID::INVALID_ID);
}

void EditorScenes::start_editor_mode() {
	editor_mode = true;
	// The lambda reads the scene parent on each call, so later set_scene_parent calls take effect
	// in the view.
	EditedSceneView::set([this]() { return get_scene_parent(); });
	set_backup_save(true);
	ResourceUID::get_singleton()->_load_from_cache();
	ResourceSaverInternals::set_resource_id_provider(&EditorScenes::get_resource_id_for_path);
	ResourceSaverInternals::set_save_callback([this](const Ref<Resource> &p_resource, const String &p_path) {
		// Each save reported through this callback is registered in the UID table by _file_saved.
		_file_saved(p_path);
	});
	ResourceLoaderInternals::set_abort_on_missing_resources(false);
	// The editor's first scan: images get imported and files' uids enter the table.
	ProjectScan::scan();
	// Leaves one empty tab with current 0 before any scene is opened.
	_ensure_tab();
}

void EditorScenes::stop_editor_mode() {
	set_backup_save(false);
	// close_all_scenes leaves one empty tab, which is cleared right after, so outside editor mode
	// the vector is empty and current is -1.
	close_all_scenes();
	scenes.clear();
	current = -1;
	editor_mode = false;
	EditedSceneView::set(nullptr);
	scene_parent = nullptr;
	scene_parent_id = 0;
	ResourceSaverInternals::set_resource_id_provider(nullptr);
	ResourceSaverInternals::set_save_callback(nullptr);
	ResourceLoaderInternals::set_abort_on_missing_resources(true);
}

Node *EditorScenes::get_scene_parent() const {
	return scene_parent_id != 0 && ObjectDB::get_instance(scene_parent_id) == scene_parent ? scene_parent : nullptr;
}

void EditorScenes::set_scene_parent(Node *p_parent) {
	Node *edited = get_edited_scene_root();
	Node *old_parent = get_scene_parent();
	// The edited root is detached only if it really hangs under the old parent. It is attached to
	// the new parent only if it is now parentless. A null p_parent leaves it outside the tree.
	if (edited && old_parent && edited->get_parent() == old_parent) {
		old_parent->remove_child(edited);
	}
	scene_parent = p_parent;
	scene_parent_id = p_parent ? p_parent->get_instance_id() : 0;
	if (edited && p_parent && edited->get_parent() == nullptr) {
		p_parent->add_child(edited);
	}
}

void EditorScenes::set_file_saved_callback(std::function<void(const String &)> p_callback) {
	file_saved = std::move(p_callback);
}

void EditorScenes::set_edited_scene_changed_callback(std::function<void()> p_callback) {
	edited_scene_changed = std::move(p_callback);
}

void EditorScenes::_file_saved(const String &p_path) {
	ResourceUID *uids = ResourceUID::get_singleton();
	int64_t uid = ResourceLoaderInternals::read_file_uid(p_path);
	int64_t known = uids->_get_id_for_path(p_path);
	// The uid stored in the file wins. A table entry for this path with a different uid is
	// removed, even when the file has none. The file's uid is then mapped to the path, replacing
	// any mapping it had to another path. The table is written to its cache on every save, before
	// the file-saved callback runs.
	if (known != ResourceUID::INVALID_ID && known != uid) {
		uids->remove_id(known);
	}
	if (uid != ResourceUID::INVALID_ID) {
		if (uids->has_id(uid)) {
			uids->set_id(uid, p_path);
		} else {
			uids->add_id(uid, p_path);
		}
	}
	uids->_save_to_cache();
	if (file_saved) {
		file_saved(p_path);
	}
}

void EditorScenes::_ensure_tab() {
	// Keeps the rule that, once editing starts, current points at an existing tab.
	if (scenes.empty()) {
		scenes.push_back(OpenScene());
		current = 0;
	}
}

void EditorScenes::_hide(int p_index) {
	// An out-of-range index, such as -1 before any tab exists, does nothing.
	if (p_index < 0 || p_index >= int(scenes.size())) {
		return;
	}
	Node *root = scenes[size_t(p_index)].root();
	if (root && root->get_parent()) {
		root->get_parent()->remove_child(root);
	}
}

void EditorScenes::_show(int p_index) {
	// current is set before the root is read, so get_edited_scene_root returns the new tab's root.
	// The callback fires even when there is no root or no parent.
	current = p_index;
	Node *root = get_edited_scene_root();
	Node *parent = get_scene_parent();
	if (root && parent && root->get_parent() == nullptr) {
		parent->add_child(root);
	}
	if (edited_scene_changed) {
		edited_scene_changed();
	}
}

int EditorScenes::_find(const String &p_path) const {
	for (size_t i = 0; i < scenes.size(); i++) {
		// Tabs without a path (new or empty ones) never match, so an empty p_path gives -1.
		if (!scenes[i].path.is_empty() && scenes[i].path == p_path) {
			return int(i);
		}
	}
	return -1;
}

Node *EditorScenes::get_edited_scene_root() const {
	return get_scene_root(current);
}

Node *EditorScenes::get_scene_root(int p_index) const {
	if (p_index < 0 || p_index >= int(scenes.size())) {
		return nullptr;
	}
	return scenes[size_t(p_index)].root();
}

String EditorScenes::get_scene_path(int p_index) const {
	if (p_index < 0 || p_index >= int(scenes.size())) {
		return String();
	}
	Node *root = scenes[size_t(p_index)].root();
	// A live root's scene file path wins over the stored path. The stored path is used only once
	// the root has been freed.
	return root ? root->get_scene_file_path() : scenes[size_t(p_index)].path;
}

PackedStringArray EditorScenes::get_open_scenes() const {
	PackedStringArray list;
	for (size_t i = 0; i < scenes.size(); i++) {
		String path = get_scene_path(int(i));
		if (scenes[i].root() && !path.is_empty()) {
			list.push_back(path);
		}
	}
	return list;
}

void EditorScenes::set_edited_scene(int p_index) {
	ERR_FAIL_INDEX(p_index, int(scenes.size()));
	// Choosing the current tab again neither hides, shows nor fires the callback.
	if (p_index == current) {
		return;
	}
	_hide(current);
	_show(p_index);
}

Error EditorScenes::_load(const String &p_path, Node *&r_root) {
	r_root = nullptr;
	if (!p_path.begins_with("res://")) {
		ERR_PRINT("Error loading scene, it must be inside the project path. Use 'Import' to open the scene, then save it inside the project path.");
		return ERR_FILE_NOT_FOUND;
	}
	// Drops errors left from earlier loads of this path, so the call after loading returns only
	// this load's errors.
	ResourceLoaderInternals::take_dependency_errors(p_path);
	Error err = OK;
	// CACHE_MODE_REPLACE reads the file even when it is cached, so a reload sees what is on disk
	// now.
	Ref<Resource> loaded = ResourceLoader::get_singleton()->_load(p_path, "", ResourceLoader::CACHE_MODE_REPLACE, &err);
	Ref<PackedScene> scene = loaded;
	if (scene.is_null()) {
		ERR_PRINT(String("Error while loading file '") + p_path + String("'."));
		return ERR_FILE_NOT_FOUND;
	}
	std::vector<String> missing = ResourceLoaderInternals::take_dependency_errors(p_path);
	if (!missing.empty()) {
		String text = String("Scene '") + p_path + String("' has broken dependencies:");
		for (const String &dependency : missing) {
			text += String("\n\t") + dependency;
		}
		ERR_PRINT(text);
		return ERR_FILE_MISSING_DEPENDENCIES;
	}
	Node *root = scene->instantiate(PackedScene::GEN_EDIT_STATE_MAIN);
	if (root == nullptr) {
		ERR_PRINT(String("Error while loading file '") + p_path + String("'."));
		return ERR_FILE_CORRUPT;
	}
	// Setting the file path on the root lets get_scene_path and save_scene find the file.
	root->set_scene_file_path(p_path);
	r_root = root;
	return OK;
}

Error EditorScenes::open_scene_from_path(const String &p_path) {
	_ensure_tab();
	String path = localize(p_path);
	int existing = _find(path);
	// A scene that is already open is only switched to, not reloaded from disk.
	if (existing != -1) {
		set_edited_scene(existing);
		return OK;
	}
	Node *root = nullptr;
	Error err = _load(path, root);
	if (err != OK) {
		return err;
	}
	OpenScene scene;
	scene.set_root(root);
	scene.path = path;
	_hide(current);
	// A current tab with no live root and no path is replaced in place. Otherwise the scene gets a
	// new tab at the end.
	if (get_edited_scene_root() == nullptr && scenes[size_t(current)].path.is_empty()) {
		// The empty tab the editor starts with gives way to the first scene.
		scenes[size_t(current)] = scene;
		_show(current);
	} else {
		scenes.push_back(scene);
		_show(int(scenes.size()) - 1);
	}
	return OK;
}

Error EditorScenes::reload_scene_from_path(const String &p_path) {
	String path = localize(p_path);
	int index = _find(path);
	// A scene that is not open is not loaded, and the result is still OK.
	if (index == -1) {
		return OK;
	}
	Node *root = nullptr;
	Error err = _load(path, root);
	// On a failed load the tab keeps its old root untouched.
	if (err != OK) {
		return err;
	}
	bool edited = index == current;
	if (edited) {
		_hide(current);
	}
	// The old root is freed only after the new one loaded, and the tab counts as saved again.
	free_root(scenes[size_t(index)].root());
	scenes[size_t(index)].set_root(root);
	scenes[size_t(index)].unsaved = false;
	if (edited) {
		_show(index);
	}
	return OK;
}

int EditorScenes::add_new_scene(Node *p_root) {
	_ensure_tab();
	OpenScene scene;
	scene.set_root(p_root);
	// A new scene starts as unsaved. The returned index is the tab it landed in, either reused or
	// appended.
	scene.unsaved = true;
	_hide(current);
	if (get_edited_scene_root() == nullptr && scenes[size_t(current)].path.is_empty()) {
		scenes[size_t(current)] = scene;
		_show(current);
	} else {
		scenes.push_back(scene);
		_show(int(scenes.size()) - 1);
	}
	return current;
}

Error EditorScenes::_save(int p_index, const String &p_path, bool p_with_preview) {
	ERR_FAIL_INDEX_V(p_index, int(scenes.size()), ERR_INVALID_PARAMETER);
	Node *root = scenes[size_t(p_index)].root();
	if (root == nullptr) {
		ERR_PRINT("This operation can't be done without a tree root.");
		return ERR_CANT_CREATE;
	}
	if (p_with_preview) {
		run_save_progress_frames();
		// The root is read again because the progress frames may have freed it, in which case the
		// lookup gives null.
		root = scenes[size_t(p_index)].root();
	}
	if (root == nullptr) {
		return ERR_CANT_CREATE;
	}
	String path = localize(p_path);
	if (instances_itself(root, path, true)) {
		ERR_PRINT("This scene can't be saved because there is a cyclic instance inclusion.\nPlease resolve it and then attempt to save again.");
		return ERR_CYCLIC_LINK;
	}
	// Every path from here on, failures included, sends POST_SAVE after this PRE_SAVE. The early
	// returns above send neither.
	root->propagate_notification(Node::NOTIFICATION_EDITOR_PRE_SAVE);

	// A scene that is loaded elsewhere (instanced, for example) keeps its object and gets the new state.
	Ref<PackedScene> scene = ResourceCache::get_ref(path);
	// If a PackedScene for this path is cached, it gets a fresh state and is refilled, so its
	// holders see the new content. Otherwise, or if the cached resource is not a PackedScene, a
	// new one is made.
	if (scene.is_valid()) {
		Ref<SceneState> state;
		state.instantiate();
		scene->_replace_state(state);
	} else {
		scene.instantiate();
	}
	Error err = scene->pack(root);
	if (err != OK) {
		ERR_PRINT("Couldn't save scene. Likely dependencies (instances or inheritance) couldn't be satisfied.");
		root->propagate_notification(Node::NOTIFICATION_EDITOR_POST_SAVE);
		return err;
	}
	err = ResourceSaver::get_singleton()->save(scene, path, ResourceSaver::FLAG_REPLACE_SUBRESOURCE_PATHS);
	// Only on success do the root's file path, the tab's path and its unsaved flag change, and the
	// side saves run. On failure the tab keeps its old path.
	if (err == OK) {
		root->set_scene_file_path(path);
		scenes[size_t(p_index)].path = path;
		scenes[size_t(p_index)].unsaved = false;
		write_folding_file(path);
		save_edited_external_resources();
		save_unsaved_scripts();
	} else {
		ERR_PRINT(String("Error saving scene '") + path + String("' (error ") + String::num_int64(err) + String(")."));
	}
	root->propagate_notification(Node::NOTIFICATION_EDITOR_POST_SAVE);
	return err;
}

Error EditorScenes::save_scene() {
	Node *root = get_edited_scene_root();
	// A scene never saved has no file path and is refused here; save_scene_as gives it one.
	if (root == nullptr || root->get_scene_file_path().is_empty()) {
		return ERR_CANT_CREATE;
	}
	return _save(current, root->get_scene_file_path(), true);
}

Error EditorScenes::save_scene_as(const String &p_path, bool p_with_preview) {
	if (get_edited_scene_root() == nullptr) {
		ERR_PRINT("This operation can't be done without a tree root.");
		return ERR_CANT_CREATE;
	}
	return _save(current, p_path, p_with_preview);
}

Error EditorScenes::save_all_scenes() {
	Error result = OK;
	for (size_t i = 0; i < scenes.size(); i++) {
		if (scenes[i].root() && !get_scene_path(int(i)).is_empty()) {
			// Only the current tab runs progress frames. The loop continues past errors and
			// returns the last one.
			Error err = _save(int(i), get_scene_path(int(i)), int(i) == current);
			if (err != OK) {
				result = err;
			}
		}
	}
	return result;
}

void EditorScenes::close_scene(int p_index) {
	ERR_FAIL_INDEX(p_index, int(scenes.size()));
	bool edited = p_index == current;
	if (edited) {
		_hide(current);
	}
	free_root(scenes[size_t(p_index)].root());
	// Erasing shifts every later tab down by one.
	scenes.erase(scenes.begin() + p_index);
	if (scenes.empty()) {
		scenes.push_back(OpenScene());
		current = 0;
	} else if (edited) {
		// Closing the edited tab selects the tab that moved into its place, or the new last tab.
		// Example: closing index 2 of 3 selects index 1.
		current = std::min(p_index, int(scenes.size()) - 1);
	} else if (p_index < current) {
		// Closing a tab before the current one only moves current down so it still names the same
		// scene, with no show and no callback.
		current--;
		return;
	} else {
		return;
	}
	_show(current);
}

void EditorScenes::close_all_scenes() {
	// The edited root is detached first, then every root is freed and one empty tab remains. The
	// callback always fires.
	_hide(current);
	for (OpenScene &scene : scenes) {
		free_root(scene.root());
		scene.set_root(nullptr);
	}
	scenes.clear();
	scenes.push_back(OpenScene());
	current = 0;
	if (edited_scene_changed) {
		edited_scene_changed();
	}
}

void EditorScenes::mark_scene_as_unsaved() {
	// With no tabs (current -1), nothing is marked.
	if (current >= 0 && current < int(scenes.size())) {
		scenes[size_t(current)].unsaved = true;
	}
}

bool EditorScenes::is_scene_unsaved(int p_index) const {
	ERR_FAIL_INDEX_V(p_index, int(scenes.size()), false);
	return scenes[size_t(p_index)].unsaved;
}

String EditorScenes::get_main_scene() const {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings == nullptr) {
		return String();
	}
	// An absent setting yields the empty String default.
	return settings->get_setting("application/run/main_scene", String());
}

} // namespace godot::internal

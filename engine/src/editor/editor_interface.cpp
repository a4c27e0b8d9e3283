/*
 * Implements the EditorInterface singleton that plugins and scripts use to reach the editor. Each
 * instance owns an EditorInterfaceData block, allocated in the constructor and freed in the
 * destructor. EditorNode fills that block's widget and service pointers after building its GUI, so
 * the getters return null until then. The selected path and the distraction-free and movie-maker
 * flags are plain fields of that block. Scene operations forward to the EditorScenes singleton,
 * and dialog popups first attach a parentless window under the base control.
 */
#include <godot_cpp/classes/editor_interface.hpp>

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/editor_file_system.hpp>
#include <godot_cpp/classes/editor_selection.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/classes/v_box_container.hpp>
#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "editor/editor_node.h"
#include "editor/editor_scenes.h"

namespace godot {

// Set by the first instance constructed and cleared only by that instance's destructor. Later
// instances still work through their own data but cannot be reached through get_singleton.
EditorInterface *EditorInterface::singleton = nullptr;

EditorInterface::EditorInterface() {
	// Owned by this object and deleted in the destructor. Every pointer in it starts null until
	// EditorNode assigns it.
	_ed = new internal::EditorInterfaceData();
	if (singleton == nullptr) {
		singleton = this;
	}
}

EditorInterface::~EditorInterface() {
	// Only the registered instance clears the singleton, so destroying a second instance leaves
	// the first one reachable.
	if (singleton == this) {
		singleton = nullptr;
	}
	delete _ed;
}

EditorInterface *EditorInterface::get_singleton() {
	return singleton;
}

void EditorInterface::restart_editor(bool save) {
}

EditorFileSystem *EditorInterface::get_resource_filesystem() const {
	return _ed->file_system;
}

EditorSelection *EditorInterface::get_selection() const {
	return _ed->selection;
}

void EditorInterface::set_plugin_enabled(const String &plugin, bool enabled) {
}

bool EditorInterface::is_plugin_enabled(const String &plugin) const {
	return false;
}

Control *EditorInterface::get_base_control() const {
	return _ed->base_control;
}

VBoxContainer *EditorInterface::get_editor_main_screen() const {
	return _ed->main_screen;
}

ScriptEditor *EditorInterface::get_script_editor() const {
	return _ed->script_editor;
}

void EditorInterface::set_main_screen_editor(const String &name) {
}

void EditorInterface::set_distraction_free_mode(bool enter) {
	_ed->distraction_free = enter;
}

bool EditorInterface::is_distraction_free_mode_enabled() const {
	return _ed->distraction_free;
}

double EditorInterface::get_editor_scale() const {
	return 1.0;
}

// Dialogs live under the base control while they are shown, as the editor keeps its own.
static void _prepare_dialog(const internal::EditorInterfaceData *p_data, Window *p_dialog) {
	// A dialog that already has a parent is not reparented. Before EditorNode has set
	// base_control, nothing is added and the dialog is shown as it is.
	if (p_dialog->get_parent() == nullptr && p_data->base_control != nullptr) {
		p_data->base_control->add_child(p_dialog);
	}
}

void EditorInterface::popup_dialog(Window *dialog, const Rect2i &rect) {
	// A null dialog logs an error and returns before anything is attached or shown.
	ERR_FAIL_NULL(dialog);
	_prepare_dialog(_ed, dialog);
	dialog->popup(rect);
}

void EditorInterface::popup_dialog_centered(Window *dialog, const Vector2i &minsize) {
	ERR_FAIL_NULL(dialog);
	_prepare_dialog(_ed, dialog);
	dialog->popup_centered(minsize);
}

void EditorInterface::popup_dialog_centered_ratio(Window *dialog, double ratio) {
	ERR_FAIL_NULL(dialog);
	_prepare_dialog(_ed, dialog);
	dialog->popup_centered_ratio(ratio);
}

void EditorInterface::popup_dialog_centered_clamped(Window *dialog, const Vector2i &minsize, double fallback_ratio) {
	ERR_FAIL_NULL(dialog);
	_prepare_dialog(_ed, dialog);
	dialog->popup_centered_clamped(minsize, fallback_ratio);
}

String EditorInterface::get_current_feature_profile() const {
	return String();
}

void EditorInterface::set_current_feature_profile(const String &profile_name) {
}

void EditorInterface::select_file(const String &file) {
	_ed->current_path = file;
}

PackedStringArray EditorInterface::get_selected_paths() const {
	PackedStringArray paths;
	// Empty means nothing is selected, so the array stays empty instead of holding one empty path.
	if (!_ed->current_path.is_empty()) {
		paths.push_back(_ed->current_path);
	}
	return paths;
}

String EditorInterface::get_current_path() const {
	return _ed->current_path.is_empty() ? String("res://") : _ed->current_path;
}

String EditorInterface::get_current_directory() const {
	String path = get_current_path();
	return path.ends_with("/") ? path : path.get_base_dir();
}

void EditorInterface::inspect_object(Object *object, const String &for_property, bool inspector_only) {
}

void EditorInterface::edit_resource(const Ref<Resource> &resource) {
}

void EditorInterface::edit_node(Node *node) {
}

// Scene management is the editor's scene tabs.
void EditorInterface::open_scene_from_path(const String &scene_filepath) {
	internal::EditorScenes::get_singleton()->open_scene_from_path(scene_filepath);
}

void EditorInterface::reload_scene_from_path(const String &scene_filepath) {
	internal::EditorScenes::get_singleton()->reload_scene_from_path(scene_filepath);
}

PackedStringArray EditorInterface::get_open_scenes() const {
	return internal::EditorScenes::get_singleton()->get_open_scenes();
}

Node *EditorInterface::get_edited_scene_root() const {
	return internal::EditorScenes::get_singleton()->get_edited_scene_root();
}

// As in the editor: OK whenever there is a scene with a file to save to, whatever became of the file.
Error EditorInterface::save_scene() {
	internal::EditorScenes *scenes = internal::EditorScenes::get_singleton();
	Node *root = scenes->get_edited_scene_root();
	// No edited scene, or a scene never saved to a file (empty scene file path), gives
	// ERR_CANT_CREATE without calling EditorScenes at all.
	if (root == nullptr || root->get_scene_file_path().is_empty()) {
		return ERR_CANT_CREATE;
	}
	scenes->save_scene();
	return OK;
}

void EditorInterface::save_scene_as(const String &path, bool with_preview) {
	internal::EditorScenes::get_singleton()->save_scene_as(path, with_preview);
}

void EditorInterface::save_all_scenes() {
	internal::EditorScenes::get_singleton()->save_all_scenes();
}

void EditorInterface::mark_scene_as_unsaved() {
	internal::EditorScenes::get_singleton()->mark_scene_as_unsaved();
}

// Playing the game: editor/editor_run.cpp.

void EditorInterface::set_movie_maker_enabled(bool enabled) {
	// The flag is only stored here; is_movie_maker_enabled reads it back.
	_ed->movie_maker = enabled;
}

bool EditorInterface::is_movie_maker_enabled() const {
	return _ed->movie_maker;
}

} // namespace godot

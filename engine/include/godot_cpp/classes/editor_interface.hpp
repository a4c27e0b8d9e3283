/*
 * Declares the editor-wide access point a plugin calls into, a single static instance reached
 * through get_singleton. It exposes the editor's file system, selection, base control, main screen
 * and script editor, pops up dialogs, opens, edits, inspects and saves scenes and resources, and
 * runs scenes. Its state sits behind the opaque internal::EditorInterfaceData pointer, which
 * starts null. _editor_data() dereferences that pointer without a check, so the data must be set
 * first.
 */
#ifndef GODOT_EDITOR_INTERFACE_HPP
#define GODOT_EDITOR_INTERFACE_HPP

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/rect2i.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/vector2i.hpp>

namespace godot {

class Control;
class EditorFileSystem;
class EditorSelection;
class Node;
class Resource;
class Script;
class ScriptEditor;
class VBoxContainer;
class Window;

namespace internal {
struct EditorInterfaceData;
}

class EditorInterface : public Object {
	GDEXTENSION_CLASS(EditorInterface, Object)

	static EditorInterface *singleton;
	internal::EditorInterfaceData *_ed = nullptr;

public:
	EditorInterface();
	~EditorInterface();

	static EditorInterface *get_singleton();

	void restart_editor(bool save = true);
	EditorFileSystem *get_resource_filesystem() const;
	EditorSelection *get_selection() const;
	void set_plugin_enabled(const String &plugin, bool enabled);
	bool is_plugin_enabled(const String &plugin) const;
	Control *get_base_control() const;
	VBoxContainer *get_editor_main_screen() const;
	ScriptEditor *get_script_editor() const;
	void set_main_screen_editor(const String &name);
	void set_distraction_free_mode(bool enter);
	bool is_distraction_free_mode_enabled() const;
	double get_editor_scale() const;
	// popup_dialog defaults to a Rect2i of all zeros. The centered variants default to a zero
	// minimum size, ratio 0.8, and a fallback ratio of 0.75 for the clamped form.
	void popup_dialog(Window *dialog, const Rect2i &rect = Rect2i(0, 0, 0, 0));
	void popup_dialog_centered(Window *dialog, const Vector2i &minsize = Vector2i(0, 0));
	void popup_dialog_centered_ratio(Window *dialog, double ratio = 0.8);
	void popup_dialog_centered_clamped(Window *dialog, const Vector2i &minsize = Vector2i(0, 0), double fallback_ratio = 0.75);
	String get_current_feature_profile() const;
	void set_current_feature_profile(const String &profile_name);
	void select_file(const String &file);
	PackedStringArray get_selected_paths() const;
	String get_current_path() const;
	String get_current_directory() const;
	// inspector_only defaults to false.
	void inspect_object(Object *object, const String &for_property = String(), bool inspector_only = false);
	void edit_resource(const Ref<Resource> &resource);
	// Defaults are line -1, column 0 and grab_focus true.
	void edit_script(const Ref<Script> &script, int32_t line = -1, int32_t column = 0, bool grab_focus = true);
	void edit_node(Node *node);
	void open_scene_from_path(const String &scene_filepath);
	void reload_scene_from_path(const String &scene_filepath);
	PackedStringArray get_open_scenes() const;
	Node *get_edited_scene_root() const;
	// Only save_scene returns an Error; save_scene_as and save_all_scenes report nothing back to
	// the caller.
	Error save_scene();
	void save_scene_as(const String &path, bool with_preview = true);
	void save_all_scenes();
	void mark_scene_as_unsaved();
	void play_main_scene();
	void play_current_scene();
	void play_custom_scene(const String &scene_filepath);
	void stop_playing_scene();
	bool is_playing_scene() const;
	String get_playing_scene() const;
	void set_movie_maker_enabled(bool enabled);
	bool is_movie_maker_enabled() const;

	// Stand-in internals: the editor's parts, set by the editor as it builds itself.
	internal::EditorInterfaceData &_editor_data() const { return *_ed; }

protected:
	static void _bind_methods() {}
};

} // namespace godot

#endif // GODOT_EDITOR_INTERFACE_HPP

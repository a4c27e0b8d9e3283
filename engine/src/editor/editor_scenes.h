#ifndef GODOT_STANDIN_EDITOR_SCENES_H
#define GODOT_STANDIN_EDITOR_SCENES_H

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

#include <functional>
#include <vector>

namespace godot::internal {

// The editor's open scenes (its scene tabs): several can be open, one is edited. The edited scene's
// root is a child of the scene parent that the editor provides; the others wait outside the tree.
// Saving goes through the resource saver with the editor's uids and updates the project's UID table.
class EditorScenes {
public:
	static EditorScenes *get_singleton();

	// Editor mode for resources: files get uids (kept from the UID table or the file, new ones
	// otherwise), saved files are registered in the table and reported to the file system, and
	// missing dependencies do not abort loads. Scans the project as the editor's first scan does
	// (images imported, files' uids registered).
	void start_editor_mode();
	// Back to the engine's defaults; closes every scene.
	void stop_editor_mode();
	bool is_editor_mode() const { return editor_mode; }

	// The node under which the edited scene's root lives (the editor's scene viewport); may be null.
	void set_scene_parent(Node *p_parent);
	Node *get_scene_parent() const;
	// Called with the path of every file the editor saves (the file system rescans it).
	void set_file_saved_callback(std::function<void(const String &p_path)> p_callback);
	// Called when the edited scene changes (another tab, a scene opened or closed).
	void set_edited_scene_changed_callback(std::function<void()> p_callback);

	Node *get_edited_scene_root() const;
	int get_edited_scene_index() const { return current; }
	int get_scene_count() const { return int(scenes.size()); }
	Node *get_scene_root(int p_index) const;
	String get_scene_path(int p_index) const;
	// Paths of the open scenes that have a file, in tab order.
	PackedStringArray get_open_scenes() const;
	void set_edited_scene(int p_index);

	// Opens a scene file and makes it the edited scene; a scene already open becomes the edited one.
	Error open_scene_from_path(const String &p_path);
	// Reloads an open scene from its file, in its tab (nothing happens for a scene that is not open).
	Error reload_scene_from_path(const String &p_path);
	// Opens a new tab with a scene that has no file yet; takes the root.
	int add_new_scene(Node *p_root);
	// Saves the edited scene to its file. ERR_CANT_CREATE without an edited scene or without a file.
	Error save_scene();
	// Saves the edited scene to a path, which becomes its file.
	Error save_scene_as(const String &p_path, bool p_with_preview = true);
	Error save_all_scenes();
	// Closes a tab (the root is freed). With no tab left, an empty one remains, as in the editor.
	void close_scene(int p_index);
	void close_all_scenes();

	void mark_scene_as_unsaved();
	bool is_scene_unsaved(int p_index) const;

	// The project's main scene (application/run/main_scene), empty when not set.
	String get_main_scene() const;

	// The uid the editor writes for a path: the UID table's, else the one in the file, else a new one
	// when p_generate is true; -1 otherwise.
	static int64_t get_resource_id_for_path(const String &p_path, bool p_generate);

private:
	struct OpenScene {
		String path;
		bool unsaved = false;

		// The root, or null once it has been freed elsewhere.
		Node *root() const;
		void set_root(Node *p_root);

	private:
		Node *_root = nullptr;
		uint64_t _root_id = 0;
	};

	std::vector<OpenScene> scenes;
	int current = -1;
	Node *scene_parent = nullptr;
	uint64_t scene_parent_id = 0;
	bool editor_mode = false;
	std::function<void(const String &)> file_saved;
	std::function<void()> edited_scene_changed;

	EditorScenes();
	void _ensure_tab();
	void _show(int p_index);
	void _hide(int p_index);
	int _find(const String &p_path) const;
	Error _load(const String &p_path, Node *&r_root);
	// With the preview, the editor's progress dialog runs frames inside the call.
	Error _save(int p_index, const String &p_path, bool p_with_preview);
	void _file_saved(const String &p_path);
};

} // namespace godot::internal

#endif // GODOT_STANDIN_EDITOR_SCENES_H

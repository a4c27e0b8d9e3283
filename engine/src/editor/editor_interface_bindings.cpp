// The editor's methods that scripts call by name (EditorInterface.get_edited_scene_root(), ...).

#include <godot_cpp/classes/editor_file_system.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/editor_selection.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/classes/script_editor.hpp>
#include <godot_cpp/classes/text_edit.hpp>
#include <godot_cpp/classes/v_box_container.hpp>
#include <godot_cpp/classes/window.hpp>

#include "core/engine_types.h"
#include "core/method_bind.h"

namespace godot::internal {

// Each SCENE_BIND entry exposes one method of the named class under its own method name. The
// TextEdit and EditorSelection entries sit in the same registration as those of EditorInterface,
// so they are bound together with it.
GODOT_STANDIN_REGISTER_TYPES(register_editor_interface_bindings, 470) {
	SCENE_BIND(EditorInterface, get_resource_filesystem);
	SCENE_BIND(EditorInterface, get_selection);
	SCENE_BIND(EditorInterface, get_base_control);
	SCENE_BIND(EditorInterface, get_editor_main_screen);
	SCENE_BIND(EditorInterface, get_script_editor);
	SCENE_BIND(EditorInterface, set_main_screen_editor);
	SCENE_BIND(EditorInterface, get_editor_scale);
	SCENE_BIND(EditorInterface, select_file);
	SCENE_BIND(EditorInterface, get_selected_paths);
	SCENE_BIND(EditorInterface, get_current_path);
	SCENE_BIND(EditorInterface, get_current_directory);
	SCENE_BIND(EditorInterface, edit_resource);
	SCENE_BIND(EditorInterface, edit_node);
	SCENE_BIND(EditorInterface, open_scene_from_path);
	SCENE_BIND(EditorInterface, reload_scene_from_path);
	SCENE_BIND(EditorInterface, get_open_scenes);
	SCENE_BIND(EditorInterface, get_edited_scene_root);
	SCENE_BIND(EditorInterface, save_scene);
	// The braced list gives values for trailing parameters a script leaves out. A call with only a
	// path therefore passes true for with_preview.
	SCENE_BIND(EditorInterface, save_scene_as, { true });
	SCENE_BIND(EditorInterface, save_all_scenes);
	SCENE_BIND(EditorInterface, mark_scene_as_unsaved);
	SCENE_BIND(EditorInterface, play_main_scene);
	SCENE_BIND(EditorInterface, play_current_scene);
	SCENE_BIND(EditorInterface, play_custom_scene);
	SCENE_BIND(EditorInterface, stop_playing_scene);
	SCENE_BIND(EditorInterface, is_playing_scene);
	SCENE_BIND(EditorInterface, get_playing_scene);
	// An omitted rect is passed as a default-constructed Rect2i.
	SCENE_BIND(EditorInterface, popup_dialog, { Rect2i() });
	// An omitted minimum size is passed as a default-constructed Vector2i.
	SCENE_BIND(EditorInterface, popup_dialog_centered, { Vector2i() });
	// A call with only the dialog passes 0.8 as the ratio.
	SCENE_BIND(EditorInterface, popup_dialog_centered_ratio, { 0.8 });
	// Both trailing parameters have values, so a call with only the dialog passes Vector2i() and
	// 0.75, in that order.
	SCENE_BIND(EditorInterface, popup_dialog_centered_clamped, { Vector2i(), 0.75 });
	// Bound by class, not by instance: scripts can call these on any TextEdit, not only on the
	// editor's own.
	SCENE_BIND(TextEdit, get_saved_version);
	SCENE_BIND(TextEdit, clear_undo_history);
	SCENE_BIND(EditorSelection, clear);
	SCENE_BIND(EditorSelection, add_node);
	SCENE_BIND(EditorSelection, remove_node);
	SCENE_BIND(EditorSelection, get_selected_nodes);
}

} // namespace godot::internal

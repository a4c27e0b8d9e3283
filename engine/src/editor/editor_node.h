#ifndef GODOT_STANDIN_EDITOR_NODE_H
#define GODOT_STANDIN_EDITOR_NODE_H

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/variant/string.hpp>

#include <vector>

namespace godot {

class Button;
class Control;
class EditorFileSystem;
class EditorInterface;
class EditorPlugin;
class EditorSelection;
class HBoxContainer;
class ScriptEditor;
class VBoxContainer;

namespace internal {

class EditorDebuggerNode;
class EditorLog;

// The editor's parts that EditorInterface hands out.
struct EditorInterfaceData {
	Control *base_control = nullptr;
	VBoxContainer *main_screen = nullptr;
	EditorFileSystem *file_system = nullptr;
	EditorSelection *selection = nullptr;
	ScriptEditor *script_editor = nullptr;
	String current_path;
	bool distraction_free = false;
	bool movie_maker = false;
};

// The editor: its control tree under the root window, the bottom panel, the Output panel, the
// resource file system and the plugins that libraries added. One exists while the editor runs.
class EditorNode : public Node {
	GDEXTENSION_CLASS(EditorNode, Node)

public:
	struct BottomPanelItem {
		String title;
		Control *control = nullptr;
		Button *button = nullptr;
	};

	EditorNode();
	~EditorNode();

	static EditorNode *get_singleton();

	Control *get_base_control() const { return base_control; }
	VBoxContainer *get_main_screen() const { return main_screen; }
	EditorLog *get_log() const { return log; }
	EditorDebuggerNode *get_debugger() const { return debugger; }
	EditorFileSystem *get_file_system() const { return file_system; }
	ScriptEditor *get_script_editor() const { return script_editor; }
	Node *get_scene_root() const { return scene_root; }

	// The bottom panel: a tab button per control, at most one control shown.
	Button *add_bottom_panel_item(const String &p_title, Control *p_control);
	void remove_bottom_panel_item(Control *p_control);
	void make_bottom_panel_item_visible(Control *p_control);
	void hide_bottom_panel();
	const std::vector<BottomPanelItem> &get_bottom_panel_items() const { return bottom_panel_items; }

	// Editor plugins of library classes: one instance each, a child of the editor.
	void add_extension_editor_plugin(const StringName &p_class);
	void remove_extension_editor_plugin(const StringName &p_class);
	const std::vector<EditorPlugin *> &get_editor_plugins() const { return editor_plugins; }

protected:
	static void _bind_methods() {}
	void _notification(int p_what);

private:
	static EditorNode *singleton;

	EditorInterface *editor_interface = nullptr;
	Node *scene_root = nullptr;
	Control *base_control = nullptr;
	VBoxContainer *main_screen = nullptr;
	EditorLog *log = nullptr;
	EditorDebuggerNode *debugger = nullptr;
	EditorFileSystem *file_system = nullptr;
	EditorSelection *selection = nullptr;
	ScriptEditor *script_editor = nullptr;
	VBoxContainer *bottom_panel_vb = nullptr;
	HBoxContainer *bottom_panel_hb = nullptr;
	HBoxContainer *bottom_panel_hb_editors = nullptr;
	std::vector<BottomPanelItem> bottom_panel_items;
	std::vector<EditorPlugin *> editor_plugins;
	std::vector<StringName> plugin_classes;
	bool exiting = false;

	void _build_gui();
	void _build_bottom_panel(Control *p_parent);
	void _bottom_panel_switch(bool p_enable, int p_index);
	void _on_bottom_panel_button_toggled(bool p_pressed, Control *p_control);
};

} // namespace internal
} // namespace godot

#endif // GODOT_STANDIN_EDITOR_NODE_H

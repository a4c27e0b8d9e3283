/*
 * EditorNode is the editor's root node. Its constructor creates the EditorInterface and
 * EditorSelection it owns and builds the control tree and bottom panel. It hooks EditorScenes so
 * saved files are rescanned and the tree's edited scene root follows the current scene. It also
 * copies its widgets into the interface's data and adds editor plugins for library classes, both
 * those already registered and those added later. On ready it scans the project and starts
 * internal processing, which polls EditorRun each frame. Bottom panel entries pair a button with a
 * control, and plugins are kept in two parallel vectors indexed together.
 */
#include "editor/editor_node.h"

#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/editor_file_system.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/editor_plugin.hpp>
#include <godot_cpp/classes/editor_selection.hpp>
#include <godot_cpp/classes/h_box_container.hpp>
#include <godot_cpp/classes/panel.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/script_editor.hpp>
#include <godot_cpp/classes/v_box_container.hpp>
#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include "core/class_registry.h"
#include "core/extension_interface.h"
#include "editor/editor_debugger_node.h"
#include "editor/editor_gui.h"
#include "editor/editor_log.h"
#include "editor/editor_run.h"
#include "editor/editor_scenes.h"
#include "resources/project_scan.h"

namespace godot::internal {

// Set in the constructor and cleared in the destructor. The static callbacks and listeners below
// read it to find the live editor.
EditorNode *EditorNode::singleton = nullptr;

namespace {

// Returns the child with its own type, so constructing and attaching fit in one expression.
template <class T>
T *add(Node *p_parent, T *p_child) {
	p_parent->add_child(p_child);
	return p_child;
}

} // namespace

EditorNode::EditorNode() {
	// A second EditorNode logs an error and leaves its constructor before building anything, so
	// its members stay null.
	ERR_FAIL_COND_MSG(singleton != nullptr, "Only one editor can run.");
	singleton = this;

	// Neither is a child node, so the destructor deletes both itself.
	editor_interface = memnew(EditorInterface);
	selection = memnew(EditorSelection);

	file_system = memnew(EditorFileSystem);
	// Added as a child, so it is freed with the editor, unlike editor_interface and selection.
	add_child(file_system);

	// Must run before the lines below, which read scene_root, base_control, main_screen,
	// script_editor and log that it sets.
	_build_gui();

	// The edited scene's root lives under the scene viewport; saved files are rescanned.
	EditorScenes *scenes = EditorScenes::get_singleton();
	scenes->start_editor_mode();
	scenes->set_scene_parent(scene_root);
	// Captureless lambdas reach the editor only through singleton, so they do nothing once it is
	// gone.
	scenes->set_file_saved_callback([](const String &p_path) {
		if (singleton != nullptr && singleton->file_system != nullptr) {
			singleton->file_system->update_file(p_path);
		}
	});
	scenes->set_edited_scene_changed_callback([]() {
		// Only forwarded while in the tree, since get_tree is needed. NOTIFICATION_READY sets the
		// same value for changes made before then.
		if (singleton != nullptr && singleton->is_inside_tree()) {
			singleton->get_tree()->set_edited_scene_root(EditorScenes::get_singleton()->get_edited_scene_root());
		}
	});

	EditorInterfaceData &data = editor_interface->_editor_data();
	data.base_control = base_control;
	data.main_screen = main_screen;
	data.file_system = file_system;
	data.selection = selection;
	data.script_editor = script_editor;

	// What the engine shows first in the Output panel.
	const EngineVersion &version = engine_version();
	// Joins the five version fields with dots in the order major.minor.patch.status.build, with
	// each number written in decimal.
	String full_name = String("Godot Engine v") + String::num_int64(version.major) + String(".") + String::num_int64(version.minor) + String(".") + String::num_int64(version.patch) + String(".") + version.status + String(".") + version.build;
	log->add_message(full_name + String(" (c) 2007-present Juan Linietsky, Ariel Manzur & Godot Contributors."), EditorLog::MSG_TYPE_EDITOR);

	// Plugins of libraries loaded before the editor, then those added while it runs.
	std::vector<StringName> classes = editor_plugin_classes();
	// Adds plugins for classes registered before the editor. add_extension_editor_plugin refuses a
	// class already added.
	for (const StringName &name : classes) {
		add_extension_editor_plugin(name);
	}
	// Later registrations and removals are forwarded while an editor exists. The destructor clears
	// both listeners.
	set_editor_plugin_listeners(
			[](const StringName &p_class) {
				if (singleton) {
					singleton->add_extension_editor_plugin(p_class);
				}
			},
			[](const StringName &p_class) {
				if (singleton) {
					singleton->remove_extension_editor_plugin(p_class);
				}
			});
}

EditorNode::~EditorNode() {
	// Set first so plugin removals triggered during teardown return early instead of touching the
	// vectors being cleared.
	exiting = true;
	EditorScenes *scenes = EditorScenes::get_singleton();
	// The callbacks are cleared before singleton is reset, so none can run against a
	// half-destroyed editor.
	scenes->set_file_saved_callback(nullptr);
	scenes->set_edited_scene_changed_callback(nullptr);
	scenes->stop_editor_mode();
	set_editor_plugin_listeners(nullptr, nullptr);
	// Plugins, like the rest of the editor, are children and go with it; forget them first.
	editor_plugins.clear();
	plugin_classes.clear();
	// Null only when the constructor left early because another editor existed.
	if (editor_interface != nullptr) {
		memdelete(editor_interface);
	}
	if (selection != nullptr) {
		memdelete(selection);
	}
	// An instance whose constructor failed never became the singleton, so it must not clear the
	// live editor's.
	if (singleton == this) {
		singleton = nullptr;
	}
}

EditorNode *EditorNode::get_singleton() {
	return singleton;
}

void EditorNode::_notification(int p_what) {
	if (p_what == NOTIFICATION_READY) {
		// The first scan of the project, as the editor does on start.
		file_system->scan();
		// Picks up a scene opened before the editor entered the tree, when the change callback
		// could not yet reach get_tree.
		get_tree()->set_edited_scene_root(EditorScenes::get_singleton()->get_edited_scene_root());
		// Enables NOTIFICATION_INTERNAL_PROCESS, the only path by which EditorRun::poll is called.
		set_process_internal(true);
	} else if (p_what == NOTIFICATION_INTERNAL_PROCESS) {
		EditorRun::get_singleton()->poll();
	} else if (p_what == NOTIFICATION_EXIT_TREE) {
		// Set here too, so plugin removal stops as soon as the editor leaves the tree, before its
		// destruction.
		exiting = true;
	}
}

void EditorNode::_build_gui() {
	// Names follow the engine's editor: nodes get the engine's automatic names, MainScreen is named.
	Panel *gui_base = memnew(Panel);
	gui_base->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
	add_child(gui_base);
	base_control = gui_base;

	VBoxContainer *main_vbox = add(gui_base, memnew(VBoxContainer));
	main_vbox->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);

	// Classes with no C++ type here are instantiated by name through make_control and used through
	// the C++ type they derive from.
	HBoxContainer *title_bar = add(main_vbox, editor_gui::make_control<HBoxContainer>("EditorTitleBar"));
	HBoxContainer *main_editor_buttons = add(title_bar, memnew(HBoxContainer));
	static const char *main_screens[] = { "2D", "3D", "Script", "AssetLib" };
	for (const char *screen : main_screens) {
		Button *button = add(main_editor_buttons, memnew(Button));
		button->set_name(screen);
		button->set_text(screen);
		button->set_toggle_mode(true);
	}

	Control *left_l_hsplit = add(main_vbox, editor_gui::make_control<Control>("HSplitContainer"));
	left_l_hsplit->set_v_size_flags(Control::SIZE_EXPAND_FILL);
	Control *left_l_vsplit = add(left_l_hsplit, editor_gui::make_control<Control>("VSplitContainer"));
	left_l_vsplit->set_visible(false);
	Control *left_r_hsplit = add(left_l_hsplit, editor_gui::make_control<Control>("HSplitContainer"));
	add(left_r_hsplit, editor_gui::make_control<Control>("VSplitContainer"));
	Control *main_hsplit = add(left_r_hsplit, editor_gui::make_control<Control>("HSplitContainer"));
	main_hsplit->set_h_size_flags(Control::SIZE_EXPAND_FILL);

	VBoxContainer *center_vb = add(main_hsplit, memnew(VBoxContainer));
	center_vb->set_h_size_flags(Control::SIZE_EXPAND_FILL);
	Control *center_split = add(center_vb, editor_gui::make_control<Control>("VSplitContainer"));
	center_split->set_v_size_flags(Control::SIZE_EXPAND_FILL);

	Control *top_split = add(center_split, editor_gui::make_control<Control>("VSplitContainer"));
	top_split->set_v_size_flags(Control::SIZE_EXPAND_FILL);
	VBoxContainer *srt = add(top_split, memnew(VBoxContainer));
	srt->set_v_size_flags(Control::SIZE_EXPAND_FILL);
	add(srt, editor_gui::make_control<Control>("EditorSceneTabs"));
	Control *main_screen_panel = add(srt, editor_gui::make_control<Control>("PanelContainer"));
	main_screen_panel->set_v_size_flags(Control::SIZE_EXPAND_FILL);
	// This container is what EditorInterface hands out as the main screen. Both the script editor
	// and the scene root live inside it.
	main_screen = add(main_screen_panel, memnew(VBoxContainer));
	main_screen->set_name("MainScreen");
	main_screen->set_v_size_flags(Control::SIZE_EXPAND_FILL);
	Control *script_editor_wrapper = add(main_screen, editor_gui::make_control<Control>("WindowWrapper"));
	script_editor_wrapper->set_v_size_flags(Control::SIZE_EXPAND_FILL);
	script_editor = add(script_editor_wrapper, memnew(ScriptEditor));

	// Where the edited scene lives while it is edited (the engine's editor viewport).
	scene_root = add(main_screen, memnew(Node));
	scene_root->set_name("SceneRoot");

	// Must come after center_split exists. It sets log and debugger, which the constructor uses
	// once _build_gui returns.
	_build_bottom_panel(center_split);

	// Added after center_vb, so it follows the centre in main_hsplit's child order.
	add(main_hsplit, editor_gui::make_control<Control>("HSplitContainer"));
}

void EditorNode::_build_bottom_panel(Control *p_parent) {
	Control *bottom_panel = add(p_parent, editor_gui::make_control<Control>("PanelContainer"));
	// Holds every panel control plus the tab bar, which add_bottom_panel_item keeps last.
	bottom_panel_vb = add(bottom_panel, memnew(VBoxContainer));

	bottom_panel_hb = add(bottom_panel_vb, memnew(HBoxContainer));
	bottom_panel_hb_editors = add(bottom_panel_hb, memnew(HBoxContainer));
	bottom_panel_hb_editors->set_h_size_flags(Control::SIZE_EXPAND_FILL);
	Control *spacer = add(bottom_panel_hb, memnew(Control));
	spacer->set_h_size_flags(Control::SIZE_EXPAND_FILL);
	Button *expand = add(bottom_panel_hb, memnew(Button));
	expand->set_flat(true);
	expand->set_toggle_mode(true);
	expand->set_tooltip_text("Expand Bottom Panel");
	expand->set_visible(false);

	log = memnew(EditorLog);
	// Output first, then Debugger: both the tab buttons and the panels follow the order of these
	// calls.
	add_bottom_panel_item("Output", log);
	debugger = memnew(EditorDebuggerNode);
	add_bottom_panel_item("Debugger", debugger);
}

Button *EditorNode::add_bottom_panel_item(const String &p_title, Control *p_control) {
	// A null control logs an error and returns null with nothing added.
	ERR_FAIL_NULL_V(p_control, nullptr);
	Button *button = memnew(Button);
	button->set_text(p_title);
	button->set_toggle_mode(true);
	button->set_focus_mode(Control::FOCUS_NONE);
	// bind appends p_control after the toggled flag, matching the (bool, Control *) signature of
	// _on_bottom_panel_button_toggled.
	button->connect("toggled", callable_mp(this, &EditorNode::_on_bottom_panel_button_toggled).bind(p_control));
	bottom_panel_vb->add_child(p_control);
	// The bar with the tab buttons stays below every panel.
	bottom_panel_vb->move_child(bottom_panel_hb, -1);
	bottom_panel_hb_editors->add_child(button);
	p_control->set_v_size_flags(Control::SIZE_EXPAND_FILL);
	// New items start hidden with an unpressed button. Nothing shows until its button is toggled
	// or make_bottom_panel_item_visible is called.
	p_control->hide();
	// Duplicates are not checked. Adding the same control twice makes two entries, and the lookups
	// below stop at the first.
	bottom_panel_items.push_back({ p_title, p_control, button });
	return button;
}

void EditorNode::remove_bottom_panel_item(Control *p_control) {
	for (size_t i = 0; i < bottom_panel_items.size(); i++) {
		// Copied before the erase below, so its control and button stay reachable.
		BottomPanelItem item = bottom_panel_items[i];
		if (item.control != p_control) {
			continue;
		}
		// Hidden through the switch, so its button is unpressed without emitting toggled.
		if (p_control->is_visible()) {
			_bottom_panel_switch(false, int(i));
		}
		// The control is only detached, not freed, so the caller keeps it. The tab button was
		// created by the panel and is deleted here.
		bottom_panel_vb->remove_child(item.control);
		bottom_panel_hb_editors->remove_child(item.button);
		memdelete(item.button);
		bottom_panel_items.erase(bottom_panel_items.begin() + i);
		// Only the first match is removed. An unknown control is ignored without an error.
		return;
	}
}

void EditorNode::make_bottom_panel_item_visible(Control *p_control) {
	for (size_t i = 0; i < bottom_panel_items.size(); i++) {
		if (bottom_panel_items[i].control == p_control) {
			_bottom_panel_switch(true, int(i));
			return;
		}
	}
}

void EditorNode::hide_bottom_panel() {
	for (size_t i = 0; i < bottom_panel_items.size(); i++) {
		// At most one control is visible, so hiding the first visible one hides the panel.
		if (bottom_panel_items[i].control->is_visible()) {
			_bottom_panel_switch(false, int(i));
			return;
		}
	}
}

void EditorNode::_bottom_panel_switch(bool p_enable, int p_index) {
	// An out-of-range index logs an error and changes nothing.
	ERR_FAIL_INDEX(p_index, int(bottom_panel_items.size()));
	if (p_enable) {
		// Showing one item hides all the others. For example, enabling index 1 of Output, Debugger
		// hides Output and unpresses its button.
		for (size_t i = 0; i < bottom_panel_items.size(); i++) {
			bool current = int(i) == p_index;
			// set_pressed_no_signal keeps the toggled signal from re-entering
			// _on_bottom_panel_button_toggled.
			bottom_panel_items[i].button->set_pressed_no_signal(current);
			bottom_panel_items[i].control->set_visible(current);
		}
	} else {
		// Disabling touches only the given item. The others are already hidden, because enabling
		// shows only one.
		bottom_panel_items[p_index].button->set_pressed_no_signal(false);
		bottom_panel_items[p_index].control->set_visible(false);
	}
}

void EditorNode::_on_bottom_panel_button_toggled(bool p_pressed, Control *p_control) {
	for (size_t i = 0; i < bottom_panel_items.size(); i++) {
		if (bottom_panel_items[i].control == p_control) {
			// A pressed button shows its control, and an unpressed one hides it.
			_bottom_panel_switch(p_pressed, int(i));
			return;
		}
	}
}

void EditorNode::add_extension_editor_plugin(const StringName &p_class) {
	// Unknown classes, classes not derived from EditorPlugin and classes already added are each
	// rejected with an error, and no instance is created.
	ERR_FAIL_COND_MSG(!ClassRegistry::exists(p_class), String("No such editor plugin registered: ") + String(p_class));
	ERR_FAIL_COND_MSG(!ClassRegistry::is_parent_class(p_class, "EditorPlugin"), String("Class is not an editor plugin: ") + String(p_class));
	for (const StringName &name : plugin_classes) {
		ERR_FAIL_COND_MSG(name == p_class, String("Editor plugin already added for class: ") + String(p_class));
	}
	// Created through the class database, so the library's constructor runs.
	EditorPlugin *plugin = Object::cast_to<EditorPlugin>(ClassRegistry::instantiate(p_class));
	// A failed instantiation returns here before anything is recorded or attached.
	ERR_FAIL_NULL_MSG(plugin, String("Cannot create the editor plugin ") + String(p_class));
	// The two vectors are pushed together, so index i names the same plugin in both.
	editor_plugins.push_back(plugin);
	plugin_classes.push_back(p_class);
	// As a child it is freed with the editor, which is why the destructor only clears the vectors.
	add_child(plugin);
}

void EditorNode::remove_extension_editor_plugin(const StringName &p_class) {
	// When the editor is going away, its plugins go with it.
	if (exiting) {
		return;
	}
	// plugin_classes and editor_plugins share indices, so both are erased at i.
	for (size_t i = 0; i < plugin_classes.size(); i++) {
		if (plugin_classes[i] != p_class) {
			continue;
		}
		EditorPlugin *plugin = editor_plugins[i];
		editor_plugins.erase(editor_plugins.begin() + i);
		plugin_classes.erase(plugin_classes.begin() + i);
		// Detached before deletion, so the editor keeps no child pointer to a freed node.
		remove_child(plugin);
		memdelete(plugin);
		return;
	}
	// Reached only when no plugin of that class was added.
	ERR_PRINT(String("No editor plugin added for class: ") + String(p_class));
}

} // namespace godot::internal

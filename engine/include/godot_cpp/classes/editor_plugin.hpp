/*
 * Declares the node a plugin derives from to extend the editor. It offers calls that place
 * controls into named containers, dock slots and the bottom panel and take them out again, plus
 * autoload registration. A set of underscore hooks covers naming, handling and editing objects,
 * saving state, and window layout. The hooks are bound through register_virtuals, which chains to
 * Node's. The three enums give container, dock and input-result codes and are cast for Variant
 * after the class.
 */
#ifndef GODOT_EDITOR_PLUGIN_HPP
#define GODOT_EDITOR_PLUGIN_HPP

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

// Only declared: they appear here as pointers and as Ref<ConfigFile> parameters, which need no
// full definition.
class Button;
class ConfigFile;
class Control;
class EditorInterface;
class Object;

class EditorPlugin : public Node {
	GDEXTENSION_CLASS(EditorPlugin, Node)

public:
	// Twelve values, 0 to 11, taken by both add_control_to_container and
	// remove_control_from_container.
	enum CustomControlContainer {
		CONTAINER_TOOLBAR = 0,
		CONTAINER_SPATIAL_EDITOR_MENU = 1,
		CONTAINER_SPATIAL_EDITOR_SIDE_LEFT = 2,
		CONTAINER_SPATIAL_EDITOR_SIDE_RIGHT = 3,
		CONTAINER_SPATIAL_EDITOR_BOTTOM = 4,
		CONTAINER_CANVAS_EDITOR_MENU = 5,
		CONTAINER_CANVAS_EDITOR_SIDE_LEFT = 6,
		CONTAINER_CANVAS_EDITOR_SIDE_RIGHT = 7,
		CONTAINER_CANVAS_EDITOR_BOTTOM = 8,
		CONTAINER_INSPECTOR_BOTTOM = 9,
		CONTAINER_PROJECT_SETTING_TAB_LEFT = 10,
		CONTAINER_PROJECT_SETTING_TAB_RIGHT = 11,
	};

	// Slots 0 to 7 are the docks. DOCK_SLOT_MAX, 8, is their count, not a slot to pass to
	// add_control_to_dock.
	enum DockSlot {
		DOCK_SLOT_LEFT_UL = 0,
		DOCK_SLOT_LEFT_BL = 1,
		DOCK_SLOT_LEFT_UR = 2,
		DOCK_SLOT_LEFT_BR = 3,
		DOCK_SLOT_RIGHT_UL = 4,
		DOCK_SLOT_RIGHT_BL = 5,
		DOCK_SLOT_RIGHT_UR = 6,
		DOCK_SLOT_RIGHT_BR = 7,
		DOCK_SLOT_MAX = 8,
	};

	// Three result codes, 0 to 2; no method declared in this class returns them.
	enum AfterGUIInput {
		AFTER_GUI_INPUT_PASS = 0,
		AFTER_GUI_INPUT_STOP = 1,
		AFTER_GUI_INPUT_CUSTOM = 2,
	};

	EditorPlugin();
	~EditorPlugin();

	void add_control_to_container(EditorPlugin::CustomControlContainer container, Control *control);
	// Returns a Button pointer, unlike the container and dock variants, which return nothing.
	Button *add_control_to_bottom_panel(Control *control, const String &title);
	void add_control_to_dock(EditorPlugin::DockSlot slot, Control *control);
	// Removal from docks takes only the control, with no slot, while container removal needs the
	// container value again.
	void remove_control_from_docks(Control *control);
	void remove_control_from_bottom_panel(Control *control);
	void remove_control_from_container(EditorPlugin::CustomControlContainer container, Control *control);
	void make_bottom_panel_item_visible(Control *item);
	void hide_bottom_panel();
	void add_autoload_singleton(const String &name, const String &path);
	void remove_autoload_singleton(const String &name);
	int32_t update_overlays() const;
	void queue_save_layout();
	String get_plugin_version() const;
	EditorInterface *get_editor_interface();

	virtual String _get_plugin_name() const;
	virtual bool _has_main_screen() const;
	virtual void _make_visible(bool visible);
	virtual void _edit(Object *object);
	virtual bool _handles(Object *object) const;
	// _get_state and _set_state exchange a Dictionary. Both window-layout hooks receive a
	// ConfigFile reference and return void, so the getter can only hand back layout by writing
	// into that object.
	virtual Dictionary _get_state() const;
	virtual void _set_state(const Dictionary &state);
	virtual void _clear();
	virtual String _get_unsaved_status(const String &for_scene) const;
	virtual void _save_external_data();
	virtual void _apply_changes();
	virtual PackedStringArray _get_breakpoints() const;
	virtual void _set_window_layout(const Ref<ConfigFile> &configuration);
	virtual void _get_window_layout(const Ref<ConfigFile> &configuration);
	virtual bool _build();
	virtual void _enable_plugin();
	virtual void _disable_plugin();

	// Chains to Node first, then binds the seventeen plugin hooks.
	template <class T, class B>
	static void register_virtuals() {
		Node::register_virtuals<T, B>();
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_get_plugin_name)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_has_main_screen)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_make_visible)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_edit)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_handles)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_get_state)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_set_state)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_clear)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_get_unsaved_status)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_save_external_data)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_apply_changes)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_get_breakpoints)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_set_window_layout)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_get_window_layout)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_build)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_enable_plugin)
		GODOT_BIND_VIRTUAL_IF_OVERRIDDEN(_disable_plugin)
	}

protected:
	static void _bind_methods() {}
};

} // namespace godot

// Cast after the class so these enum types can be bound-method arguments and Variant values.
VARIANT_ENUM_CAST(EditorPlugin::CustomControlContainer);
VARIANT_ENUM_CAST(EditorPlugin::DockSlot);
VARIANT_ENUM_CAST(EditorPlugin::AfterGUIInput);

#endif // GODOT_EDITOR_PLUGIN_HPP

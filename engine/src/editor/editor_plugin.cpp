/*
 * Connects editor plugins to the editor. Bottom-panel calls are passed to the internal EditorNode
 * singleton, and they fail with an error when no editor exists. A control added to any other
 * container or dock becomes an internal child of the editor's base control. Removing it detaches
 * it from whatever parent it has. The remaining hooks and virtuals are empty defaults that return
 * empty strings, arrays or dictionaries, false, 0, or true for _build.
 */
#include <godot_cpp/classes/editor_plugin.hpp>

#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/config_file.hpp>
#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "editor/editor_node.h"

namespace godot {

EditorPlugin::EditorPlugin() {}
EditorPlugin::~EditorPlugin() {}

Button *EditorPlugin::add_control_to_bottom_panel(Control *control, const String &title) {
	// A null control fails before the editor is looked up, so null is returned instead of a
	// button.
	ERR_FAIL_NULL_V(control, nullptr);
	internal::EditorNode *editor = internal::EditorNode::get_singleton();
	// Without an EditorNode singleton, nothing is added and null is returned. Otherwise the button
	// comes from the editor's add_bottom_panel_item.
	ERR_FAIL_NULL_V_MSG(editor, nullptr, "The bottom panel exists only in the editor.");
	return editor->add_bottom_panel_item(title, control);
}

void EditorPlugin::remove_control_from_bottom_panel(Control *control) {
	ERR_FAIL_NULL(control);
	internal::EditorNode *editor = internal::EditorNode::get_singleton();
	ERR_FAIL_NULL(editor);
	editor->remove_bottom_panel_item(control);
}

void EditorPlugin::make_bottom_panel_item_visible(Control *item) {
	internal::EditorNode *editor = internal::EditorNode::get_singleton();
	ERR_FAIL_NULL(editor);
	editor->make_bottom_panel_item_visible(item);
}

void EditorPlugin::hide_bottom_panel() {
	internal::EditorNode *editor = internal::EditorNode::get_singleton();
	ERR_FAIL_NULL(editor);
	editor->hide_bottom_panel();
}

// The editor's other containers and docks are not part of the stand-in's editor yet: a control put
// there is kept as an internal child of the base control, so that it lives in the editor's tree.
void EditorPlugin::add_control_to_container(EditorPlugin::CustomControlContainer container, Control *control) {
	ERR_FAIL_NULL(control);
	internal::EditorNode *editor = internal::EditorNode::get_singleton();
	ERR_FAIL_NULL(editor);
	// The container argument is ignored, so every container places the control in the same spot.
	// INTERNAL_MODE_BACK keeps it among the base control's internal children, after the regular
	// ones.
	editor->get_base_control()->add_child(control, false, Node::INTERNAL_MODE_BACK);
}

void EditorPlugin::remove_control_from_container(EditorPlugin::CustomControlContainer container, Control *control) {
	ERR_FAIL_NULL(control);
	// Any current parent is detached, whether or not add_control_to_container set it. The control
	// itself is not freed, and a control without a parent is left alone.
	if (control->get_parent() != nullptr) {
		control->get_parent()->remove_child(control);
	}
}

void EditorPlugin::add_control_to_dock(EditorPlugin::DockSlot slot, Control *control) {
	// The dock slot is ignored. A dock control takes the container path and ends up as an internal
	// child of the base control.
	add_control_to_container(CONTAINER_TOOLBAR, control);
}

void EditorPlugin::remove_control_from_docks(Control *control) {
	// The container argument is ignored, so this detaches the control from any parent.
	remove_control_from_container(CONTAINER_TOOLBAR, control);
}

void EditorPlugin::add_autoload_singleton(const String &name, const String &path) {
}

void EditorPlugin::remove_autoload_singleton(const String &name) {
}

int32_t EditorPlugin::update_overlays() const {
	return 0;
}

void EditorPlugin::queue_save_layout() {
}

String EditorPlugin::get_plugin_version() const {
	return String();
}

EditorInterface *EditorPlugin::get_editor_interface() {
	// Returns the global EditorInterface singleton, which does not depend on this plugin instance.
	return EditorInterface::get_singleton();
}

String EditorPlugin::_get_plugin_name() const {
	return String();
}

bool EditorPlugin::_has_main_screen() const {
	return false;
}

void EditorPlugin::_make_visible(bool visible) {
}

void EditorPlugin::_edit(Object *object) {
}

bool EditorPlugin::_handles(Object *object) const {
	return false;
}

Dictionary EditorPlugin::_get_state() const {
	return Dictionary();
}

void EditorPlugin::_set_state(const Dictionary &state) {
}

void EditorPlugin::_clear() {
}

String EditorPlugin::_get_unsaved_status(const String &for_scene) const {
	return String();
}

void EditorPlugin::_save_external_data() {
}

void EditorPlugin::_apply_changes() {
}

PackedStringArray EditorPlugin::_get_breakpoints() const {
	return PackedStringArray();
}

void EditorPlugin::_set_window_layout(const Ref<ConfigFile> &configuration) {
}

void EditorPlugin::_get_window_layout(const Ref<ConfigFile> &configuration) {
}

bool EditorPlugin::_build() {
	return true;
}

void EditorPlugin::_enable_plugin() {
}

void EditorPlugin::_disable_plugin() {
}

} // namespace godot

/*
 * Builds the error results that several tools share, each a fixed message with the caller's class
 * name, path or error text put in by vformat. Every function returns a fresh result from
 * make_error_result, so its kind is text. None of these messages begins with "error", so
 * get_reply_text adds the "Error: " prefix to each of them.
 */
#include "tool_support/quorl_tool_errors.h"

namespace godot {

Ref<QUORLToolCallResult> make_no_open_scene_error() {
	// The message names open_scene and create_scene, so the caller knows which tool to run before
	// trying again.
	return make_error_result("No scene is open in the editor. Open a scene with open_scene or create one with create_scene, then try again.");
}

Ref<QUORLToolCallResult> make_unknown_node_type_error(const String &p_class_name) {
	// This is kept apart from the not-instantiable message below, which covers a class that exists
	// but is abstract or not a Node.
	return make_error_result(vformat("Unknown node type (class names are case-sensitive, e.g. Node2D, Sprite2D, Label, Control): %s", p_class_name));
}

Ref<QUORLToolCallResult> make_node_type_not_instantiable_error(const String &p_class_name) {
	return make_error_result(vformat("This class cannot be created as a node (it is abstract, or not a kind of Node): %s", p_class_name));
}

Ref<QUORLToolCallResult> make_unknown_resource_type_error(const String &p_class_name) {
	return make_error_result(vformat("Unknown resource type (class names are case-sensitive, e.g. StandardMaterial3D, RectangleShape2D, BoxMesh): %s", p_class_name));
}

Ref<QUORLToolCallResult> make_resource_type_not_instantiable_error(const String &p_class_name) {
	return make_error_result(vformat("This class cannot be created as a resource (it is abstract, or not a kind of Resource): %s", p_class_name));
}

Ref<QUORLToolCallResult> make_file_not_found_error(const String &p_path) {
	return make_error_result(vformat("File not found: %s", p_path));
}

Ref<QUORLToolCallResult> make_file_exists_error(const String &p_path) {
	// As in the other path messages, the path goes last, after the advice.
	return make_error_result(vformat("A file already exists at this path; choose another path or delete the file first: %s", p_path));
}

Ref<QUORLToolCallResult> make_file_write_error(const String &p_path) {
	return make_error_result(vformat("Could not open the file for writing: %s", p_path));
}

Ref<QUORLToolCallResult> make_file_read_error(const String &p_path) {
	return make_error_result(vformat("Could not open the file for reading: %s", p_path));
}

Ref<QUORLToolCallResult> make_scene_pack_error(const String &p_error_text) {
	return make_error_result(vformat("Could not pack the scene: %s", p_error_text));
}

Ref<QUORLToolCallResult> make_scene_save_error(const String &p_path, const String &p_error_text) {
	// p_error_text is inserted as it is given, after the path, so the caller supplies its wording.
	return make_error_result(vformat("Could not save the scene to %s: %s", p_path, p_error_text));
}

Ref<QUORLToolCallResult> make_not_packed_scene_error(const String &p_path) {
	return make_error_result(vformat("This file is not a scene (PackedScene): %s", p_path));
}

Ref<QUORLToolCallResult> make_missing_node_error(const String &p_node_path) {
	// Two wordings of the same failure: find_node picks this one for NO_NODE_AT_PATH and the next
	// one for NODE_NOT_FOUND.
	return make_error_result(vformat("There is no node at this path in the edited scene (get_scene_tree shows the node paths): %s", p_node_path));
}

Ref<QUORLToolCallResult> make_node_not_found_error(const String &p_node_path) {
	return make_error_result(vformat("Node not found in the edited scene (get_scene_tree shows the node paths): %s", p_node_path));
}

Ref<QUORLToolCallResult> make_property_not_found_error(const String &p_property, const String &p_node_path) {
	// The colon is escaped inside the format text; p_property is the whole property path, which is
	// what find_property passes.
	return make_error_result(vformat("Property '%s' does not exist (property names are case-sensitive, e.g. position, modulate, text; "
									 "the names of a nested property are joined with \":\", e.g. shape:size) on the node %s",
			p_property, p_node_path));
}

Ref<QUORLToolCallResult> make_not_script_error(const String &p_path) {
	return make_error_result(vformat("Could not load a script from this path: %s", p_path));
}

Ref<QUORLToolCallResult> make_resource_load_error(const String &p_path) {
	return make_error_result(vformat("Could not load the resource: %s", p_path));
}

Ref<QUORLToolCallResult> make_scene_not_saved_error(const String &p_error_text) {
	// Tells the caller that the editor's live scene and the file on disk now differ, and that
	// saving from the editor keeps the change.
	return make_error_result(vformat("The change was made in the editor's live scene, but the scene file could not be saved (%s): the "
									 "live scene holds the change and the file on disk does not. Save the scene from the editor to keep "
									 "the change.",
			p_error_text));
}

Ref<QUORLToolCallResult> make_child_name_taken_error() {
	// This takes no name: find_parent_for gives it when the parent already owns a child of the
	// requested name, and the message points back to the node_name parameter.
	return make_error_result("The parent already has a child with this name; choose another node_name.");
}

Ref<QUORLToolCallResult> make_not_control_error(const String &p_class_name) {
	// The message speaks only of anchors, while find_saved_control gives it for any node that does
	// not cast to Control.
	return make_error_result(vformat("Anchors belong to Control nodes (user interface nodes); this node is not one. Its class: %s", p_class_name));
}

Ref<QUORLToolCallResult> make_instanced_node_error(const String &p_node_path) {
	// refuse_unsaved and refuse_unowned both answer with this message, so a node the scene does
	// not own and a node the file does not hold read the same way.
	return make_error_result(vformat("This node lies inside an instanced scene, whose nodes the edited scene's file does not hold: a change "
									 "made here would be lost when the scene is saved, so nothing was changed. Change the instanced scene "
									 "itself (open it with open_scene), or give a node of the edited scene: %s",
			p_node_path));
}

} // namespace godot

#ifndef QUORL_TOOL_HELPERS_H
#define QUORL_TOOL_HELPERS_H

#include "quorl_tool_call_result.h"
#include "quorl_tool_parameter.h"

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

class Node;
class Object;

// Fixed texts shared by the tools and the helpers below.
constexpr const char *RESOURCE_MARKER = "load:";
constexpr const char *PROJECT_PATH_PREFIX = "res://";
constexpr const char *USER_PATH_PREFIX = "user://";
constexpr const char *UID_PREFIX = "uid://";
// What make_invalid_path_error calls a path that does not come from a parameter of its own name.
constexpr const char *COMMON_PATH_LABEL = "path";
// Joins the names of a nested property path ("shape:size"); property names themselves may hold "/".
constexpr const char *PROPERTY_PATH_SEPARATOR = ":";
// The engine's rule for node names (String::validate_node_name replaces these characters with "_").
constexpr const char *NODE_NAME_RULE = "a node name may not be empty or hold any of the characters . : @ / \" %";
// How deep brackets may nest in a value text; the engine's parser recurses once per level without a limit.
constexpr int MAX_VALUE_TEXT_DEPTH = 64;

// Helpers shared by the tools.
Ref<QUORLToolParameter> make_parameter(const String &p_name);
String ensure_parent_directory(const String &p_path);
void refresh_filesystem();
// Whether a tab of the editor holds the scene of this (simplified) path; its next save writes the file.
bool is_scene_open_in_editor(const String &p_path);
// The node of the edited scene that a path names: the root's name, a path from the root (with or without the root's
// name in front), or a bare node name that exactly one node of the scene has. Nothing is a pattern.
Node *find_node_by_path(Node *p_root, const String &p_path);
// The error for a path that find_node_by_path did not resolve: the nodes that share a bare name, or p_not_found.
Ref<QUORLToolCallResult> explain_missing_node(Node *p_root, const String &p_path, const Ref<QUORLToolCallResult> &p_not_found);
Variant resolve_property_path(Object *p_object, const Variant &p_path);
Ref<QUORLToolCallResult> validate_value_text(const String &p_text);
Variant parse_value_text(const String &p_text);
bool is_invalid_project_path(const String &p_path);
// Checks a project path that a call gives and reads it as the editor reads it (String::simplify_path: "\\" taken as
// "/", "." and ".." resolved, repeated "/" joined), so that every spelling of a file names it the same way: the
// error for a path that is not a project path or leads out of the project, otherwise a pass with r_path set to the
// simplified path.
Ref<QUORLToolCallResult> check_project_path(const String &p_path, const String &p_label, String &r_path);
// A node name that a call gives: the error that states NODE_NAME_RULE for a name that breaks it, otherwise a pass.
Ref<QUORLToolCallResult> check_node_name(const String &p_name, const String &p_label);
Ref<QUORLToolCallResult> validate_node_type(const String &p_class_name);
Ref<QUORLToolCallResult> validate_resource_type(const String &p_class_name);
bool is_invalid_uid_text(const String &p_text);
// Whether the node has a child with an owner whose name is exactly the given one (not a pattern).
bool has_owned_child_named(Node *p_parent, const String &p_name);
// Whether a property may not be set through the tools: it changes an object's owner, the file path of a scene or
// resource, or the structure of a scene.
bool is_protected_property(const String &p_name);
Ref<QUORLToolCallResult> make_protected_property_error(const String &p_name);
// Checks a value against the type that the object's property list declares for the property, converting only
// where the editor's inspector would (an integer for a float, a whole float for an integer, text for a name or
// node path); on success r_value holds the value to set.
Ref<QUORLToolCallResult> check_property_value(Object *p_object, const String &p_property, const Variant &p_value, Variant &r_value);
// Whether the object's property list has a property (not a category or group) of that exact name.
bool has_listed_property(Object *p_object, const String &p_name);
// Saves the edited scene and reads its file back: an empty success result, or the error that the file does not
// hold the live scene (the file then keeps what it held before). A changed resource saved in a file of its own is
// read back too.
Ref<QUORLToolCallResult> save_edited_scene(const Ref<Resource> &p_changed_resource = Ref<Resource>());
// Whether the edited scene's file holds the node: the root, or a node whose owner, and whose ancestors' owners,
// are the root or an instance with editable children. Changes to other nodes (inside instanced scenes) are not saved.
bool is_saved_with_scene(Node *p_root, Node *p_node);

// Error results; the same failure gives the same message in every tool.
Ref<QUORLToolCallResult> make_no_open_scene_error();
Ref<QUORLToolCallResult> make_invalid_path_error(const String &p_path, const String &p_label);
Ref<QUORLToolCallResult> make_invalid_uid_error(const String &p_text);
Ref<QUORLToolCallResult> make_unknown_node_type_error(const String &p_class_name);
Ref<QUORLToolCallResult> make_node_type_not_instantiable_error(const String &p_class_name);
Ref<QUORLToolCallResult> make_unknown_resource_type_error(const String &p_class_name);
Ref<QUORLToolCallResult> make_resource_type_not_instantiable_error(const String &p_class_name);
Ref<QUORLToolCallResult> make_file_not_found_error(const String &p_path);
Ref<QUORLToolCallResult> make_file_exists_error(const String &p_path);
Ref<QUORLToolCallResult> make_file_write_error(const String &p_path);
Ref<QUORLToolCallResult> make_file_read_error(const String &p_path);
Ref<QUORLToolCallResult> make_scene_pack_error(const String &p_error_text);
Ref<QUORLToolCallResult> make_scene_save_error(const String &p_path, const String &p_error_text);
Ref<QUORLToolCallResult> make_not_packed_scene_error(const String &p_path);
Ref<QUORLToolCallResult> make_missing_node_error(const String &p_node_path);
Ref<QUORLToolCallResult> make_node_not_found_error(const String &p_node_path);
Ref<QUORLToolCallResult> make_property_not_found_error(const String &p_property, const String &p_node_path);
Ref<QUORLToolCallResult> make_not_script_error(const String &p_path);
Ref<QUORLToolCallResult> make_resource_load_error(const String &p_path);
Ref<QUORLToolCallResult> make_scene_not_saved_error(const String &p_error_text);
// Checks a value text before anything parses it: an error result when it would construct an object or load a
// resource by path (Object(...), Resource(...), SubResource(...), ExtResource(...), with any spacing; the same words
// inside string literals pass) or nests deeper than MAX_VALUE_TEXT_DEPTH. Texts with the resource marker pass.
Ref<QUORLToolCallResult> check_value_text_form(const String &p_text);
// A parent already has an owned child of the requested name (node creation and scene instancing).
Ref<QUORLToolCallResult> make_child_name_taken_error();
// The node that the anchor tools work on is no Control.
Ref<QUORLToolCallResult> make_not_control_error(const String &p_class_name);
// A node that is_saved_with_scene refuses, or a node to delete or move that the edited scene does not own.
Ref<QUORLToolCallResult> make_instanced_node_error(const String &p_node_path);

} // namespace godot

#endif // QUORL_TOOL_HELPERS_H

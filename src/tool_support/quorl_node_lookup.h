#ifndef QUORL_NODE_LOOKUP_H
#define QUORL_NODE_LOOKUP_H

#include "tool_support/quorl_tool_call_result.h"

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class Node;

// The engine's rule for node names (String::validate_node_name replaces these characters with "_").
constexpr const char *NODE_NAME_RULE = "a node name may not be empty or hold any of the characters . : @ / \" %";

// The nodes of the edited scene that calls name, and the names and types of nodes that calls give.

// The node of the edited scene that a path names: the root's name, a path from the root (with or without the root's
// name in front), or a bare node name that exactly one node of the scene has. Nothing is a pattern.
Node *find_node_by_path(Node *p_root, const String &p_path);
// The error for a path that find_node_by_path did not resolve: the nodes that share a bare name, or p_not_found.
Ref<QUORLToolCallResult> explain_missing_node(Node *p_root, const String &p_path, const Ref<QUORLToolCallResult> &p_not_found);
// A node name that a call gives: the error that states NODE_NAME_RULE for a name that breaks it, otherwise null.
Ref<QUORLToolCallResult> check_node_name(const String &p_name, const String &p_label);
// A node class that a call gives: the error for an unknown class, one that cannot be created, or one that only the
// editor creates (see refuse_editor_only_class); otherwise null.
Ref<QUORLToolCallResult> check_node_type(const String &p_class_name);
// Whether the node has a child with an owner whose name is exactly the given one (not a pattern).
bool has_owned_child_named(Node *p_parent, const String &p_name);
// Whether the edited scene's file holds the node: the root, or a node whose owner, and whose ancestors' owners,
// are the root or an instance with editable children. Changes to other nodes (inside instanced scenes) are not saved.
bool is_saved_with_scene(Node *p_root, Node *p_node);

} // namespace godot

#endif // QUORL_NODE_LOOKUP_H

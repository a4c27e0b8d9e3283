#include "tool_support/quorl_node_lookup.h"

#include "tool_support/quorl_editor_only_classes.h"
#include "tool_support/quorl_tool_errors.h"

#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/variant/node_path.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <vector>

namespace godot {

namespace {

// The scene's own nodes below the root (those with an owner) whose name is exactly the given one, in tree order.
void collect_nodes_named(Node *p_node, const StringName &p_name, std::vector<Node *> &r_nodes) {
	for (int32_t i = 0; i < p_node->get_child_count(); i++) {
		Node *child = p_node->get_child(i);
		if (child->get_owner() != nullptr && child->get_name() == p_name) {
			r_nodes.push_back(child);
		}
		collect_nodes_named(child, p_name, r_nodes);
	}
}

// A path text without "/" (after one leading "/"), other than the root's name, "." and "..": a node name to look for.
bool is_bare_node_name(Node *p_root, const String &p_path) {
	const String path = p_path.begins_with("/") ? p_path.substr(1) : p_path;
	return !path.is_empty() && !path.contains("/") && !path.begins_with(".") && path != String(p_root->get_name());
}

} // namespace

Node *find_node_by_path(Node *p_root, const String &p_path) {
	if (p_root == nullptr) {
		return nullptr;
	}
	if (is_bare_node_name(p_root, p_path)) {
		// A bare name names a node only when exactly one node of the scene has it; names are not patterns.
		std::vector<Node *> nodes;
		collect_nodes_named(p_root, StringName(p_path.trim_prefix("/")), nodes);
		return nodes.size() == 1 ? nodes[0] : nullptr;
	}
	String path = p_path;
	if (path.begins_with("/")) {
		path = path.substr(1);
	}
	const String root_name = p_root->get_name();
	if (root_name == path) {
		return p_root;
	}
	if (path.begins_with(root_name + String("/"))) {
		path = path.substr(root_name.length() + 1);
	}
	if (path.is_empty() || !p_root->has_node(NodePath(path))) {
		return nullptr;
	}
	Node *node = p_root->get_node<Node>(NodePath(path));
	// Only the edited scene's own nodes: a path may not reach the editor around it (e.g. through "..").
	if (node != nullptr && node != p_root && !p_root->is_ancestor_of(node)) {
		return nullptr;
	}
	return node;
}

Ref<QUORLToolCallResult> explain_missing_node(Node *p_root, const String &p_path, const Ref<QUORLToolCallResult> &p_not_found) {
	if (p_root == nullptr || !is_bare_node_name(p_root, p_path)) {
		return p_not_found;
	}
	std::vector<Node *> nodes;
	collect_nodes_named(p_root, StringName(p_path.trim_prefix("/")), nodes);
	if (nodes.size() < 2) {
		return p_not_found;
	}
	PackedStringArray paths;
	for (Node *node : nodes) {
		paths.push_back(String(p_root->get_name()).path_join(String(p_root->get_path_to(node))));
	}
	return make_error_result(vformat("Several nodes of the edited scene are named %s; give the path of the one you mean: %s", p_path, String(", ").join(paths)));
}

Ref<QUORLToolCallResult> check_node_name(const String &p_name, const String &p_label) {
	if (p_name.is_empty() || p_name.validate_node_name() != p_name) {
		return make_error_result(vformat("The node name '%s' cannot be used: %s (the engine would change such a name). Received %s=%s",
				p_name, NODE_NAME_RULE, p_label, p_name));
	}
	return Ref<QUORLToolCallResult>();
}

Ref<QUORLToolCallResult> check_node_type(const String &p_class_name) {
	ClassDBSingleton *class_db = ClassDBSingleton::get_singleton();
	if (!class_db->class_exists(p_class_name)) {
		return make_unknown_node_type_error(p_class_name);
	}
	if (!class_db->can_instantiate(p_class_name)) {
		return make_node_type_not_instantiable_error(p_class_name);
	}
	return refuse_editor_only_class(p_class_name);
}

bool has_owned_child_named(Node *p_parent, const String &p_name) {
	const StringName name = p_name;
	for (int32_t i = 0; i < p_parent->get_child_count(); i++) {
		Node *child = p_parent->get_child(i);
		if (child->get_owner() != nullptr && child->get_name() == name) {
			return true;
		}
	}
	return false;
}

bool is_saved_with_scene(Node *p_root, Node *p_node) {
	if (p_root == nullptr || p_node == nullptr) {
		return false;
	}
	// The scene is packed from its root down; a node owned by neither the root nor an editable instance is left
	// out with everything below it.
	for (Node *node = p_node; node != p_root; node = node->get_parent()) {
		if (node == nullptr) {
			return false;
		}
		Node *owner = node->get_owner();
		if (owner != p_root && (owner == nullptr || !p_root->is_editable_instance(owner))) {
			return false;
		}
	}
	return true;
}

} // namespace godot

/*
 * Keeps the editor's selection as a list of instance ids in the order nodes were added. add_node,
 * remove_node and clear emit selection_changed only when that list actually changes. Because ids
 * are stored rather than pointers, get_selected_nodes resolves each one through ObjectDB and skips
 * nodes that no longer exist.
 */
#include <godot_cpp/classes/editor_selection.hpp>

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/core/object.hpp>

#include <algorithm>

namespace godot {

EditorSelection::EditorSelection() {}
EditorSelection::~EditorSelection() {}

void EditorSelection::clear() {
	// Clearing an empty selection emits nothing.
	if (_selected.empty()) {
		return;
	}
	_selected.clear();
	emit_signal("selection_changed");
}

void EditorSelection::add_node(Node *node) {
	ERR_FAIL_NULL(node);
	uint64_t id = node->get_instance_id();
	// Adding a node that is already selected is a no-op with no signal, so each id appears at most
	// once and keeps the position of its first add.
	if (std::find(_selected.begin(), _selected.end(), id) != _selected.end()) {
		return;
	}
	_selected.push_back(id);
	emit_signal("selection_changed");
}

void EditorSelection::remove_node(Node *node) {
	ERR_FAIL_NULL(node);
	auto it = std::find(_selected.begin(), _selected.end(), node->get_instance_id());
	// Removing a node that is not selected is likewise silent.
	if (it == _selected.end()) {
		return;
	}
	_selected.erase(it);
	emit_signal("selection_changed");
}

// Nodes freed since they were selected are left out.
TypedArray<Node> EditorSelection::get_selected_nodes() {
	TypedArray<Node> nodes;
	for (uint64_t id : _selected) {
		Node *node = Object::cast_to<Node>(ObjectDB::get_instance(id));
		if (node != nullptr) {
			nodes.push_back(node);
		}
	}
	return nodes;
}

TypedArray<Node> EditorSelection::get_transformable_selected_nodes() {
	// Returns the same list as get_selected_nodes, with no further filter applied.
	return get_selected_nodes();
}

} // namespace godot

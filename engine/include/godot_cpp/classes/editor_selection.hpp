/*
 * Declares the editor's selection set, stored as 64-bit values instead of Node pointers. add_node
 * and remove_node take a Node, and the two getters hand back TypedArray<Node>, so each entry is
 * converted between the two forms in both directions.
 */
#ifndef GODOT_EDITOR_SELECTION_HPP
#define GODOT_EDITOR_SELECTION_HPP

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/typed_array.hpp>

#include <vector>

namespace godot {

class Node;

// The nodes selected in the editor's scene dock.
class EditorSelection : public Object {
	GDEXTENSION_CLASS(EditorSelection, Object)

	std::vector<uint64_t> _selected;

public:
	EditorSelection();
	~EditorSelection();

	void clear();
	void add_node(Node *node);
	void remove_node(Node *node);
	TypedArray<Node> get_selected_nodes();
	TypedArray<Node> get_transformable_selected_nodes();

protected:
	static void _bind_methods() {}
};

} // namespace godot

#endif // GODOT_EDITOR_SELECTION_HPP

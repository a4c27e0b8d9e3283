#ifndef QUORL_SCENE_EDIT_H
#define QUORL_SCENE_EDIT_H

#include "tool_support/quorl_tool_call_result.h"

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class Node;
class Object;

// The frame of a change to the scene open in the editor: the scene and the node that a call names, whether the
// scene's file holds that node, and the save that ends the change. Each editing tool adds only its own checks and
// its change between finding the node and saving.
class QUORLSceneEdit {
public:
	// How a path that names no node is answered: as a node that was not found, or as a path with no node at it.
	enum MissingNodeWording {
		NODE_NOT_FOUND,
		NO_NODE_AT_PATH,
	};

private:
	Node *root = nullptr;
	Node *node = nullptr;
	String node_path;
	Object *property_owner = nullptr;
	String property;
	Ref<QUORLToolCallResult> error;

public:
	// The edited scene and its node at p_node_path (see find_node_by_path); has_error() when no scene is open or no
	// node has that path, with the error to answer.
	static QUORLSceneEdit find_node(const String &p_node_path, MissingNodeWording p_wording = NODE_NOT_FOUND);

	// find_node for the parent of a new child named p_child_name (a path that names no node is answered as a path
	// with no node at it); has_error() too when the parent already has a child of that name in the scene.
	static QUORLSceneEdit find_parent_for(const String &p_parent_path, const String &p_child_name);

	// find_node for a Control whose changes the scene's file holds: has_error() too when the node is no Control or
	// lies inside an instanced scene.
	static QUORLSceneEdit find_saved_control(const String &p_node_path);

	// find_node, then the object that holds the last property of a property path (for "shape:size", the node's
	// shape) and that property's name; has_error() too when a name of the path is protected or the path leads to no
	// object.
	static QUORLSceneEdit find_property(const String &p_node_path, const String &p_property_path);

	bool has_error() const { return error.is_valid(); }
	Ref<QUORLToolCallResult> get_error() const { return error; }
	Node *get_root() const { return root; }
	Node *get_node() const { return node; }
	Object *get_property_owner() const { return property_owner; }
	String get_property() const { return property; }
	bool is_root() const { return node != nullptr && node == root; }

	// Null when the scene's file holds p_node (see is_saved_with_scene); otherwise the error that a change there
	// would be lost, naming p_path.
	Ref<QUORLToolCallResult> refuse_unsaved(Node *p_node, const String &p_path) const;
	// The same for the node that was found, under the path that named it.
	Ref<QUORLToolCallResult> refuse_unsaved() const;
	// Null when the scene itself owns the node that was found and its file holds it, as a node to delete or move
	// must be; otherwise the error naming the node's path.
	Ref<QUORLToolCallResult> refuse_unowned() const;

	// Adds p_child, named p_name, as the last child of the node that was found and as a node of the scene (its root
	// owns it), so that the next save writes it.
	void add_to_scene(Node *p_child, const String &p_name) const;

	// Saves the scene and answers p_done_text, or the error that the file does not hold the change. A changed
	// resource that has a file of its own is written and read back too. The editor's save also writes the scripts
	// with edits not yet saved in the script editor; the answer then names them.
	Ref<QUORLToolCallResult> save(const String &p_done_text, const Ref<Resource> &p_changed_resource = Ref<Resource>()) const;
};

// A new node of an engine class, not yet in a tree; null when the class makes no node (any other object that it
// makes is freed).
Node *instantiate_node(const String &p_class_name);

} // namespace godot

#endif // QUORL_SCENE_EDIT_H

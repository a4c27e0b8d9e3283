/*
 * Renders the edited scene as text: a heading with the scene file and the root's line, then one
 * line per descendant, drawn with the connectors and indents from tree_connector and
 * tree_branch_indent. build_node_line adds the hidden, instanced-scene and script marks.
 * build_children_tree walks children depth-first, choosing each child's connector by whether it is
 * the last child of its parent and passing a longer indentation down to the next level.
 * probe_visibility reads only a node's own visible flag, so a node hidden by a parent is not
 * marked.
 */
#include "tools/quorl_tool_get_scene_tree.h"

#include "tool_support/quorl_text_tree.h"
#include "tool_support/quorl_tool_errors.h"

#include <godot_cpp/classes/canvas_item.hpp>
#include <godot_cpp/classes/canvas_layer.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/node3d.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Returns the node tree of the scene open in the editor: the scene's file, then one line per node "
							   "with its name and class, drawn as a tree. A line ends with [hidden] for a node whose own "
							   "visibility is off, [scene: path] for the root of an instanced scene (and for the root once "
							   "the scene is saved) and [script: path] for a node with a script. The other tools take node "
							   "paths relative to the root (e.g. \"Player/Sprite\"); the root's own name names the root.";

// The root's line has no connector or indentation; the children's lines follow the heading.
const char *HEADING_TEXT = "Scene file: %s\n%s\n";
// A node's name and class, then its marks: hidden, instanced scene, script.
const char *NODE_LINE = "%s (%s)%s%s%s";
const char *HIDDEN_MARK = " [hidden]";
const char *SCENE_MARK = " [scene: %s]";
const char *SCRIPT_MARK = " [script: %s]";
// The indentation, the branch and the node's line.
const char *CHILD_LINE = "%s%s%s\n";

// The path of the node's script when it is saved in a file, otherwise empty.
String script_path_of(Node *p_node) {
	// A node without a script holds a nil Variant.
	const Variant script = p_node->get_script();
	if (script.get_type() == Variant::NIL) {
		return String();
	}
	Object *script_object = script;
	// A script resource with an empty path also yields no mark.
	Resource *script_resource = Object::cast_to<Resource>(script_object);
	return script_resource != nullptr ? script_resource->get_path() : String();
}

} // namespace

String QUORLToolGetSceneTree::get_name() const {
	return TOOL_NAME;
}

String QUORLToolGetSceneTree::get_description() const {
	return TOOL_DESCRIPTION;
}

TypedArray<QUORLToolParameter> QUORLToolGetSceneTree::get_parameters() const {
	return TypedArray<QUORLToolParameter>();
}

Ref<QUORLToolCallResult> QUORLToolGetSceneTree::execute(const Dictionary &) {
	Node *root = EditorInterface::get_singleton()->get_edited_scene_root();
	if (root == nullptr) {
		return make_no_open_scene_error();
	}
	// The children start at an empty indentation, so the first level sits directly under the
	// root's line.
	const String text = vformat(HEADING_TEXT, root->get_scene_file_path(), build_node_line(root)) + build_children_tree(root, String());
	return make_success_result(text);
}

// None of Node3D, CanvasItem, CanvasLayer and Window derives from another, so at most one branch
// sets the probe. A plain Node has no flag and is never marked hidden.
QUORLVisibilityProbe probe_visibility(Node *p_node) {
	QUORLVisibilityProbe probe;
	if (Node3D *node_3d = Object::cast_to<Node3D>(p_node)) {
		probe.has_flag = true;
		probe.visible = node_3d->is_visible();
	}
	if (CanvasItem *canvas_item = Object::cast_to<CanvasItem>(p_node)) {
		probe.has_flag = true;
		probe.visible = canvas_item->is_visible();
	}
	if (CanvasLayer *canvas_layer = Object::cast_to<CanvasLayer>(p_node)) {
		probe.has_flag = true;
		probe.visible = canvas_layer->is_visible();
	}
	if (Window *window = Object::cast_to<Window>(p_node)) {
		probe.has_flag = true;
		probe.visible = window->is_visible();
	}
	return probe;
}

String build_node_line(Node *p_node) {
	const QUORLVisibilityProbe probe = probe_visibility(p_node);
	// is_visible reports the node's own flag, not whether it shows within the tree.
	const String hidden = probe.has_flag && !probe.visible ? String(HIDDEN_MARK) : String();
	const String scene_path = p_node->get_scene_file_path();
	// Set on the edited root once it is saved and on the root of each instanced scene; other nodes
	// return an empty path.
	const String scene = scene_path.is_empty() ? String() : vformat(SCENE_MARK, scene_path);
	const String script_path = script_path_of(p_node);
	const String script = script_path.is_empty() ? String() : vformat(SCRIPT_MARK, script_path);
	return vformat(NODE_LINE, String(p_node->get_name()), p_node->get_class(), hidden, scene, script);
}

String build_children_tree(Node *p_node, const String &p_indentation) {
	String text;
	const TypedArray<Node> children = p_node->get_children();
	const int64_t count = children.size();
	for (int64_t i = 0; i < count; i++) {
		Object *element = children[i];
		Node *child = Object::cast_to<Node>(element);
		// Elements that are not Nodes are skipped.
		if (child == nullptr) {
			continue;
		}
		// Decides both this child's connector and the indentation passed to its own children, so
		// the branch line stops below the last child.
		const bool last = i == count - 1;
		text += vformat(CHILD_LINE, p_indentation, tree_connector(last), build_node_line(child));
		// The recursion goes as deep as the scene tree, with each level adding one indent to the
		// previous one.
		text += build_children_tree(child, p_indentation + tree_branch_indent(last));
	}
	return text;
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolGetSceneTree)

} // namespace godot

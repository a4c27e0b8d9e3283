/*
 * Builds a text picture of the node tree of the scene open in the editor, as a tool that takes no
 * parameters. execute reads the edited scene's root and writes a header with the scene's file path
 * and the root's own line. It then hands the root to build_children_tree, which walks the children
 * depth first. Each node's line comes from build_node_line, which joins name and class and adds
 * the hidden, scene and script marks; probe_visibility supplies the hidden test.
 */
#include "quorl_tool_get_scene_tree.h"

#include "quorl_tool_helpers.h"

#include <godot_cpp/classes/canvas_item.hpp>
#include <godot_cpp/classes/canvas_layer.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/node3d.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/classes/window.hpp>

namespace godot {

namespace {

const char *TOOL_DESCRIPTION = "Returns the node tree of the scene open in the editor: the scene's file, then one line per node "
							   "with its name and class, drawn as a tree. A line ends with [hidden] for a node whose own "
							   "visibility is off, [scene: path] for the root of an instanced scene (and for the root once "
							   "the scene is saved) and [script: path] for a node with a script. The other tools take node "
							   "paths relative to the root (e.g. \"Player/Sprite\"); the root's own name names the root.";

const char *HEADER_TEXT = "Scene file: ";
const char *NAME_LEAD = "";
const char *CLASS_SEPARATOR = " (";
const char *CLASS_CLOSE = ")";
const char *HIDDEN_MARK = " [hidden]";
const char *SCENE_LEAD = " [scene: ";
const char *SCENE_CLOSE = "]";
const char *SCRIPT_LEAD = " [script: ";
const char *SCRIPT_CLOSE = "]";
const char *LINE_CLOSE = "";
// A connector goes before a node's own line, and the matching indent goes before every line below
// that node, so under a last child the vertical bar is replaced by spaces.
const char *MIDDLE_CONNECTOR = "├── ";
const char *LAST_CONNECTOR = "└── ";
const char *MIDDLE_INDENT = "│   ";
const char *LAST_INDENT = "    ";
const char *LINE_BREAK = "\n";

// Tree drawing characters are not Latin-1: build them from UTF-8.
String utf8(const char *p_text) {
	return String::utf8(p_text);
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

Ref<QUORLToolCallResult> QUORLToolGetSceneTree::execute(const Dictionary &p_arguments) {
	Node *root = EditorInterface::get_singleton()->get_edited_scene_root();
	if (root == nullptr) {
		return make_no_open_scene_error();
	}
	// An unsaved scene has no file path, so the header then ends right after its label.
	String text = String(HEADER_TEXT) + root->get_scene_file_path() + String(LINE_BREAK);
	// The root gets no connector, and its children start with empty indentation.
	text += build_node_line(root) + String(LINE_BREAK);
	text += build_children_tree(root, String());
	return make_success_result(text, QUORLToolCallResult::KIND_TEXT);
}

// is_visible reads a node's own visible flag, not whether an ancestor hides it. A node of none of
// the four kinds leaves the probe as it was constructed, and build_node_line marks only a node
// whose probe has_flag.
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
	String line = String(NAME_LEAD) + String(p_node->get_name()) + String(CLASS_SEPARATOR) + p_node->get_class() + String(CLASS_CLOSE);

	const QUORLVisibilityProbe probe = probe_visibility(p_node);
	if (probe.has_flag && !probe.visible) {
		line += HIDDEN_MARK;
	}

	const String scene_path = p_node->get_scene_file_path();
	if (!scene_path.is_empty()) {
		line += String(SCENE_LEAD) + scene_path + String(SCENE_CLOSE);
	}

	// A script held only in memory has an empty path and gets no mark.
	const Variant script = p_node->get_script();
	if (script.get_type() != Variant::NIL) {
		Object *script_object = script;
		Resource *script_resource = Object::cast_to<Resource>(script_object);
		if (script_resource != nullptr && !script_resource->get_path().is_empty()) {
			line += String(SCRIPT_LEAD) + script_resource->get_path() + String(SCRIPT_CLOSE);
		}
	}

	line += LINE_CLOSE;
	return line;
}

// Each level adds four characters to the indentation: a child B of the root's last child A is
// drawn as "    └── B" under "└── A".
String build_children_tree(Node *p_node, const String &p_indentation) {
	String text;
	const TypedArray<Node> children = p_node->get_children();
	const int64_t count = children.size();
	for (int64_t i = 0; i < count; i++) {
		Object *element = children[i];
		// Entries that are not Nodes are skipped and get no line.
		Node *child = Object::cast_to<Node>(element);
		if (child == nullptr) {
			continue;
		}
		const bool last = i == count - 1;
		text += p_indentation + utf8(last ? LAST_CONNECTOR : MIDDLE_CONNECTOR) + build_node_line(child) + String(LINE_BREAK);
		text += build_children_tree(child, p_indentation + utf8(last ? LAST_INDENT : MIDDLE_INDENT));
	}
	return text;
}

QUORL_TOOL_ENTRY_POINTS(QUORLToolGetSceneTree)

} // namespace godot

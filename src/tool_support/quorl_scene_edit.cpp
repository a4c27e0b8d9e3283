/*
 * Finds what a scene-editing tool acts on, and saves the change afterwards. find_node reads the
 * edited scene's root and looks up the named node. find_parent_for, find_saved_control and
 * find_property each start from find_node and add one more refusal. Each finder returns a
 * QUORLSceneEdit by value, and once its error is set the later checks stop, so a caller must test
 * has_error() before using the root, node or property owner. The refuse_ methods and add_to_scene
 * read the root and node that the finder stored, and save ends the change.
 */
#include "tool_support/quorl_scene_edit.h"

#include "tool_support/quorl_edited_scene_save.h"
#include "tool_support/quorl_node_lookup.h"
#include "tool_support/quorl_open_scripts.h"
#include "tool_support/quorl_property_checks.h"
#include "tool_support/quorl_tool_errors.h"

#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/memory.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

namespace godot {

namespace {

// Formatted with the caller's done text first and the comma-joined script paths second.
const char *SCRIPTS_ALSO_SAVED_TEXT = "%s The editor's save also wrote the edits that were not yet saved in the script editor "
									  "to these scripts: %s.";

} // namespace

// The root is read again on each call, so with no scene open the edit stops at the first check and
// its node stays null; p_wording only picks which not-found message explain_missing_node receives.
QUORLSceneEdit QUORLSceneEdit::find_node(const String &p_node_path, MissingNodeWording p_wording) {
	QUORLSceneEdit edit;
	edit.node_path = p_node_path;
	edit.root = EditorInterface::get_singleton()->get_edited_scene_root();
	if (edit.root == nullptr) {
		edit.error = make_no_open_scene_error();
		return edit;
	}
	edit.node = find_node_by_path(edit.root, p_node_path);
	if (edit.node == nullptr) {
		const Ref<QUORLToolCallResult> not_found =
				p_wording == NO_NODE_AT_PATH ? make_missing_node_error(p_node_path) : make_node_not_found_error(p_node_path);
		edit.error = explain_missing_node(edit.root, p_node_path, not_found);
	}
	return edit;
}

QUORLSceneEdit QUORLSceneEdit::find_parent_for(const String &p_parent_path, const String &p_child_name) {
	QUORLSceneEdit edit = find_node(p_parent_path, NO_NODE_AT_PATH);
	// The name check runs only once a parent was found, since it reads edit.node; on a taken name
	// the edit keeps its node yet reports has_error().
	if (!edit.has_error() && has_owned_child_named(edit.node, p_child_name)) {
		edit.error = make_child_name_taken_error();
	}
	return edit;
}

QUORLSceneEdit QUORLSceneEdit::find_saved_control(const String &p_node_path) {
	QUORLSceneEdit edit = find_node(p_node_path);
	if (edit.has_error()) {
		return edit;
	}
	if (Object::cast_to<Control>(edit.node) == nullptr) {
		edit.error = make_not_control_error(edit.node->get_class());
		return edit;
	}
	// This runs last, so a node that is not a Control answers with the class error rather than the
	// instanced-scene one; a null return leaves has_error() false.
	edit.error = edit.refuse_unsaved();
	return edit;
}

QUORLSceneEdit QUORLSceneEdit::find_property(const String &p_node_path, const String &p_property_path) {
	QUORLSceneEdit edit = find_node(p_node_path);
	if (edit.has_error()) {
		return edit;
	}
	// Empty parts are kept and there is no limit, so "shape:size" gives ["shape", "size"], and a
	// path with no separator gives one part; every part is checked for protection before any part
	// is resolved.
	const PackedStringArray parts = p_property_path.split(PROPERTY_PATH_SEPARATOR, true, 0);
	for (const String &part : parts) {
		if (is_protected_property(part)) {
			edit.error = make_protected_property_error(part);
			return edit;
		}
	}
	// The last part is the property name, and the parts before it lead from the node to its owner:
	// for "shape:size", slice(0, 1) is ["shape"].
	edit.property = parts[parts.size() - 1];
	edit.property_owner = resolve_property_path(edit.node, parts.slice(0, parts.size() - 1));
	if (edit.property_owner == nullptr) {
		edit.error = make_property_not_found_error(p_property_path, p_node_path);
	}
	return edit;
}

Ref<QUORLToolCallResult> QUORLSceneEdit::refuse_unsaved(Node *p_node, const String &p_path) const {
	if (is_saved_with_scene(root, p_node)) {
		return Ref<QUORLToolCallResult>();
	}
	return make_instanced_node_error(p_path);
}

Ref<QUORLToolCallResult> QUORLSceneEdit::refuse_unsaved() const {
	return refuse_unsaved(node, node_path);
}

Ref<QUORLToolCallResult> QUORLSceneEdit::refuse_unowned() const {
	// Ownership is checked first, so a node owned by an instanced sub-scene is refused even when
	// the saved-file check would pass it.
	if (node->get_owner() != root) {
		return make_instanced_node_error(node_path);
	}
	return refuse_unsaved();
}

void QUORLSceneEdit::add_to_scene(Node *p_child, const String &p_name) const {
	p_child->set_name(p_name);
	node->add_child(p_child, false, Node::INTERNAL_MODE_DISABLED);
	// The owner is set after add_child, because it must be an ancestor in the tree when it is set.
	p_child->set_owner(root);
}

Ref<QUORLToolCallResult> QUORLSceneEdit::save(const String &p_done_text, const Ref<Resource> &p_changed_resource) const {
	// The editor's save also writes every script whose script editor holds unsaved edits: the answer names them.
	const PackedStringArray unsaved_scripts = QUORLOpenScripts::read().get_unsaved_paths();
	// The editor's save does not tell whether the file was written; save_edited_scene reads the file back.
	if (const Ref<QUORLToolCallResult> failed = save_edited_scene(p_changed_resource); failed.is_valid()) {
		return failed;
	}
	// The list was taken before the save, while those scripts still held unsaved edits; when it is
	// empty, the plain done text is answered.
	if (!unsaved_scripts.is_empty()) {
		return make_success_result(vformat(SCRIPTS_ALSO_SAVED_TEXT, p_done_text, String(", ").join(unsaved_scripts)));
	}
	return make_success_result(p_done_text);
}

Node *instantiate_node(const String &p_class_name) {
	const Variant instance = ClassDBSingleton::get_singleton()->instantiate(p_class_name);
	Object *object = instance;
	Node *node = Object::cast_to<Node>(object);
	// A reference-counted instance goes with the variant; any other object is freed here.
	if (node == nullptr && object != nullptr && Object::cast_to<RefCounted>(object) == nullptr) {
		// Only an object that is neither a Node nor reference counted is deleted here; a returned
		// Node is not in any tree, so the caller must add it with add_to_scene or free it.
		memdelete(object);
	}
	return node;
}

} // namespace godot

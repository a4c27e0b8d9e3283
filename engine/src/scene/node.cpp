/*
 * Implements the scene-tree node: parent and child links, names, ownership, groups, process
 * settings and tree membership. Each node keeps this state in its own NodeData record. Children
 * sit in one vector split into internal-front, ordinary and internal-back runs, and two counters
 * mark the boundaries, so indices that leave out internal children are offsets into the middle
 * run. _set_tree_internal runs enter-tree parent first, ready children first, and exit-tree
 * children first. A blocked counter rejects child edits while such a walk runs. Owners track owned
 * nodes and a map of '%'-prefixed unique names, which path lookup uses.
 */
#include <godot_cpp/classes/node.hpp>

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/node2d.hpp>
#include <godot_cpp/classes/node3d.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/viewport.hpp>
#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include "core/class_registry.h"
#include "core/object_data.h"
#include "core/print.h"
#include "scene/node_data.h"
#include "scene/scene_loop.h"
#include "scene/scene_tree_data.h"
#include "variant/name_text.h"

#include <algorithm>
#include <atomic>

namespace godot {

namespace {

// Process-wide counter behind the "@Class@n" names; the first name handed out is n = 2.
std::atomic<uint32_t> node_name_counter{ 1 };

// Built once and kept for the life of the process, so path lookup compares against '.' and '..'
// without making a new name at every step.
const StringName &name_dot() {
	static const StringName name(".");
	return name;
}

const StringName &name_dotdot() {
	static const StringName name("..");
	return name;
}

// A name counts as unique-style only if it starts with '%' and has at least one more character, so
// '%' alone is looked up as a plain child name.
bool is_unique_name(const StringName &p_name) {
	String s = p_name;
	return s.length() > 1 && s[0] == U'%';
}

bool is_digit(char32_t p_char) {
	return p_char >= U'0' && p_char <= U'9';
}

// Scans the children in order, internal ones included, and returns the first match or null.
Node *find_child_by_name(const internal::NodeData &p_data, const StringName &p_name) {
	for (Node *child : p_data.children) {
		if (child->_node_data().name == p_name) {
			return child;
		}
	}
	return nullptr;
}

} // namespace

namespace internal {

// Returns the position in the full children vector, counting internal children, or -1 when p_child
// is not a child of p_parent.
int node_child_position(const Node *p_parent, const Node *p_child) {
	const std::vector<Node *> &children = p_parent->_node_data().children;
	for (size_t i = 0; i < children.size(); i++) {
		if (children[i] == p_child) {
			return int(i);
		}
	}
	return -1;
}

// A function-local static holding an optional hook that turns a scene file path into a node.
// _duplicate uses it only when it has been set.
std::function<Node *(const String &p_path)> &scene_file_instantiator() {
	static std::function<Node *(const String &)> instantiator;
	return instantiator;
}

// Collects in pre-order: the node first, then each child's branch in child order.
void collect_branch(Node *p_node, std::vector<Node *> &r_nodes) {
	r_nodes.push_back(p_node);
	for (Node *child : p_node->_node_data().children) {
		collect_branch(child, r_nodes);
	}
}

} // namespace internal

// ---------------------------------------------------------------- life cycle

Node::Node() :
		_nd(new internal::NodeData()) {
}

// Only the record is freed here. Links and children are dealt with earlier, in
// NOTIFICATION_PREDELETE.
Node::~Node() {
	delete _nd;
	_nd = nullptr;
}

void Node::_notification(int p_what) {
	internal::NodeData &data = *_nd;
	switch (p_what) {
		case NOTIFICATION_ENTER_TREE: {
			// A root has nothing to inherit from, so Inherit is logged as an error and replaced by
			// Pausable.
			if (data.process_mode == PROCESS_MODE_INHERIT && data.parent == nullptr) {
				ERR_PRINT("The root node can't be set to Inherit process mode, reverting to Pausable instead.");
				data.process_mode = PROCESS_MODE_PAUSABLE;
			}
			// Keeps the tree's node count in step with every enter and exit.
			if (data.tree) {
				data.tree->_tree_data().node_count++;
			}
		} break;
		case NOTIFICATION_EXIT_TREE: {
			if (data.tree) {
				data.tree->_tree_data().node_count--;
			}
		} break;
		case NOTIFICATION_READY: {
			// Turns on each processing flag whose virtual the engine class overrides. This happens
			// before _ready runs, so _ready can still switch them off.
			StringName cls = _get_engine_class_name();
			if (internal::ClassRegistry::is_virtual_overridden(cls, "_input")) {
				set_process_input(true);
			}
			if (internal::ClassRegistry::is_virtual_overridden(cls, "_shortcut_input")) {
				set_process_shortcut_input(true);
			}
			if (internal::ClassRegistry::is_virtual_overridden(cls, "_unhandled_input")) {
				set_process_unhandled_input(true);
			}
			if (internal::ClassRegistry::is_virtual_overridden(cls, "_unhandled_key_input")) {
				set_process_unhandled_key_input(true);
			}
			if (internal::ClassRegistry::is_virtual_overridden(cls, "_process")) {
				set_process(true);
			}
			if (internal::ClassRegistry::is_virtual_overridden(cls, "_physics_process")) {
				set_physics_process(true);
			}
			_ready();
		} break;
		case NOTIFICATION_PROCESS: {
			_process(get_process_delta_time());
		} break;
		case NOTIFICATION_PHYSICS_PROCESS: {
			_physics_process(get_physics_process_delta_time());
		} break;
		// Order matters. The node first drops its own owner, then clears every node it owns.
		// set_owner removes each one from this owned list, which is what ends the loop. It then
		// detaches from its parent and frees its children last.
		case NOTIFICATION_PREDELETE: {
			if (data.owner) {
				set_owner(nullptr);
			}
			while (!data.owned.empty()) {
				Node *n = data.owned.back();
				n->set_owner(nullptr);
			}
			if (data.parent) {
				data.parent->remove_child(this);
			}
			// Free the children from the last one, as the engine does.
			while (!data.children.empty()) {
				Node *child = data.children.back();
				// Each child's own PREDELETE calls remove_child on this node, which takes it out
				// of the list and lets the loop advance.
				memdelete(child);
			}
		} break;
	}
}

// A named node is prefixed with 'Name:'. For example, a node named Player gives 'Player:' followed
// by the object's own text.
String Node::_to_string_internal() const {
	String name = _nd->name;
	return (name.is_empty() ? String() : name + String(":")) + Object::_to_string_internal();
}

// ---------------------------------------------------------------- virtuals

void Node::_process(double delta) {}
void Node::_physics_process(double delta) {}
void Node::_enter_tree() {}
void Node::_exit_tree() {}
void Node::_ready() {}
PackedStringArray Node::_get_configuration_warnings() const {
	return PackedStringArray();
}
void Node::_input(const Ref<InputEvent> &event) {}
void Node::_shortcut_input(const Ref<InputEvent> &event) {}
void Node::_unhandled_input(const Ref<InputEvent> &event) {}
void Node::_unhandled_key_input(const Ref<InputEvent> &event) {}

// ---------------------------------------------------------------- names

namespace {

// The readable name for p_child under p_parent: "Name", then "Name2", "Name3", ...; a trailing number is counted on.
StringName generate_serial_child_name(const Node *p_parent, const Node *p_child, StringName p_name) {
	// An empty name starts from the class name.
	if (p_name == StringName()) {
		p_name = StringName(p_child->get_class());
	}
	Node *existing = find_child_by_name(p_parent->_node_data(), p_name);
	// The name is kept when no sibling has it, or when p_child already has it.
	if (existing == nullptr || existing == p_child) {
		return p_name;
	}
	String name_string = p_name;
	String nums;
	// Splits off the trailing digits so counting continues from them. The first attempt repeats
	// the taken name, and each later one adds 1. For example, 'Enemy7' becomes 'Enemy8', and
	// 'Enemy007' becomes 'Enemy8' because leading zeros are lost.
	for (int64_t i = name_string.length() - 1; i >= 0; i--) {
		if (is_digit(name_string[i])) {
			nums = String::chr(name_string[i]) + nums;
		} else {
			break;
		}
	}
	if (nums.length() > 0) {
		name_string = name_string.substr(0, name_string.length() - nums.length());
	}
	for (;;) {
		StringName attempt = StringName(name_string + nums);
		existing = find_child_by_name(p_parent->_node_data(), attempt);
		if (existing == nullptr || existing == p_child) {
			return attempt;
		}
		// An empty suffix starts at 2. For example, a taken 'Item' tries 'Item2', then 'Item3'.
		nums = nums.is_empty() ? String("2") : String::num_int64(nums.to_int() + 1);
	}
}

} // namespace

// The validated name is stored, and under a parent it is made unique among the siblings, so the
// stored name may differ from the argument. The owner's unique-name entry moves from the old '%'
// key to the new one. If another node already holds the new key, this node loses its unique flag
// instead.
void Node::set_name(const String &name) {
	internal::NodeData &data = *_nd;
	String validated = name.validate_node_name();
	{
		const String &name = validated;
		ERR_FAIL_COND(name.is_empty());
	}
	Node *unique_owner = (data.unique_name_in_owner && data.owner) ? data.owner : nullptr;
	if (unique_owner) {
		unique_owner->_nd->owned_unique_nodes.erase(StringName(String("%") + String(data.name)));
	}
	data.name = StringName(validated);
	if (data.parent) {
		data.name = generate_serial_child_name(data.parent, this, data.name);
	}
	if (unique_owner) {
		StringName key = StringName(String("%") + String(data.name));
		if (unique_owner->_nd->owned_unique_nodes.count(key)) {
			ERR_PRINT(String("Setting node name '") + String(data.name) + String("' to be unique within scene for '") + String(unique_owner->get_name()) + String("', but it's already claimed by '") + String(unique_owner->_nd->owned_unique_nodes[key]->get_name()) + String("'."));
			data.unique_name_in_owner = false;
		} else {
			unique_owner->_nd->owned_unique_nodes[key] = this;
		}
	}
	// Every descendant's path has changed, so the notification goes to the whole subtree. The
	// signals are emitted only inside a tree.
	propagate_notification(NOTIFICATION_PATH_RENAMED);
	if (is_inside_tree()) {
		emit_signal("renamed");
		data.tree->emit_signal("node_renamed", this);
		data.tree->emit_signal("tree_changed");
	}
}

StringName Node::get_name() const {
	return _nd->name;
}

// ---------------------------------------------------------------- children

void Node::add_child(Node *node, bool force_readable_name, Node::InternalMode internal) {
	internal::NodeData &data = *_nd;
	Node *p_child = node;
	// Rejects null, the node itself, a node that already has a parent, an ancestor of this node
	// (which would form a cycle), and any call made while a walk over these children is running.
	ERR_FAIL_NULL(p_child);
	ERR_FAIL_COND_MSG(p_child == this, String("Can't add child '") + String(p_child->get_name()) + String("' to itself."));
	ERR_FAIL_COND_MSG(p_child->_nd->parent, String("Can't add child '") + String(p_child->get_name()) + String("' to '") + String(get_name()) + String("', already has a parent '") + String(p_child->_nd->parent->get_name()) + String("'."));
	ERR_FAIL_COND_MSG(p_child->is_ancestor_of(this), String("Can't add child '") + String(p_child->get_name()) + String("' to '") + String(get_name()) + String("' as it would result in a cyclic dependency since '") + String(p_child->get_name()) + String("' is already a parent of '") + String(get_name()) + String("'."));
	ERR_FAIL_COND_MSG(data.blocked > 0, "Parent node is busy setting up children, `add_child()` failed. Consider using `add_child.call_deferred(child)` instead.");

	// Unique sibling name.
	internal::NodeData &child_data = *p_child->_nd;
	// With force_readable_name the child gets a serial name such as 'Label2'. Otherwise an empty
	// or clashing name is replaced by '@Class@n' from the process-wide counter, for example
	// '@Label@5'.
	if (force_readable_name) {
		child_data.name = generate_serial_child_name(this, p_child, child_data.name);
	} else {
		bool unique = child_data.name != StringName();
		if (unique) {
			Node *existing = find_child_by_name(data, child_data.name);
			unique = existing == nullptr || existing == p_child;
		}
		if (!unique) {
			uint32_t n = ++node_name_counter;
			child_data.name = StringName(String("@") + p_child->get_class() + String("@") + String::num_int64(n));
		}
	}

	child_data.internal_mode = internal;
	// Front internals go after the existing front run, back internals go at the very end, and
	// ordinary children go just before the back run, so the three runs stay contiguous. For
	// example, with 1 front, 2 ordinary and 1 back child, a new ordinary child lands at index 3.
	switch (internal) {
		case INTERNAL_MODE_FRONT:
			data.children.insert(data.children.begin() + data.internal_front, p_child);
			data.internal_front++;
			break;
		case INTERNAL_MODE_BACK:
			data.children.push_back(p_child);
			data.internal_back++;
			break;
		default:
			data.children.insert(data.children.end() - data.internal_back, p_child);
			break;
	}
	// The parent link is set before PARENTED, so the child can already see its parent while
	// handling it.
	child_data.parent = this;

	p_child->notification(NOTIFICATION_PARENTED);
	// The child's branch enters a tree only if this node is already in one.
	if (data.tree) {
		p_child->_set_tree_internal(data.tree);
	}
	notification(NOTIFICATION_CHILD_ORDER_CHANGED);
	emit_signal("child_order_changed");
}

// Adds the sibling to the same parent in this node's internal run, then moves it to the index
// right after this node.
void Node::add_sibling(Node *sibling, bool force_readable_name) {
	ERR_FAIL_NULL(sibling);
	ERR_FAIL_NULL(_nd->parent);
	ERR_FAIL_COND_MSG(_nd->parent->_nd->blocked > 0, "Parent node is busy setting up children, `add_sibling()` failed. Consider using `add_sibling.call_deferred(sibling)` instead.");
	_nd->parent->add_child(sibling, force_readable_name, _nd->internal_mode);
	_nd->parent->move_child(sibling, get_index(false) + 1);
}

void Node::remove_child(Node *node) {
	internal::NodeData &data = *_nd;
	Node *p_child = node;
	ERR_FAIL_NULL(p_child);
	ERR_FAIL_COND_MSG(data.blocked > 0, "Parent node is busy adding/removing children, `remove_child()` can't be called at this time. Consider using `remove_child.call_deferred(child)` instead.");
	ERR_FAIL_COND(p_child->_nd->parent != this);

	// Blocked while the child leaves the tree, so handlers cannot change this node's children. The
	// child exits before it is unparented, while its parent link still holds.
	data.blocked++;
	p_child->_set_tree_internal(nullptr);
	p_child->notification(NOTIFICATION_UNPARENTED);
	data.blocked--;

	// Removing the child from the vector also shrinks the matching internal run counter.
	int pos = internal::node_child_position(this, p_child);
	if (pos >= 0) {
		data.children.erase(data.children.begin() + pos);
		if (p_child->_nd->internal_mode == INTERNAL_MODE_FRONT) {
			data.internal_front--;
		} else if (p_child->_nd->internal_mode == INTERNAL_MODE_BACK) {
			data.internal_back--;
		}
	}
	p_child->_nd->parent = nullptr;
	p_child->_nd->internal_mode = INTERNAL_MODE_DISABLED;

	notification(NOTIFICATION_CHILD_ORDER_CHANGED);
	emit_signal("child_order_changed");

	// Runs only when this node is in a tree. The child's parent link is already gone, so its own
	// owner is cleared, as is any descendant's owner outside the removed branch.
	if (data.inside_tree) {
		p_child->_propagate_after_exit_tree();
	}
}

// Indices are relative to the child's own run, and negative ones count from that run's end. For an
// ordinary child, an index equal to the run length is allowed and means last. For example, with 1
// front internal and 3 ordinary children, -1 becomes 2 and targets 3. Index 3 targets 4, which is
// stepped back to 3.
void Node::move_child(Node *child_node, int32_t to_index) {
	internal::NodeData &data = *_nd;
	Node *p_child = child_node;
	ERR_FAIL_NULL(p_child);
	ERR_FAIL_COND_MSG(p_child->_nd->parent != this, "Child is not a child of this node.");
	int total = int(data.children.size());
	int external = total - data.internal_front - data.internal_back;
	int p_index = to_index;
	int target;
	if (p_child->_nd->internal_mode == INTERNAL_MODE_FRONT) {
		if (p_index < 0) {
			p_index += data.internal_front;
		}
		ERR_FAIL_INDEX_MSG(p_index, data.internal_front, (String("Invalid new child index: ") + itos(p_index) + String(". Child is internal.")).utf8().get_data());
		target = p_index;
	} else if (p_child->_nd->internal_mode == INTERNAL_MODE_BACK) {
		if (p_index < 0) {
			p_index += data.internal_back;
		}
		ERR_FAIL_INDEX_MSG(p_index, data.internal_back, (String("Invalid new child index: ") + itos(p_index) + String(". Child is internal.")).utf8().get_data());
		target = total - data.internal_back + p_index;
	} else {
		if (p_index < 0) {
			p_index += external;
		}
		ERR_FAIL_INDEX_MSG(p_index, external + 1, (String("Invalid new child index: ") + itos(p_index) + String(".")).utf8().get_data());
		target = p_index + data.internal_front;
		// One past the end means the last place.
		if (target == total - data.internal_back) {
			target--;
		}
	}
	// Checked after the index is resolved, so an invalid index is reported first.
	ERR_FAIL_COND_MSG(data.blocked > 0, "Parent node is busy setting up children, `move_child()` failed. Consider using `move_child.call_deferred(child, index)` instead (or `popup.call_deferred()` if this is from a popup).");

	int current = internal::node_child_position(this, p_child);
	if (current == target) {
		return;
	}
	// Every child between the old and new positions has shifted, so all of them get
	// MOVED_IN_PARENT, not just the moved child.
	int motion_from = std::min(current, target);
	int motion_to = std::max(current, target);
	data.children.erase(data.children.begin() + current);
	data.children.insert(data.children.begin() + target, p_child);
	if (data.tree) {
		data.tree->emit_signal("tree_changed");
	}
	data.blocked++;
	for (int i = motion_from; i <= motion_to; i++) {
		data.children[size_t(i)]->notification(NOTIFICATION_MOVED_IN_PARENT);
	}
	notification(NOTIFICATION_CHILD_ORDER_CHANGED);
	emit_signal("child_order_changed");
	data.blocked--;
}

// Without internal children, only the ordinary run is counted.
int32_t Node::get_child_count(bool include_internal) const {
	int total = int(_nd->children.size());
	return include_internal ? total : total - _nd->internal_front - _nd->internal_back;
}

// Built through get_child, so the same run offset applies.
TypedArray<Node> Node::get_children(bool include_internal) const {
	TypedArray<Node> arr;
	int count = get_child_count(include_internal);
	for (int i = 0; i < count; i++) {
		arr.push_back(get_child(i, include_internal));
	}
	return arr;
}

// A negative index counts from the end of the chosen range. For example, -1 without internal
// children gives the last ordinary child.
Node *Node::get_child(int32_t idx, bool include_internal) const {
	const internal::NodeData &data = *_nd;
	int p_index = idx;
	if (include_internal) {
		if (p_index < 0) {
			p_index += int(data.children.size());
		}
		ERR_FAIL_INDEX_V(p_index, (int)data.children.size(), nullptr);
		return data.children[size_t(p_index)];
	}
	int external = int(data.children.size()) - data.internal_front - data.internal_back;
	if (p_index < 0) {
		p_index += external;
	}
	ERR_FAIL_INDEX_V(p_index, external, nullptr);
	return data.children[size_t(p_index + data.internal_front)];
}

// Fails for an internal node when internal children are excluded. A node without a parent gives
// -1. Otherwise the index is the offset into the ordinary run; for example, position 3 with 1
// front internal gives 2.
int32_t Node::get_index(bool include_internal) const {
	const internal::NodeData &data = *_nd;
	ERR_FAIL_COND_V_MSG(!include_internal && data.internal_mode != INTERNAL_MODE_DISABLED, -1, "Node is internal. Can't get index with 'include_internal' being false.");
	if (!data.parent) {
		return -1;
	}
	int pos = internal::node_child_position(data.parent, this);
	if (include_internal) {
		return pos;
	}
	switch (data.internal_mode) {
		case INTERNAL_MODE_DISABLED:
			return pos - data.parent->_nd->internal_front;
		case INTERNAL_MODE_FRONT:
			return pos;
		case INTERNAL_MODE_BACK:
			return pos - (int(data.parent->_nd->children.size()) - data.parent->_nd->internal_back);
	}
	return -1;
}

Node *Node::get_parent() const {
	return _nd->parent;
}

// The walk starts from node's parent, so a node is never its own ancestor.
bool Node::is_ancestor_of(Node *node) const {
	ERR_FAIL_NULL_V(node, false);
	Node *p = node->_nd->parent;
	while (p) {
		if (p == this) {
			return true;
		}
		p = p->_nd->parent;
	}
	return false;
}

// Builds each node's chain of child positions from the root, then compares the chains in order.
// The first differing position decides. If one chain is a prefix of the other, the longer one is
// greater. For example, [0,2] is greater than [0,1,5], but [0,1] is not greater than [0,1,3].
bool Node::is_greater_than(Node *node) const {
	ERR_FAIL_NULL_V(node, false);
	ERR_FAIL_COND_V(!_nd->inside_tree, false);
	ERR_FAIL_COND_V(!node->_nd->inside_tree, false);
	std::vector<int> this_stack;
	std::vector<int> that_stack;
	for (const Node *n = this; n->_nd->parent; n = n->_nd->parent) {
		this_stack.insert(this_stack.begin(), internal::node_child_position(n->_nd->parent, n));
	}
	for (const Node *n = node; n->_nd->parent; n = n->_nd->parent) {
		that_stack.insert(that_stack.begin(), internal::node_child_position(n->_nd->parent, n));
	}
	size_t common = std::min(this_stack.size(), that_stack.size());
	for (size_t i = 0; i < common; i++) {
		if (this_stack[i] != that_stack[i]) {
			return this_stack[i] > that_stack[i];
		}
	}
	return this_stack.size() > that_stack.size();
}

// ---------------------------------------------------------------- entering and leaving the tree

void Node::_set_tree_internal(SceneTree *p_tree) {
	// The old tree is exited fully before the new one is entered. Ready runs only for a root, or
	// when the parent has already had ready. Otherwise the branch gets ready later, from the
	// parent's own ready walk.
	internal::NodeData &data = *_nd;
	SceneTree *old_tree = nullptr;
	if (data.tree) {
		_propagate_exit_tree();
		old_tree = data.tree;
		data.tree = nullptr;
	}
	data.tree = p_tree;
	if (data.tree) {
		_propagate_enter_tree();
		if (!data.parent || data.parent->_nd->ready_notified) {
			_propagate_ready();
		}
	}
	// Exit handlers may have freed the old tree, so it is looked up by instance id before it is
	// signalled.
	if (old_tree && ObjectDB::get_instance(old_tree->get_instance_id())) {
		old_tree->emit_signal("tree_changed");
	}
	if (data.tree) {
		data.tree->emit_signal("tree_changed");
	}
}

// Depth and viewport come from the parent, which entered first, and a Viewport is its own
// viewport. Groups are registered with the tree before ENTER_TREE, so handlers already see them.
void Node::_propagate_enter_tree() {
	internal::NodeData &data = *_nd;
	if (data.parent) {
		data.tree = data.parent->_nd->tree;
		data.depth = data.parent->_nd->depth + 1;
	} else {
		data.depth = 1;
	}
	data.viewport = Object::cast_to<Viewport>(this);
	if (!data.viewport && data.parent) {
		data.viewport = data.parent->_nd->viewport;
	}
	data.inside_tree = true;
	for (const auto &group : data.groups) {
		internal::SceneLoop::tree_add_to_group(data.tree, group.first, this);
	}

	// Kept as an id because ENTER_TREE handlers or signals may free the node. The walk stops if
	// they did.
	uint64_t id = get_instance_id();
	notification(NOTIFICATION_ENTER_TREE);
	_enter_tree();
	emit_signal("tree_entered");
	if (!ObjectDB::get_instance(id)) {
		return;
	}
	data.tree->emit_signal("node_added", this);
	if (data.parent) {
		data.parent->emit_signal("child_entered_tree", this);
	}

	data.blocked++;
	// Walks a copy because handlers may change the children. Each child is re-checked to be still
	// a child and not yet inside before it enters.
	std::vector<Node *> children = data.children;
	for (Node *child : children) {
		if (internal::node_child_position(this, child) >= 0 && !child->is_inside_tree()) {
			child->_propagate_enter_tree();
		}
	}
	data.blocked--;
}

// Children go first, so a node's READY comes after all of its descendants'. POST_ENTER_TREE is
// sent on every entry, but READY only while ready_first is set, which request_ready sets again.
void Node::_propagate_ready() {
	internal::NodeData &data = *_nd;
	data.ready_notified = true;
	data.blocked++;
	std::vector<Node *> children = data.children;
	for (Node *child : children) {
		if (internal::node_child_position(this, child) >= 0) {
			child->_propagate_ready();
		}
	}
	data.blocked--;

	notification(NOTIFICATION_POST_ENTER_TREE);
	if (data.ready_first) {
		data.ready_first = false;
		notification(NOTIFICATION_READY);
		emit_signal("ready");
	}
}

// Children exit last to first and before the node itself, the reverse of entering. Afterwards
// every tree link and the depth are reset, and ready_notified is cleared, so a later entry runs
// the ready walk again.
void Node::_propagate_exit_tree() {
	internal::NodeData &data = *_nd;
	data.blocked++;
	std::vector<Node *> children = data.children;
	for (auto it = children.rbegin(); it != children.rend(); ++it) {
		if (internal::node_child_position(this, *it) >= 0) {
			(*it)->_propagate_exit_tree();
		}
	}
	data.blocked--;

	_exit_tree();
	emit_signal("tree_exiting");
	notification(NOTIFICATION_EXIT_TREE, true);
	if (data.tree) {
		data.tree->emit_signal("node_removed", this);
		internal::SceneLoop::tree_node_removed(data.tree, this);
	}
	if (data.parent) {
		data.parent->emit_signal("child_exiting_tree", this);
	}
	for (const auto &group : data.groups) {
		internal::SceneLoop::tree_remove_from_group(data.tree, group.first, this);
	}
	data.viewport = nullptr;
	data.inside_tree = false;
	data.ready_notified = false;
	data.tree = nullptr;
	data.depth = -1;
}

void Node::_propagate_after_exit_tree() {
	internal::NodeData &data = *_nd;
	// An owner outside the removed branch no longer owns this node.
	if (data.owner) {
		bool found = false;
		for (Node *p = data.parent; p; p = p->_nd->parent) {
			if (p == data.owner) {
				found = true;
				break;
			}
		}
		if (!found) {
			set_owner(nullptr);
		}
	}
	// Descendants run in reverse order, and tree_exited is emitted after them, so it fires
	// children first.
	data.blocked++;
	std::vector<Node *> children = data.children;
	for (auto it = children.rbegin(); it != children.rend(); ++it) {
		if (internal::node_child_position(this, *it) >= 0) {
			(*it)->_propagate_after_exit_tree();
		}
	}
	data.blocked--;
	emit_signal("tree_exited");
}

bool Node::is_inside_tree() const {
	return _nd->inside_tree;
}

// Logs an error and returns null outside a tree.
SceneTree *Node::get_tree() const {
	ERR_FAIL_NULL_V(_nd->tree, nullptr);
	return _nd->tree;
}

Viewport *Node::get_viewport() const {
	return _nd->viewport;
}

// Climbs through viewports: when the nearest one is not a Window, it continues from the viewport
// of that viewport's parent.
Window *Node::get_window() const {
	Viewport *vp = get_viewport();
	while (vp) {
		Window *w = Object::cast_to<Window>(vp);
		if (w) {
			return w;
		}
		Node *parent = vp->get_parent();
		vp = parent ? parent->get_viewport() : nullptr;
	}
	return nullptr;
}

// Follows the chain of exclusive children down to the innermost window.
Window *Node::get_last_exclusive_window() const {
	Window *w = get_window();
	while (w && w->_get_exclusive_child()) {
		w = w->_get_exclusive_child();
	}
	return w;
}

// Re-arms READY for the next ready walk. Until then, is_node_ready reads false.
void Node::request_ready() {
	_nd->ready_first = true;
}

bool Node::is_node_ready() const {
	return !_nd->ready_first;
}

// Repeated calls are ignored. A node outside a tree is queued on the scene loop's current tree.
void Node::queue_free() {
	if (is_queued_for_deletion()) {
		return;
	}
	SceneTree *tree = is_inside_tree() ? _nd->tree : internal::SceneLoop::get_tree();
	ERR_FAIL_NULL_MSG(tree, "Can't queue free a node when no SceneTree is available.");
	tree->queue_delete(this);
}

// ---------------------------------------------------------------- owner

void Node::set_owner(Node *owner) {
	// Always detaches from the previous owner first, removing the node from that owner's owned
	// list and unique-name map, so a call that then fails leaves the node unowned. The new owner
	// must be a strict ancestor. If another node already holds this unique name in that owner,
	// this node's unique flag is cleared.
	internal::NodeData &data = *_nd;
	if (data.owner) {
		if (data.unique_name_in_owner) {
			data.owner->_nd->owned_unique_nodes.erase(StringName(String("%") + String(data.name)));
		}
		std::vector<Node *> &owned = data.owner->_nd->owned;
		owned.erase(std::remove(owned.begin(), owned.end(), this), owned.end());
		data.owner = nullptr;
	}
	ERR_FAIL_COND(owner == this);
	if (!owner) {
		return;
	}
	bool owner_valid = false;
	for (Node *check = data.parent; check; check = check->_nd->parent) {
		if (check == owner) {
			owner_valid = true;
			break;
		}
	}
	ERR_FAIL_COND_MSG(!owner_valid, "Invalid owner. Owner must be an ancestor in the tree.");
	data.owner = owner;
	owner->_nd->owned.push_back(this);
	if (data.unique_name_in_owner) {
		StringName key = StringName(String("%") + String(data.name));
		auto it = owner->_nd->owned_unique_nodes.find(key);
		if (it != owner->_nd->owned_unique_nodes.end() && it->second != this) {
			ERR_PRINT(String("Setting node name '") + String(data.name) + String("' to be unique within scene for '") + String(owner->get_name()) + String("', but it's already claimed by '") + String(it->second->get_name()) + String("'.\n'") + String(get_name()) + String("' is no longer set as having a unique name."));
			data.unique_name_in_owner = false;
		} else {
			owner->_nd->owned_unique_nodes[key] = this;
		}
	}
}

Node *Node::get_owner() const {
	return _nd->owner;
}

// Unique names live in the owner's map under '%Name'. Without an owner only the flag changes, and
// set_owner adds the entry later.
void Node::set_unique_name_in_owner(bool enable) {
	internal::NodeData &data = *_nd;
	if (data.unique_name_in_owner == enable) {
		return;
	}
	StringName key = StringName(String("%") + String(data.name));
	if (data.unique_name_in_owner && data.owner) {
		data.owner->_nd->owned_unique_nodes.erase(key);
	}
	data.unique_name_in_owner = enable;
	if (enable && data.owner) {
		auto it = data.owner->_nd->owned_unique_nodes.find(key);
		if (it != data.owner->_nd->owned_unique_nodes.end() && it->second != this) {
			ERR_PRINT(String("Setting node name '") + String(data.name) + String("' to be unique within scene for '") + String(data.owner->get_name()) + String("', but it's already claimed by '") + String(it->second->get_name()) + String("'.\n'") + String(get_name()) + String("' is no longer set as having a unique name."));
			data.unique_name_in_owner = false;
		} else {
			data.owner->_nd->owned_unique_nodes[key] = this;
		}
	}
}

bool Node::is_unique_name_in_owner() const {
	return _nd->unique_name_in_owner;
}

// ---------------------------------------------------------------- lookup

Node *Node::get_node_or_null(const NodePath &path) const {
	// Walks the path one name at a time. A relative path starts at this node. An absolute path
	// starts above the root, where the first name must match the root's name; for example,
	// '/root/Main' matches a root named 'root', then its child 'Main'. '%Name' looks in the
	// current node's unique map, then in its owner's.
	const internal::NodeData &data = *_nd;
	if (path.is_empty()) {
		return nullptr;
	}
	ERR_FAIL_COND_V_MSG(!data.inside_tree && path.is_absolute(), nullptr, "Can't use get_node() with absolute paths from outside the active scene tree.");

	Node *current = nullptr;
	Node *root = nullptr;
	if (!path.is_absolute()) {
		current = const_cast<Node *>(this);
	} else {
		root = const_cast<Node *>(this);
		while (root->_nd->parent) {
			root = root->_nd->parent;
		}
	}

	for (int64_t i = 0; i < path.get_name_count(); i++) {
		StringName name = path.get_name(i);
		Node *next = nullptr;
		if (name == name_dot()) {
			next = current;
		} else if (name == name_dotdot()) {
			if (current == nullptr || !current->_nd->parent) {
				return nullptr;
			}
			next = current->_nd->parent;
		} else if (current == nullptr) {
			// Reached only at the first step of an absolute path, because every later step has a
			// current node.
			if (name == root->get_name()) {
				next = root;
			}
		} else if (is_unique_name(name)) {
			auto it = current->_nd->owned_unique_nodes.find(name);
			if (it != current->_nd->owned_unique_nodes.end()) {
				next = it->second;
			} else if (current->_nd->owner) {
				auto it2 = current->_nd->owner->_nd->owned_unique_nodes.find(name);
				if (it2 == current->_nd->owner->_nd->owned_unique_nodes.end()) {
					return nullptr;
				}
				next = it2->second;
			} else {
				return nullptr;
			}
		} else {
			next = find_child_by_name(*current->_nd, name);
			if (next == nullptr) {
				return nullptr;
			}
		}
		current = next;
		if (!current) {
			return nullptr;
		}
	}
	return current;
}

// Uses this node's path in the error text when it is inside a tree. Otherwise it uses its name, or
// its class when the name is empty.
Node *Node::get_node_internal(const NodePath &path) const {
	Node *node = get_node_or_null(path);
	if (unlikely(!node)) {
		String desc;
		if (is_inside_tree()) {
			desc = get_path()._to_string();
		} else {
			desc = get_name();
			if (desc.is_empty()) {
				desc = get_class();
			}
		}
		if (path.is_absolute()) {
			ERR_FAIL_V_MSG(nullptr, String("Node not found: \"") + path._to_string() + String("\" (absolute path attempted from \"") + desc + String("\")."));
		} else {
			ERR_FAIL_V_MSG(nullptr, String("Node not found: \"") + path._to_string() + String("\" (relative to \"") + desc + String("\")."));
		}
	}
	return node;
}

bool Node::has_node(const NodePath &path) const {
	return get_node_or_null(path) != nullptr;
}

bool Node::has_node_and_resource(const NodePath &path) const {
	return has_node(path);
}

Array Node::get_node_and_resource(const NodePath &path) {
	Array result;
	Node *node = get_node_or_null(path);
	result.push_back(node);
	result.push_back(Variant());
	result.push_back(NodePath());
	return result;
}

// Searches depth-first, testing each child's name against the wildcard pattern before descending
// into it. With owned set, unowned children are skipped together with their subtrees.
Node *Node::find_child(const String &pattern, bool recursive, bool owned) const {
	const String &p_pattern = pattern;
	ERR_FAIL_COND_V(p_pattern.is_empty(), nullptr);
	for (Node *child : _nd->children) {
		if (owned && !child->_nd->owner) {
			continue;
		}
		if (String(child->_nd->name).match(pattern)) {
			return child;
		}
		if (!recursive) {
			continue;
		}
		Node *ret = child->find_child(pattern, true, owned);
		if (ret) {
			return ret;
		}
	}
	return nullptr;
}

// Collects matches depth-first, each node before its descendants. An empty pattern or an empty
// type matches anything, but both may not be empty.
TypedArray<Node> Node::find_children(const String &pattern, const String &type, bool recursive, bool owned) const {
	const String &p_pattern = pattern;
	const String &p_type = type;
	TypedArray<Node> ret;
	ERR_FAIL_COND_V(p_pattern.is_empty() && p_type.is_empty(), ret);
	for (Node *child : _nd->children) {
		if (owned && !child->_nd->owner) {
			continue;
		}
		if (pattern.is_empty() || String(child->_nd->name).match(pattern)) {
			if (type.is_empty() || child->is_class(type)) {
				ret.push_back(child);
			}
		}
		if (recursive) {
			TypedArray<Node> sub = child->find_children(pattern, type, true, owned);
			for (int64_t i = 0; i < sub.size(); i++) {
				ret.push_back(sub[i]);
			}
		}
	}
	return ret;
}

// Tests ancestors from the nearest upward. This node itself is not tested.
Node *Node::find_parent(const String &pattern) const {
	for (Node *p = _nd->parent; p; p = p->_nd->parent) {
		if (String(p->_nd->name).match(pattern)) {
			return p;
		}
	}
	return nullptr;
}

// Builds an absolute path of names from the root down, for example '/root/Main/Player'.
NodePath Node::get_path() const {
	ERR_FAIL_COND_V_MSG(!is_inside_tree(), NodePath(), "Cannot get path of node as it is not in a scene tree.");
	std::vector<StringName> names;
	for (const Node *n = this; n; n = n->_nd->parent) {
		names.insert(names.begin(), n->_nd->name);
	}
	return NodePath::_from_parts(names, {}, true);
}

// Finds the nearest common ancestor by walking up from node until one of this node's ancestors is
// met. The path is built backwards, target names going up and then one '..' per level above this
// node, and reversed at the end. For example, from A/B/C to A/D, [D, .., ..] becomes '../../D'.
NodePath Node::get_path_to(Node *node, bool use_unique_path) const {
	ERR_FAIL_NULL_V(node, NodePath());
	if (this == node) {
		return NodePath(".");
	}
	std::vector<const Node *> visited;
	for (const Node *n = this; n; n = n->_nd->parent) {
		visited.push_back(n);
	}
	const Node *common_parent = node;
	while (common_parent) {
		if (std::find(visited.begin(), visited.end(), common_parent) != visited.end()) {
			break;
		}
		common_parent = common_parent->_nd->parent;
	}
	ERR_FAIL_NULL_V(common_parent, NodePath());

	std::vector<StringName> path;
	const StringName &up = name_dotdot();
	if (use_unique_path) {
		bool is_detected = false;
		// On the way up from the target, the first node that shares this node's owner and is
		// marked unique ends the descent part as a '%Name' hop.
		for (const Node *n = node; n != common_parent; n = n->_nd->parent) {
			if (n->_nd->unique_name_in_owner && n->_nd->owner == _nd->owner) {
				path.push_back(StringName(String("%") + String(n->_nd->name)));
				is_detected = true;
				break;
			}
			path.push_back(n->_nd->name);
		}
		if (!is_detected) {
			for (const Node *n = this; n != common_parent; n = n->_nd->parent) {
				if (n->_nd->unique_name_in_owner && n->_nd->owner == _nd->owner) {
					// Climb no further: the unique node names the way from here.
					path.clear();
					const Node *target = node;
					std::vector<StringName> down;
					for (const Node *m = target; m != common_parent; m = m->_nd->parent) {
						down.push_back(m->_nd->name);
					}
					path = down;
					path.push_back(up);
					break;
				}
				path.push_back(up);
			}
		}
	} else {
		for (const Node *n = node; n != common_parent; n = n->_nd->parent) {
			path.push_back(n->_nd->name);
		}
		for (const Node *n = this; n != common_parent; n = n->_nd->parent) {
			path.push_back(up);
		}
	}
	std::reverse(path.begin(), path.end());
	return NodePath::_from_parts(path, {}, false);
}

// ---------------------------------------------------------------- groups

void Node::add_to_group(const StringName &group, bool persistent) {
	// Rejects an empty name and ignores a group already joined. The tree's group list is updated
	// only while inside; _propagate_enter_tree registers the rest on entry.
	ERR_FAIL_COND(!String(group).length());
	for (const auto &entry : _nd->groups) {
		if (entry.first == group) {
			return;
		}
	}
	_nd->groups.emplace_back(group, persistent);
	if (_nd->inside_tree) {
		internal::SceneLoop::tree_add_to_group(_nd->tree, group, this);
	}
}

// A group the node is not in is ignored.
void Node::remove_from_group(const StringName &group) {
	for (size_t i = 0; i < _nd->groups.size(); i++) {
		if (_nd->groups[i].first == group) {
			_nd->groups.erase(_nd->groups.begin() + i);
			if (_nd->inside_tree) {
				internal::SceneLoop::tree_remove_from_group(_nd->tree, group, this);
			}
			return;
		}
	}
}

bool Node::is_in_group(const StringName &group) const {
	for (const auto &entry : _nd->groups) {
		if (entry.first == group) {
			return true;
		}
	}
	return false;
}

TypedArray<StringName> Node::get_groups() const {
	TypedArray<StringName> groups;
	for (const auto &entry : _nd->groups) {
		groups.push_back(entry.first);
	}
	return groups;
}

// ---------------------------------------------------------------- processing

void Node::set_process(bool enable) {
	// Plain flags. _notification sets the process and input flags on READY when the class
	// overrides the matching virtual.
	_nd->process = enable;
}

bool Node::is_processing() const {
	return _nd->process;
}

void Node::set_physics_process(bool enable) {
	_nd->physics_process = enable;
}

bool Node::is_physics_processing() const {
	return _nd->physics_process;
}

void Node::set_process_internal(bool enable) {
	_nd->process_internal = enable;
}

bool Node::is_processing_internal() const {
	return _nd->process_internal;
}

void Node::set_physics_process_internal(bool enable) {
	_nd->physics_process_internal = enable;
}

bool Node::is_physics_processing_internal() const {
	return _nd->physics_process_internal;
}

// Reads the tree's shared delta, or 0 outside a tree.
double Node::get_process_delta_time() const {
	if (_nd->tree) {
		return _nd->tree->_tree_data().process_time;
	}
	return 0.0;
}

double Node::get_physics_process_delta_time() const {
	if (_nd->tree) {
		return _nd->tree->_tree_data().physics_time;
	}
	return 0.0;
}

void Node::set_process_priority(int32_t priority) {
	_nd->process_priority = priority;
}

int32_t Node::get_process_priority() const {
	return _nd->process_priority;
}

void Node::set_physics_process_priority(int32_t priority) {
	_nd->physics_process_priority = priority;
}

int32_t Node::get_physics_process_priority() const {
	return _nd->physics_process_priority;
}

void Node::set_process_input(bool enable) {
	_nd->input = enable;
}

bool Node::is_processing_input() const {
	return _nd->input;
}

void Node::set_process_shortcut_input(bool enable) {
	_nd->shortcut_input = enable;
}

bool Node::is_processing_shortcut_input() const {
	return _nd->shortcut_input;
}

void Node::set_process_unhandled_input(bool enable) {
	_nd->unhandled_input = enable;
}

bool Node::is_processing_unhandled_input() const {
	return _nd->unhandled_input;
}

void Node::set_process_unhandled_key_input(bool enable) {
	_nd->unhandled_key_input = enable;
}

bool Node::is_processing_unhandled_key_input() const {
	return _nd->unhandled_key_input;
}

// Accepts the five modes 0..4. Outside a tree the mode is only stored. Inside, the old and new
// enabled and can-process states are compared, and only the ones that changed are notified to this
// node and its inheriting descendants.
void Node::set_process_mode(Node::ProcessMode mode) {
	ERR_FAIL_INDEX(int(mode), 5);
	if (_nd->process_mode == mode) {
		return;
	}
	if (!is_inside_tree()) {
		_nd->process_mode = mode;
		return;
	}
	// Sampled before the root check, so a refused Inherit returns with nothing changed.
	bool prev_can_process = can_process();
	bool prev_enabled = _is_enabled();
	if (mode == PROCESS_MODE_INHERIT && _nd->parent == nullptr) {
		ERR_PRINT("The root node can't be set to Inherit process mode.");
		return;
	}
	_nd->process_mode = mode;
	bool next_can_process = can_process();
	bool next_enabled = _is_enabled();
	if (prev_enabled != next_enabled) {
		_propagate_process_owner_notification(next_enabled ? NOTIFICATION_ENABLED : NOTIFICATION_DISABLED);
	}
	if (prev_can_process != next_can_process) {
		_propagate_process_owner_notification(next_can_process ? NOTIFICATION_UNPAUSED : NOTIFICATION_PAUSED);
	}
}

Node::ProcessMode Node::get_process_mode() const {
	return _nd->process_mode;
}

// The first non-Inherit mode going up decides; for example, Inherit under Disabled acts as
// Disabled. With no such ancestor the mode is Pausable.
Node::ProcessMode Node::_get_effective_process_mode() const {
	for (const Node *n = this; n; n = n->_nd->parent) {
		if (n->_nd->process_mode != PROCESS_MODE_INHERIT) {
			return n->_nd->process_mode;
		}
	}
	return PROCESS_MODE_PAUSABLE;
}

bool Node::_is_enabled() const {
	return _get_effective_process_mode() != PROCESS_MODE_DISABLED;
}

// Stops at children that have their own mode, since their effective mode did not change.
void Node::_propagate_process_owner_notification(int p_what) {
	notification(p_what);
	std::vector<Node *> children = _nd->children;
	for (Node *child : children) {
		if (child->_nd->process_mode == PROCESS_MODE_INHERIT) {
			child->_propagate_process_owner_notification(p_what);
		}
	}
}

// Pausable runs only while unpaused and When Paused only while paused. Always and Disabled ignore
// the pause.
bool Node::_can_process_when(bool p_paused) const {
	ProcessMode mode = _get_effective_process_mode();
	if (mode == PROCESS_MODE_DISABLED) {
		return false;
	}
	if (mode == PROCESS_MODE_ALWAYS) {
		return true;
	}
	if (p_paused) {
		return mode == PROCESS_MODE_WHEN_PAUSED;
	}
	return mode == PROCESS_MODE_PAUSABLE;
}

// Outside a tree this logs an error and returns false.
bool Node::can_process() const {
	ERR_FAIL_COND_V(!is_inside_tree(), false);
	return _can_process_when(_nd->tree->is_paused());
}

void Node::set_process_thread_group(Node::ProcessThreadGroup mode) {
	_nd->thread_group = mode;
}

Node::ProcessThreadGroup Node::get_process_thread_group() const {
	return _nd->thread_group;
}

void Node::set_process_thread_messages(BitField<Node::ProcessThreadMessages> flags) {
	_nd->thread_messages = int64_t(flags);
}

BitField<Node::ProcessThreadMessages> Node::get_process_thread_messages() const {
	return BitField<Node::ProcessThreadMessages>(_nd->thread_messages);
}

void Node::set_process_thread_group_order(int32_t order) {
	_nd->thread_group_order = order;
}

int32_t Node::get_process_thread_group_order() const {
	return _nd->thread_group_order;
}

// ---------------------------------------------------------------- misc state

void Node::set_scene_file_path(const String &scene_file_path) {
	_nd->scene_file_path = scene_file_path;
}

String Node::get_scene_file_path() const {
	return _nd->scene_file_path;
}

void Node::set_editor_description(const String &editor_description) {
	_nd->editor_description = editor_description;
}

String Node::get_editor_description() const {
	return _nd->editor_description;
}

void Node::set_display_folded(bool fold) {
	_nd->display_folded = fold;
}

bool Node::is_displayed_folded() const {
	return _nd->display_folded;
}

void Node::set_scene_instance_load_placeholder(bool load_placeholder) {
	_nd->load_placeholder = load_placeholder;
}

bool Node::get_scene_instance_load_placeholder() const {
	return _nd->load_placeholder;
}

// Only for descendants of this node. The flag is stored on the descendant's own data.
void Node::set_editable_instance(Node *node, bool is_editable) {
	ERR_FAIL_NULL(node);
	ERR_FAIL_COND(!is_ancestor_of(node));
	node->_nd->editable_instance = is_editable;
}

// Null gives false without an error.
bool Node::is_editable_instance(Node *node) const {
	if (!node) {
		return false;
	}
	ERR_FAIL_COND_V(!is_ancestor_of(node), false);
	return node->_nd->editable_instance;
}

// With recursive set, the id goes to the whole subtree, internal children included.
void Node::set_multiplayer_authority(int32_t id, bool recursive) {
	_nd->multiplayer_authority = id;
	if (recursive) {
		for (Node *child : _nd->children) {
			child->set_multiplayer_authority(id, true);
		}
	}
}

int32_t Node::get_multiplayer_authority() const {
	return _nd->multiplayer_authority;
}

// True only when the stored authority id is 1.
bool Node::is_multiplayer_authority() const {
	return _nd->multiplayer_authority == 1;
}

// Outside a tree nothing is signalled.
void Node::update_configuration_warnings() {
	if (_nd->tree) {
		_nd->tree->emit_signal("node_configuration_warning_changed", this);
	}
}

void Node::print_orphan_nodes() {
}

// ---------------------------------------------------------------- notifications and calls

void Node::propagate_notification(int32_t what) {
	// The node is notified before its children, over a copy of the child list. blocked stays
	// raised meanwhile, so handlers cannot add, remove or move this node's children.
	_nd->blocked++;
	notification(what);
	std::vector<Node *> children = _nd->children;
	for (Node *child : children) {
		child->propagate_notification(what);
	}
	_nd->blocked--;
}

// With parent_first the node is called before its descendants, otherwise after them. Nodes without
// the method are skipped silently.
void Node::propagate_call(const StringName &method, const Array &args, bool parent_first) {
	_nd->blocked++;
	if (parent_first && has_method(method)) {
		callv(method, args);
	}
	std::vector<Node *> children = _nd->children;
	for (Node *child : children) {
		child->propagate_call(method, args, parent_first);
	}
	if (!parent_first && has_method(method)) {
		callv(method, args);
	}
	_nd->blocked--;
}

// The thread-group variants defer through set_deferred and call_deferred, while the thread-safe
// ones act at once.
void Node::set_deferred_thread_group(const StringName &property, const Variant &value) {
	set_deferred(property, value);
}

void Node::notify_deferred_thread_group(int32_t what) {
	call_deferred("notification", what);
}

void Node::set_thread_safe(const StringName &property, const Variant &value) {
	set(property, value);
}

void Node::notify_thread_safe(int32_t what) {
	notification(what);
}

// ---------------------------------------------------------------- printing

namespace {

// Writes one line per node: its path relative to p_root, in pre-order over ordinary children only.
// The root itself prints as '.'.
void tree_string(const Node *p_root, const Node *p_node, String &r_str) {
	r_str += p_root->get_path_to(const_cast<Node *>(p_node))._to_string() + String("\n");
	for (int32_t i = 0; i < p_node->get_child_count(); i++) {
		tree_string(p_root, p_node->get_child(i), r_str);
	}
}

// The last child of a parent gets the closing glyph and passes blank indentation down. Other
// children pass a vertical bar down.
void tree_string_pretty(const Node *p_node, const String &p_prefix, bool p_last, String &r_str) {
	String new_prefix = p_last ? String::utf8(" ┖╴") : String::utf8(" ┠╴");
	r_str += p_prefix + new_prefix + String(p_node->get_name()) + String("\n");
	int32_t count = p_node->get_child_count();
	for (int32_t i = 0; i < count; i++) {
		String child_prefix = p_last ? String::utf8("   ") : String::utf8(" ┃ ");
		tree_string_pretty(p_node->get_child(i), p_prefix + child_prefix, i == count - 1, r_str);
	}
}

} // namespace

String Node::get_tree_string() {
	String str;
	tree_string(this, this, str);
	return str;
}

String Node::get_tree_string_pretty() {
	String str;
	tree_string_pretty(this, String(), true, str);
	return str;
}

void Node::print_tree() {
	internal::print_line(get_tree_string());
}

void Node::print_tree_pretty() {
	internal::print_line(get_tree_string_pretty());
}

// ---------------------------------------------------------------- reparenting, replacing, duplicating

void Node::reparent(Node *new_parent, bool keep_global_transform) {
	internal::NodeData &data = *_nd;
	ERR_FAIL_NULL(new_parent);
	// A node without a parent cannot be reparented. Moving to the current parent does nothing.
	ERR_FAIL_NULL_MSG(data.parent, "Node needs a parent to be reparented.");
	if (new_parent == data.parent) {
		return;
	}

	// What the node's transform is in the world, when it has one.
	Node2D *node_2d = Object::cast_to<Node2D>(this);
	Node3D *node_3d = Object::cast_to<Node3D>(this);
	Control *control = Object::cast_to<Control>(this);
	Transform2D global_2d;
	Transform3D global_3d;
	// Node2D is tested before Control and Node3D, so each node reads and restores exactly one kind
	// of transform.
	if (node_2d) {
		global_2d = node_2d->get_global_transform();
	} else if (control) {
		global_2d = control->get_global_transform();
	} else if (node_3d) {
		global_3d = node_3d->get_global_transform();
	}

	// As in 4.2: a plain remove and add, so leaving the tree clears every owner outside the moved branch.
	data.parent->remove_child(this);
	new_parent->add_child(this);

	// Restored after add_child, once the new parent's transform applies. A Control gets back only
	// its global position.
	if (keep_global_transform) {
		if (node_2d) {
			node_2d->set_global_transform(global_2d);
		} else if (control) {
			control->set_global_position(global_2d.get_origin());
		} else if (node_3d) {
			node_3d->set_global_transform(global_3d);
		}
	}
}

// The replacement must have no parent. It takes this node's place at the same index, and every
// child of this node is moved under it in order. It takes over this node's owner and every node
// this node owned, plus the scene file path. Groups are copied only with keep_groups.
void Node::replace_by(Node *node, bool keep_groups) {
	internal::NodeData &data = *_nd;
	ERR_FAIL_NULL(node);
	ERR_FAIL_COND(node->_nd->parent);

	// The owned list and the owner are read before this node is removed, because the removal
	// clears this node's owner.
	std::vector<Node *> owned = data.owned;
	std::vector<Node *> owned_by_owner;
	Node *owner = (data.owner == this) ? node : data.owner;

	if (keep_groups) {
		for (const auto &group : data.groups) {
			node->add_to_group(group.first, group.second);
		}
	}

	for (Node *n : data.owned) {
		owned_by_owner.push_back(n);
	}

	emit_signal("replacing_by", node);

	Node *parent = data.parent;
	int index_in_parent = get_index(false);
	if (data.parent) {
		parent->remove_child(this);
		parent->add_child(node);
		parent->move_child(node, index_in_parent);
	}

	emit_signal("replacing_by", node);

	// Always takes index 0, so the children keep their order under the replacement.
	while (get_child_count()) {
		Node *child = get_child(0);
		remove_child(child);
		if (!child->_nd->owner) {
			// Children without an owner (added by code) go along too.
		}
		node->add_child(child);
	}

	node->set_owner(owner);
	for (Node *n : owned) {
		n->set_owner(node);
	}
	node->set_scene_file_path(get_scene_file_path());
}

namespace {

// Copies the stored properties (and the script) of one node onto another.
void copy_stored_properties(const Node *p_from, Node *p_to, int p_flags) {
	if (p_flags & Node::DUPLICATE_SCRIPTS) {
		Variant script = p_from->get_script();
		if (script.get_type() != Variant::NIL) {
			p_to->set_script(script);
		}
	}
	// Only properties with the storage usage flag are copied. 'script' is skipped because it was
	// handled above. Each value goes through a deep Variant duplicate.
	TypedArray<Dictionary> props = p_from->get_property_list();
	for (int64_t i = 0; i < props.size(); i++) {
		Dictionary prop = props[i];
		int64_t usage = prop.get("usage", int64_t(0));
		if (!(usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		StringName name = prop.get("name", StringName());
		if (name == StringName("script")) {
			continue;
		}
		p_to->set(name, p_from->get(name).duplicate(true));
	}
}

// The nodes that sit inside an instance's branch without being made by it (added under an editable
// instance): each topmost such node, in tree order. The instance's own nodes are owned by it or by an
// instance nested in it; the instance's direct children are left to the caller.
std::vector<const Node *> nodes_added_inside_instance(const Node *p_instance) {
	// Walks breadth-first over the instance's own nodes. A child owned by the instance or by a
	// nested instance root is descended into. Any other child is recorded, unless it sits directly
	// under p_instance, and is not descended into, so only the topmost node of each added branch
	// appears. A descended child with a scene file path becomes an owner root too.
	std::vector<const Node *> added;
	std::vector<const Node *> instance_roots = { p_instance };
	std::vector<const Node *> branch = { p_instance };
	for (size_t i = 0; i < branch.size(); i++) {
		for (int32_t j = 0; j < branch[i]->get_child_count(); j++) {
			const Node *child = branch[i]->get_child(j);
			const bool made_by_instance = std::find(instance_roots.begin(), instance_roots.end(), child->get_owner()) != instance_roots.end();
			if (!made_by_instance) {
				if (branch[i] != p_instance) {
					added.push_back(child);
				}
				continue;
			}
			branch.push_back(child);
			if (!child->get_scene_file_path().is_empty()) {
				instance_roots.push_back(child);
			}
		}
	}
	return added;
}

} // namespace

// With DUPLICATE_USE_INSTANTIATION and a registered instantiator, a scene-file node is rebuilt
// from its file. Otherwise a fresh object of the same engine class is made. Stored properties,
// name, groups and children are then copied in that order. If any child fails to copy, the partial
// copy is deleted and null is returned.
Node *Node::_duplicate(int p_flags) const {
	Node *node = nullptr;
	bool instantiated = false;
	if ((p_flags & DUPLICATE_USE_INSTANTIATION) && !get_scene_file_path().is_empty() && internal::scene_file_instantiator()) {
		node = internal::scene_file_instantiator()(get_scene_file_path());
		ERR_FAIL_NULL_V(node, nullptr);
		node->set_scene_instance_load_placeholder(get_scene_instance_load_placeholder());
		instantiated = true;
	} else {
		Object *obj = internal::ClassRegistry::instantiate(_get_engine_class_name());
		// When the registry returns an object with a different engine class name, the name is
		// overwritten with the source's.
		if (obj && obj->_get_engine_class_name() != _get_engine_class_name()) {
			obj->_set_engine_class_name(_get_engine_class_name());
		}
		ERR_FAIL_NULL_V(obj, nullptr);
		node = Object::cast_to<Node>(obj);
		// An object that is not a Node is freed before the call fails.
		if (!node) {
			memdelete(obj);
			ERR_FAIL_V(nullptr);
		}
	}

	if (!get_scene_file_path().is_empty()) {
		node->set_scene_file_path(get_scene_file_path());
		node->_nd->editable_instance = _nd->editable_instance;
	}

	// Every stored property, in list order; for an instance, also those of the nodes the instance made.
	copy_stored_properties(this, node, p_flags);
	// The properties of instance-made nodes are copied to their counterparts in the new instance,
	// matched by relative path.
	if (instantiated) {
		std::vector<Node *> branch;
		internal::collect_branch(const_cast<Node *>(this), branch);
		for (Node *n : branch) {
			if (n != this && n->_nd->owner == this) {
				Node *target = node->get_node_or_null(get_path_to(n));
				if (target) {
					copy_stored_properties(n, target, p_flags);
				}
			}
		}
	}

	if (get_name() != StringName()) {
		node->set_name(get_name());
	}

	if (p_flags & DUPLICATE_GROUPS) {
		for (const auto &group : _nd->groups) {
			node->add_to_group(group.first, group.second);
		}
	}

	for (int i = 0; i < get_child_count(); i++) {
		if (instantiated && get_child(i)->_nd->owner == this) {
			continue; // part of the instance
		}
		Node *dup = get_child(i)->_duplicate(p_flags);
		if (!dup) {
			memdelete(node);
			return nullptr;
		}
		node->add_child(dup);
		// add_child appends, so unless the duplicate is already last it is moved to index i, the
		// source child's index.
		if (i < node->get_child_count() - 1) {
			node->move_child(dup, i);
		}
	}

	// The instance made from the scene file lacks the nodes added inside its branch: they are copied to their place.
	if (instantiated) {
		for (const Node *added : nodes_added_inside_instance(this)) {
			Node *parent = node->get_node_or_null(get_path_to(added->get_parent()));
			Node *dup = parent ? added->_duplicate(p_flags) : nullptr;
			if (!dup) {
				memdelete(node);
				return nullptr;
			}
			parent->add_child(dup);
			// Placed at the source node's index, unless that is already the last place.
			int32_t index = added->get_index();
			if (index < parent->get_child_count() - 1) {
				parent->move_child(dup, index);
			}
		}
	}
	return node;
}

namespace {

// Connections of the original branch are copied to the copy; targets inside the branch follow the copy.
void duplicate_signals(const Node *p_original, Node *p_copy, const Node *p_node) {
	// Only the original and its descendants are handled.
	if (p_node != p_original && !(p_original->is_ancestor_of(const_cast<Node *>(p_node)))) {
		return;
	}
	// The counterpart is found by the same relative path in the copy. A node with no counterpart
	// is skipped, but its children are still visited.
	Node *copy = p_original == p_node ? p_copy : p_copy->get_node_or_null(p_original->get_path_to(const_cast<Node *>(p_node)));
	if (copy) {
		const internal::ObjectData &od = p_node->_data();
		for (const auto &entry : od.connections) {
			for (const internal::SignalConnection &connection : entry.second) {
				if (!(connection.flags & Object::CONNECT_PERSIST)) {
					continue;
				}
				// Connections by method name follow the copy; a target inside the branch maps to its copy.
				Node *target = Object::cast_to<Node>(connection.callable.get_object());
				if (!target || connection.callable.is_custom() || connection.callable.get_method() == StringName()) {
					continue;
				}
				Node *copy_target = target;
				NodePath target_path = p_original->get_path_to(target);
				// If the target's path from the original also resolves from the copy, that node
				// becomes the target. Otherwise the original target is kept.
				if (p_copy->has_node(target_path)) {
					copy_target = p_copy->get_node_or_null(target_path);
				}
				Callable callable = Callable(copy_target, connection.callable.get_method());
				// A connection that already exists is not added twice.
				if (!copy->is_connected(entry.first, callable)) {
					copy->connect(entry.first, callable, connection.flags);
				}
			}
		}
	}
	for (int i = 0; i < p_node->get_child_count(); i++) {
		duplicate_signals(p_original, p_copy, p_node->get_child(i));
	}
}

} // namespace

// Signals are copied only after the whole branch exists, since a connection may point at any node
// inside it.
Node *Node::duplicate(int32_t flags) const {
	Node *dupe = _duplicate(flags);
	if (dupe && (flags & DUPLICATE_SIGNALS)) {
		duplicate_signals(this, dupe, this);
	}
	return dupe;
}

// ---------------------------------------------------------------- properties by name

bool Node::_set(const StringName &p_name, const Variant &p_value) {
	// 'process_thread_messages' and '_import_path' are written straight to the data. Every other
	// name goes through its setter, so a name is validated and made unique among siblings, and an
	// owner must be an ancestor.
	const internal::NameText name(p_name);
	if (name == "name") {
		set_name(p_value);
	} else if (name == "unique_name_in_owner") {
		set_unique_name_in_owner(p_value);
	} else if (name == "scene_file_path") {
		set_scene_file_path(p_value);
	} else if (name == "owner") {
		set_owner(Object::cast_to<Node>(p_value.operator Object *()));
	} else if (name == "process_mode") {
		set_process_mode(ProcessMode(int64_t(p_value)));
	} else if (name == "process_priority") {
		set_process_priority(p_value);
	} else if (name == "process_physics_priority") {
		set_physics_process_priority(p_value);
	} else if (name == "process_thread_group") {
		set_process_thread_group(ProcessThreadGroup(int64_t(p_value)));
	} else if (name == "process_thread_group_order") {
		set_process_thread_group_order(p_value);
	} else if (name == "process_thread_messages") {
		_nd->thread_messages = p_value;
	} else if (name == "editor_description") {
		set_editor_description(p_value);
	} else if (name == "_import_path") {
		_nd->import_path = p_value;
	} else {
		return false;
	}
	return true;
}

// Answers the same names as _set. The owner comes back as an object Variant, and enums come back
// as int64.
bool Node::_get(const StringName &p_name, Variant &r_ret) const {
	const internal::NameText name(p_name);
	if (name == "name") {
		r_ret = get_name();
	} else if (name == "unique_name_in_owner") {
		r_ret = is_unique_name_in_owner();
	} else if (name == "scene_file_path") {
		r_ret = get_scene_file_path();
	} else if (name == "owner") {
		r_ret = Variant(static_cast<const Object *>(get_owner()));
	} else if (name == "process_mode") {
		r_ret = int64_t(get_process_mode());
	} else if (name == "process_priority") {
		r_ret = get_process_priority();
	} else if (name == "process_physics_priority") {
		r_ret = get_physics_process_priority();
	} else if (name == "process_thread_group") {
		r_ret = int64_t(get_process_thread_group());
	} else if (name == "process_thread_group_order") {
		r_ret = get_process_thread_group_order();
	} else if (name == "process_thread_messages") {
		r_ret = _nd->thread_messages;
	} else if (name == "editor_description") {
		r_ret = get_editor_description();
	} else if (name == "_import_path") {
		r_ret = _nd->import_path;
	} else {
		return false;
	}
	return true;
}

} // namespace godot

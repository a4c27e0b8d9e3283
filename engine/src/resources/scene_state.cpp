/*
 * Converts between a live node tree and SceneStateData. SceneStateData holds shared tables of
 * names, values and node paths, plus node and connection records that point into those tables by
 * index. pack walks the tree twice, once with parse_node for nodes and once with parse_connections
 * for signals; it interns names and values through PackContext and leaves out whatever the scenes
 * the tree came from already store. instantiate rebuilds nodes in record order, then resolves node
 * paths, local resources and connections. get_bundled_scene and set_bundled_scene flatten records
 * to integer arrays and back, and SceneState reads them through index accessors.
 */
#include <godot_cpp/classes/scene_state.hpp>

#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/script.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "core/object_data.h"
#include "core/property_infos.h"
#include "resources/class_catalogue.h"
#include "resources/scene_state_data.h"
#include "scene/node_data.h"
#include "variant/variant_ops.h"

#include <cmath>
#include <unordered_map>

namespace godot {

namespace internal {

namespace {

// Values keyed as the engine's variant map keys them: same type and same content.
class VariantIndex {
	// Values grouped by hash; a bucket can hold unequal values whose hashes collide.
	std::unordered_map<uint32_t, std::vector<int>> _buckets;
	std::vector<Variant> _values;

public:
	// Returns the index of an equal value already stored, or appends the value. Equal means the
	// same Variant type and variant_hash_compare true. So an int 1 and a float 1.0 get separate
	// entries, while two properties both set to 1.0 share one.
	int get(const Variant &p_value) {
		uint32_t hash = variant_hash(p_value, 0);
		std::vector<int> &bucket = _buckets[hash];
		for (int index : bucket) {
			if (_values[size_t(index)].get_type() == p_value.get_type() && variant_hash_compare(_values[size_t(index)], p_value)) {
				return index;
			}
		}
		int index = int(_values.size());
		_values.push_back(p_value);
		bucket.push_back(index);
		return index;
	}
	const std::vector<Variant> &values() const { return _values; }
};

class NameIndex {
	std::unordered_map<StringName, int> _map;
	std::vector<StringName> _names;

public:
	// Interns names; the first occurrence fixes the index that records store.
	int get(const StringName &p_name) {
		auto it = _map.find(p_name);
		if (it != _map.end()) {
			return it->second;
		}
		int index = int(_names.size());
		_map[p_name] = index;
		_names.push_back(p_name);
		return index;
	}
	const std::vector<StringName> &names() const { return _names; }
};

// Nodes in the order they were first met, with their index.
class NodeIndex {
	std::unordered_map<const Node *, int> _map;
	std::vector<const Node *> _nodes;

public:
	bool has(const Node *p_node) const { return _map.count(p_node) > 0; }
	int at(const Node *p_node) const { return _map.at(p_node); }
	// add appends only nodes not seen before, so its indices follow first-use order. set only
	// remaps and never appends, so nodes() lists only the nodes given to add.
	int add(const Node *p_node) {
		auto it = _map.find(p_node);
		if (it != _map.end()) {
			return it->second;
		}
		int index = int(_nodes.size());
		_map[p_node] = index;
		_nodes.push_back(p_node);
		return index;
	}
	void set(const Node *p_node, int p_index) { _map[p_node] = p_index; }
	const std::vector<const Node *> &nodes() const { return _nodes; }
	const std::unordered_map<const Node *, int> &map() const { return _map; }
};

// A scene state and a record id inside it. The id may be one that find_node_by_path hands out for
// a base-scene node.
struct PackState {
	Ref<SceneState> state;
	int node = -1;
};

// Shared by parse_node and parse_connections during one pack call. pack copies the names and
// values out after both walks, so the indices in the records stay valid.
struct PackContext {
	NameIndex names;
	VariantIndex variants;
	NodeIndex node_map; // saved nodes and their record index
	NodeIndex nodepath_map; // nodes referred to by path
	std::vector<PropertyInfo> property_infos; // the listing of the node being parsed, reused node after node
};

// Text form used as the node_path_cache key, so equal path texts find the same entry.
String node_path_key(const NodePath &p_path) {
	return String(p_path);
}

// Keeps only the names of the path; subnames are dropped.
std::vector<String> path_parts(const NodePath &p_path) {
	std::vector<String> parts;
	for (int64_t i = 0; i < p_path.get_name_count(); i++) {
		parts.push_back(String(p_path.get_name(i)));
	}
	return parts;
}

// Follows p_state and then its base scenes, collecting each state that has a record for p_path.
// Entries go to the front of the chain, so the deepest base comes first and p_state last; the
// chain is then appended to r_stack. Returns whether any state had the node.
bool collect_inheritance_chain(const Ref<SceneState> &p_state, const NodePath &p_path, std::vector<PackState> &r_stack) {
	bool found = false;
	std::vector<PackState> chain;
	Ref<SceneState> state = p_state;
	while (state.is_valid()) {
		int node = state->_data_ref().find_node_by_path(p_path);
		if (node >= 0) {
			chain.insert(chain.begin(), PackState{ state, node });
			found = true;
		}
		state = state->_data_ref().base_scene_state();
	}
	r_stack.insert(r_stack.end(), chain.begin(), chain.end());
	return found;
}

// The states of the scenes a node comes from, nearest last; r_instantiated_by_owner is false when
// the node comes from the scene the owner inherits.
std::vector<PackState> get_node_states_stack(const Node *p_node, const Node *p_owner, bool *r_instantiated_by_owner) {
	// Walks up through owners. Each instanced scene met on the way adds its chain, and reaching
	// p_owner adds the owner's inherited chain and stops. With a null p_owner the walk continues
	// through every owner to the top.
	if (r_instantiated_by_owner) {
		*r_instantiated_by_owner = true;
	}
	std::vector<PackState> stack;
	const Node *n = p_node;
	while (n) {
		if (n == p_owner) {
			Ref<SceneState> state = NodeSceneStates::get_inherited_state(n);
			if (collect_inheritance_chain(state, n->get_path_to(const_cast<Node *>(p_node)), stack)) {
				if (r_instantiated_by_owner) {
					*r_instantiated_by_owner = false;
				}
			}
			break;
		} else if (!n->get_scene_file_path().is_empty()) {
			Ref<SceneState> state = NodeSceneStates::get_instance_state(n);
			collect_inheritance_chain(state, n->get_path_to(const_cast<Node *>(p_node)), stack);
		}
		n = n->get_owner();
	}
	return stack;
}

// p_class: the node's class, as get_class names it.
Variant property_default_from_stack(const Node *p_node, const StringName &p_class, const StringName &p_property, bool &r_valid, const std::vector<PackState> &p_stack) {
	// Tries in order: the first stack entry that stores the property, the script's exported
	// default (editor only), the class default, and finally the numbered-entry rule. r_valid stays
	// false when none applies.
	r_valid = false;
	for (const PackState &entry : p_stack) {
		bool found = false;
		Variant value = entry.state->_data_ref().property_value(entry.node, p_property, found);
		if (found) {
			r_valid = true;
			return value;
		}
	}
	Variant value;
	// The editor knows the defaults of exported script variables; a game does not.
	if (Engine::get_singleton()->is_editor_hint()) {
		Ref<Script> script = p_node->get_script();
		if (script.is_valid() && script->_get_exported_default(p_property, value)) {
			r_valid = true;
			return value;
		}
	}
	if (ClassCatalogue::get_property_default(p_class, p_property, value)) {
		r_valid = true;
		return value;
	}
	// Numbered entries (name/0, name/1, ...) default to null.
	String name = p_property;
	// For example, "points/3" is valid with a null default, while "points/" (slash last) and "a/b"
	// are not.
	int64_t slash = name.rfind("/");
	if (slash != -1 && slash < name.length() - 1) {
		bool digits = true;
		for (int64_t i = slash + 1; i < name.length(); i++) {
			if (name[i] < '0' || name[i] > '9') {
				digits = false;
				break;
			}
		}
		r_valid = digits;
	}
	return Variant();
}

// Groups of a node with their persistent flag.
std::vector<std::pair<StringName, bool>> node_groups(const Node *p_node) {
	// Returned by value, so the caller loops over its own copy of the list.
	return p_node->_node_data().groups;
}

// Appends a record for p_node when it has something to store, then recurses into every child,
// internal ones included. p_parent_idx is the parent's record index, or NO_PARENT_SAVED when the
// parent got no record.
Error parse_node(SceneStateData &r_state, Node *p_owner, Node *p_node, int p_parent_idx, PackContext &r_context) {
	// Only the scene's own nodes (and those of editable instances) are saved.
	if (p_node != p_owner && p_node->get_owner() != p_owner && !p_owner->is_editable_instance(p_node->get_owner())) {
		// Returning here skips the whole subtree under this node as well.
		return OK;
	}

	bool is_editable_instance = false;
	// An editable instance placed in this scene records its path. Nodes owned by such an instance
	// are flagged too, so their class is not stored below.
	if (p_node != p_owner && !p_node->get_scene_file_path().is_empty() && p_owner->is_editable_instance(p_node)) {
		r_state.editable_instances.push_back(p_owner->get_path_to(p_node));
		is_editable_instance = true;
	} else if (p_node->get_owner() && p_owner->is_ancestor_of(p_node->get_owner()) && p_owner->is_editable_instance(p_node->get_owner())) {
		is_editable_instance = true;
	}

	SceneStateData::NodeRecord record;
	record.name = r_context.names.get(p_node->get_name());
	record.instance = -1;

	Node *parent = p_node->get_parent();
	// No child position is stored when the scene inherits nothing and the node is the root, or is
	// owned by the root with a parent that is the root or also owned by it; instantiate then adds
	// children in record order. In inherited scenes and inside instances the position is stored,
	// so the node can be moved back into place among existing children.
	if (NodeSceneStates::get_inherited_state(p_owner).is_null() && (p_node == p_owner || (p_node->get_owner() == p_owner && (parent == p_owner || (parent && parent->get_owner() == p_owner))))) {
		record.index = -1;
	} else if (p_node == p_owner) {
		record.index = -1;
	} else {
		record.index = p_node->get_index();
	}

	bool instantiated_by_owner = false;
	std::vector<PackState> states_stack = get_node_states_stack(p_node, p_owner, &instantiated_by_owner);

	// Only instances this scene placed itself store their scene; one coming from the inherited
	// base is left to the base. A placeholder stores its path string flagged with
	// FLAG_INSTANCE_IS_PLACEHOLDER. Otherwise the scene is loaded, and a failed load aborts the
	// whole pack.
	if (!p_node->get_scene_file_path().is_empty() && p_node->get_owner() == p_owner && instantiated_by_owner) {
		if (p_node->get_scene_instance_load_placeholder()) {
			record.instance = r_context.variants.get(p_node->get_scene_file_path()) | SceneStateData::FLAG_INSTANCE_IS_PLACEHOLDER;
		} else {
			Ref<PackedScene> instance = ResourceLoader::get_singleton()->load(p_node->get_scene_file_path());
			if (instance.is_null()) {
				return ERR_CANT_OPEN;
			}
			record.instance = r_context.variants.get(instance);
		}
	}

	const StringName class_name = p_node->get_class();
	std::vector<PropertyInfo> &list = r_context.property_infos;
	// The shared list is cleared before each node's properties are listed.
	list.clear();
	get_property_infos(p_node, list);
	for (const PropertyInfo &info : list) {
		const uint32_t usage = info.usage;
		if (!(usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		// Properties marked NO_INSTANCE_STATE are kept only for nodes that no other scene
		// describes.
		if (!states_stack.empty() && (usage & PROPERTY_USAGE_NO_INSTANCE_STATE)) {
			continue;
		}
		const StringName &name = info.name;
		const Variant::Type type = info.type;
		const uint32_t hint = info.hint;
		Variant value = p_node->get(name);
		bool deferred_node_path = false;
		// An object value is replaced by its path relative to this node and flagged, so
		// instantiate can resolve it once the tree exists. A value that is already a NodePath is
		// saved as a plain path. Anything else, such as a null reference, is not saved.
		if (type == Variant::OBJECT && hint == PROPERTY_HINT_NODE_TYPE) {
			if (value.get_type() == Variant::OBJECT) {
				if (Node *target = Object::cast_to<Node>(value.operator Object *())) {
					value = p_node->get_path_to(target);
				}
				deferred_node_path = true;
			}
			if (value.get_type() != Variant::NODE_PATH) {
				continue; // never set
			}
		}

		bool valid_default = false;
		Variant default_value = property_default_from_stack(p_node, class_name, name, valid_default, states_stack);
		// Values equal to the default, within the float tolerance of is_property_value_different,
		// are left out. Without a valid default the value is always saved.
		if (valid_default && !is_property_value_different(value, default_value)) {
			continue;
		}

		SceneStateData::Property property;
		property.name = r_context.names.get(name);
		property.value = r_context.variants.get(value);
		if (deferred_node_path) {
			property.name |= SceneStateData::FLAG_PATH_PROPERTY_IS_NODE;
		}
		record.properties.push_back(property);
	}

	// Only persistent groups are saved, and a group that a scene in the stack already gives the
	// node is not repeated.
	for (const auto &group : node_groups(p_node)) {
		if (!group.second) {
			continue;
		}
		bool skip = false;
		for (const PackState &entry : states_stack) {
			if (entry.state->_data_ref().is_node_in_group(entry.node, group.first)) {
				skip = true;
				break;
			}
		}
		if (!skip) {
			record.groups.push_back(r_context.names.get(group.first));
		}
	}

	// Owner id 0 is record 0, the root, which pack always saves first. Nodes owned by another
	// scene store no owner.
	if (p_node == p_owner) {
		record.owner = -1;
	} else if (p_node->get_owner() == p_owner) {
		record.owner = 0;
	} else {
		record.owner = -1;
	}

	// Nodes described by another scene, or inside an editable instance, store TYPE_INSTANTIATED.
	// instantiate then looks them up among their parent's children instead of creating them.
	if (states_stack.empty() && !is_editable_instance) {
		record.type = r_context.names.get(StringName(p_node->get_class()));
	} else {
		record.type = SceneStateData::TYPE_INSTANTIATED;
	}

	// A node with nothing of its own gets no record unless it is the root or an instance this
	// scene placed. Its saved children then refer to their parent by path.
	bool save_node = !record.properties.empty() || !record.groups.empty();
	save_node = save_node || p_node == p_owner;
	save_node = save_node || (p_node->get_owner() == p_owner && instantiated_by_owner);

	int parent_node = SceneStateData::NO_PARENT_SAVED;
	if (save_node) {
		int index = int(r_state.nodes.size());
		r_context.node_map.set(p_node, index);
		if (p_parent_idx == SceneStateData::NO_PARENT_SAVED) {
			// The parent has no record, so the child stores FLAG_ID_IS_PATH with an index into the
			// paths that pack builds from nodepath_map.
			record.parent = SceneStateData::FLAG_ID_IS_PATH | r_context.nodepath_map.add(parent);
		} else {
			record.parent = p_parent_idx;
		}
		parent_node = index;
		r_state.nodes.push_back(record);
	}

	int32_t count = p_node->get_child_count(true);
	for (int32_t i = 0; i < count; i++) {
		Error err = parse_node(r_state, p_owner, p_node->get_child(i, true), parent_node, r_context);
		if (err != OK) {
			return err;
		}
	}
	return OK;
}

// Uses the node's record index when it was saved, otherwise a path id.
int connection_end(PackContext &r_context, const Node *p_node) {
	if (r_context.node_map.has(p_node)) {
		return r_context.node_map.at(p_node);
	}
	return SceneStateData::FLAG_ID_IS_PATH | r_context.nodepath_map.add(p_node);
}

// Climbs from p_a to the first node that is p_b or one of its ancestors; null when the two share
// no tree.
Node *find_common_parent(Node *p_a, Node *p_b) {
	for (Node *a = p_a; a; a = a->get_parent()) {
		if (a == p_b || a->is_ancestor_of(p_b)) {
			return a;
		}
	}
	return nullptr;
}

// Connection flag bit that instantiate adds for every build except the main edited scene; it is
// cleared before a connection is saved.
const int CONNECT_INHERITED = 32;

Error parse_connections(SceneStateData &r_state, Node *p_owner, Node *p_node, PackContext &r_context) {
	// Unlike parse_node, nodes without an owner are visited. Nodes owned by a scene that is not an
	// editable instance are skipped together with their subtree.
	if (p_node != p_owner && p_node->get_owner() && p_node->get_owner() != p_owner && !p_owner->is_editable_instance(p_node->get_owner())) {
		return OK;
	}

	// Only signals with connections add records: the others are not listed.
	std::vector<StringName> signal_names;
	for (const auto &entry : p_node->_data().connections) {
		if (!entry.second.empty() && p_node->has_signal(entry.first)) {
			signal_names.push_back(entry.first);
		}
	}
	// Sorting by name gives a saved order that does not depend on how the connection table
	// iterates.
	std::sort(signal_names.begin(), signal_names.end(), [](const StringName &a, const StringName &b) { return String(a) < String(b); });

	for (const StringName &signal : signal_names) {
		TypedArray<Dictionary> connections = p_node->get_signal_connection_list(signal);
		for (int64_t i = 0; i < connections.size(); i++) {
			Dictionary connection = connections[i];
			uint32_t flags = uint32_t(int64_t(connection.get("flags", 0)));
			// Only persistent connections whose target is a node are saved.
			if (!(flags & Object::CONNECT_PERSIST)) {
				continue;
			}
			Callable callable = connection.get("callable", Callable());
			Node *target = Object::cast_to<Node>(callable.get_object());
			if (target == nullptr) {
				continue;
			}
			StringName method = callable.get_method();
			Array binds = callable.get_bound_arguments();

			Node *common_parent = find_common_parent(target, p_node);
			if (common_parent == nullptr) {
				continue;
			}
			// The search starts at the closest node that could store the connection: the owner
			// itself, an instance root, or else the owner of the common parent.
			if (common_parent != p_owner && common_parent->get_scene_file_path().is_empty()) {
				common_parent = common_parent->get_owner();
			}
			// Climbs owner by owner, checking each instance state, or the owner's inherited state,
			// for the same connection by paths relative to that node. A match means that scene
			// already stores the connection, so it is not saved again.
			bool exists = false;
			while (common_parent) {
				Ref<SceneState> state = common_parent == p_owner ? NodeSceneStates::get_inherited_state(common_parent) : NodeSceneStates::get_instance_state(common_parent);
				if (state.is_valid() && state->_data_ref().has_connection(common_parent->get_path_to(p_node), signal, common_parent->get_path_to(target), method)) {
					exists = true;
					break;
				}
				if (common_parent == p_owner) {
					break;
				}
				common_parent = common_parent->get_owner();
			}
			if (exists) {
				continue;
			}

			SceneStateData::Connection record;
			record.from = connection_end(r_context, p_node);
			record.to = connection_end(r_context, target);
			record.method = r_context.names.get(method);
			record.signal = r_context.names.get(signal);
			record.flags = int(flags & ~uint32_t(CONNECT_INHERITED));
			for (int64_t j = 0; j < binds.size(); j++) {
				record.binds.push_back(r_context.variants.get(binds[j]));
			}
			r_state.connections.push_back(record);
		}
	}

	int32_t count = p_node->get_child_count(true);
	for (int32_t i = 0; i < count; i++) {
		Error err = parse_connections(r_state, p_owner, p_node->get_child(i, true), r_context);
		if (err != OK) {
			return err;
		}
	}
	return OK;
}

// Linear search that includes internal children; the first child with the name wins.
Node *child_by_name(Node *p_parent, const StringName &p_name) {
	int32_t count = p_parent->get_child_count(true);
	for (int32_t i = 0; i < count; i++) {
		Node *child = p_parent->get_child(i, true);
		if (child->get_name() == p_name) {
			return child;
		}
	}
	return nullptr;
}

// Duplicates each local-to-scene resource once per instantiate. r_local maps each source to its
// copy, so two properties holding the same resource get the same copy. Other values pass through
// unchanged.
Variant make_local_resource(const Variant &p_value, std::map<Resource *, Ref<Resource>> &r_local) {
	Ref<Resource> resource = p_value;
	if (resource.is_null() || !resource->is_local_to_scene()) {
		return p_value;
	}
	auto it = r_local.find(resource.ptr());
	if (it != r_local.end()) {
		return it->second;
	}
	Ref<Resource> copy = resource->duplicate();
	r_local[resource.ptr()] = copy;
	return copy;
}

} // namespace

// ---------------------------------------------------------------- NodeSceneStates

Ref<SceneState> NodeSceneStates::get_instance_state(const Node *p_node) {
	return p_node ? Ref<SceneState>(p_node->_node_data().scene_instance_state) : Ref<SceneState>();
}

void NodeSceneStates::set_instance_state(const Node *p_node, const Ref<SceneState> &p_state) {
	p_node->_node_data().scene_instance_state = p_state;
}

Ref<SceneState> NodeSceneStates::get_inherited_state(const Node *p_node) {
	return p_node ? Ref<SceneState>(p_node->_node_data().scene_inherited_state) : Ref<SceneState>();
}

void NodeSceneStates::set_inherited_state(const Node *p_node, const Ref<SceneState> &p_state) {
	p_node->_node_data().scene_inherited_state = p_state;
}

// Floats compare in single precision with a tolerance of 1e-5 times the first value, but never
// below 1e-5. For example, 1000 and 1000.005 get tolerance 0.01 and count as equal, while 0 and
// 0.00002 get tolerance 0.00001 and differ.
bool is_property_value_different(const Variant &p_a, const Variant &p_b) {
	if (p_a.get_type() == Variant::FLOAT && p_b.get_type() == Variant::FLOAT) {
		// Scenes saved as text carry small float errors, so floats compare approximately.
		float a = float(double(p_a));
		float b = float(double(p_b));
		if (a == b) {
			return false;
		}
		float tolerance = 0.00001f * std::fabs(a);
		if (tolerance < 0.00001f) {
			tolerance = 0.00001f;
		}
		return !(std::fabs(a - b) < tolerance);
	}
	// A null object counts as nil, so an empty reference matches a nil default. If the comparison
	// cannot be evaluated, the values count as different.
	Variant a = p_a.get_type() == Variant::OBJECT && p_a.operator Object *() == nullptr ? Variant() : p_a;
	Variant b = p_b.get_type() == Variant::OBJECT && p_b.operator Object *() == nullptr ? Variant() : p_b;
	Variant result;
	bool valid = false;
	variant_evaluate(Variant::OP_NOT_EQUAL, a, b, result, valid);
	return !valid || variant_booleanize(result);
}

Variant get_property_default_value(const Node *p_node, const StringName &p_property, bool &r_valid) {
	// With no owner given, the stack covers the whole owner chain.
	std::vector<PackState> stack = get_node_states_stack(p_node, nullptr, nullptr);
	return property_default_from_stack(p_node, StringName(p_node->get_class()), p_property, r_valid, stack);
}

// ---------------------------------------------------------------- SceneStateData

void SceneStateData::clear() {
	names.clear();
	variants.clear();
	node_paths.clear();
	editable_instances.clear();
	nodes.clear();
	connections.clear();
	base_scene_idx = -1;
	node_path_cache.clear();
	base_scene_node_remap.clear();
}

// Appending does not intern, so the same name added twice gets two entries.
int SceneStateData::add_name(const StringName &p_name) {
	names.push_back(p_name);
	return int(names.size()) - 1;
}

int SceneStateData::add_value(const Variant &p_value) {
	variants.push_back(p_value);
	return int(variants.size()) - 1;
}

int SceneStateData::add_node_path(const NodePath &p_path) {
	node_paths.push_back(p_path);
	// The index comes back with FLAG_ID_IS_PATH already set, ready to store as a parent, owner or
	// connection end.
	return (int(node_paths.size()) - 1) | FLAG_ID_IS_PATH;
}

int SceneStateData::add_node(int p_parent, int p_owner, int p_type, int p_name, int p_instance, int p_index) {
	NodeRecord record;
	record.parent = p_parent;
	record.owner = p_owner;
	record.type = p_type;
	record.name = p_name;
	record.instance = p_instance;
	record.index = p_index;
	nodes.push_back(record);
	return int(nodes.size()) - 1;
}

void SceneStateData::add_node_property(int p_node, int p_name, int p_value, bool p_deferred_node_path) {
	// An out-of-range node index is reported and the call does nothing.
	ERR_FAIL_INDEX(p_node, int(nodes.size()));
	Property property;
	property.name = p_name | (p_deferred_node_path ? FLAG_PATH_PROPERTY_IS_NODE : 0);
	property.value = p_value;
	nodes[size_t(p_node)].properties.push_back(property);
}

void SceneStateData::add_node_group(int p_node, int p_group) {
	ERR_FAIL_INDEX(p_node, int(nodes.size()));
	nodes[size_t(p_node)].groups.push_back(p_group);
}

void SceneStateData::add_connection(int p_from, int p_to, int p_signal, int p_method, int p_flags, int p_unbinds, const std::vector<int> &p_binds) {
	Connection connection;
	connection.from = p_from;
	connection.to = p_to;
	connection.signal = p_signal;
	connection.method = p_method;
	connection.flags = p_flags;
	connection.unbinds = p_unbinds;
	connection.binds = p_binds;
	connections.push_back(connection);
}

void SceneStateData::add_editable_instance(const NodePath &p_path) {
	editable_instances.push_back(p_path);
}

void SceneStateData::set_base_scene(int p_index) {
	base_scene_idx = p_index;
}

// Builds the path by walking parent links. For example, if record 2 has parent record 1, whose
// parent is root record 0, names B and C give "./B/C", or "./B" with p_for_parent. If the walk
// meets a parent given as a path id, that stored path starts the result instead: parent path "X/Y"
// gives "X/Y/C". The root, or a node whose parent has no record, gives "." (empty with
// p_for_parent).
NodePath SceneStateData::node_path(int p_index, bool p_for_parent) const {
	ERR_FAIL_INDEX_V(p_index, int(nodes.size()), NodePath());
	if (nodes[size_t(p_index)].parent < 0 || nodes[size_t(p_index)].parent == NO_PARENT_SAVED) {
		return p_for_parent ? NodePath() : NodePath(".");
	}
	std::vector<String> sub_path;
	NodePath base_path;
	int nidx = p_index;
	while (true) {
		const NodeRecord &record = nodes[size_t(nidx)];
		if (record.parent == NO_PARENT_SAVED || record.parent < 0) {
			sub_path.insert(sub_path.begin(), ".");
			break;
		}
		if (!p_for_parent || p_index != nidx) {
			sub_path.insert(sub_path.begin(), String(names[size_t(record.name)]));
		}
		if (record.parent & FLAG_ID_IS_PATH) {
			base_path = node_paths[size_t(record.parent & FLAG_MASK)];
			break;
		}
		nidx = record.parent & FLAG_MASK;
	}
	std::vector<String> base = path_parts(base_path);
	sub_path.insert(sub_path.begin(), base.begin(), base.end());
	if (sub_path.empty()) {
		return NodePath(".");
	}
	String text;
	for (size_t i = 0; i < sub_path.size(); i++) {
		if (i > 0) {
			text += "/";
		}
		text += sub_path[i];
	}
	return NodePath(text);
}

NodePath SceneStateData::node_owner_path(int p_index) const {
	ERR_FAIL_INDEX_V(p_index, int(nodes.size()), NodePath());
	int owner = nodes[size_t(p_index)].owner;
	// The owner id may be a path id or a record index; no owner gives an empty path.
	if (owner < 0 || owner == NO_PARENT_SAVED) {
		return NodePath();
	}
	if (owner & FLAG_ID_IS_PATH) {
		return node_paths[size_t(owner & FLAG_MASK)];
	}
	return node_path(owner & FLAG_MASK);
}

StringName SceneStateData::node_type(int p_index) const {
	ERR_FAIL_INDEX_V(p_index, int(nodes.size()), StringName());
	int type = nodes[size_t(p_index)].type;
	if (type == TYPE_INSTANTIATED || type < 0) {
		return StringName();
	}
	return names[size_t(type)];
}

StringName SceneStateData::node_name(int p_index) const {
	ERR_FAIL_INDEX_V(p_index, int(nodes.size()), StringName());
	return names[size_t(nodes[size_t(p_index)].name)];
}

Ref<PackedScene> SceneStateData::node_instance(int p_index) const {
	ERR_FAIL_INDEX_V(p_index, int(nodes.size()), Ref<PackedScene>());
	int instance = nodes[size_t(p_index)].instance;
	if (instance >= 0 && !(instance & FLAG_INSTANCE_IS_PLACEHOLDER)) {
		return variants[size_t(instance & FLAG_MASK)];
	}
	// A root-level node with no stored instance reports the base scene of an inherited scene.
	if (nodes[size_t(p_index)].parent < 0 || nodes[size_t(p_index)].parent == NO_PARENT_SAVED) {
		if (base_scene_idx >= 0) {
			return variants[size_t(base_scene_idx)];
		}
	}
	return Ref<PackedScene>();
}

String SceneStateData::node_instance_placeholder(int p_index) const {
	ERR_FAIL_INDEX_V(p_index, int(nodes.size()), String());
	int instance = nodes[size_t(p_index)].instance;
	if (instance >= 0 && (instance & FLAG_INSTANCE_IS_PLACEHOLDER)) {
		return variants[size_t(instance & FLAG_MASK)];
	}
	return String();
}

std::vector<String> SceneStateData::node_deferred_nodepath_properties(int p_index) const {
	std::vector<String> list;
	ERR_FAIL_INDEX_V(p_index, int(nodes.size()), list);
	for (const Property &property : nodes[size_t(p_index)].properties) {
		if (property.name & FLAG_PATH_PROPERTY_IS_NODE) {
			list.push_back(String(names[size_t(property.name & FLAG_PROP_NAME_MASK)]));
		}
	}
	return list;
}

NodePath SceneStateData::connection_source(int p_index) const {
	ERR_FAIL_INDEX_V(p_index, int(connections.size()), NodePath());
	int from = connections[size_t(p_index)].from;
	if (from & FLAG_ID_IS_PATH) {
		return node_paths[size_t(from & FLAG_MASK)];
	}
	return node_path(from & FLAG_MASK);
}

NodePath SceneStateData::connection_target(int p_index) const {
	ERR_FAIL_INDEX_V(p_index, int(connections.size()), NodePath());
	int to = connections[size_t(p_index)].to;
	if (to & FLAG_ID_IS_PATH) {
		return node_paths[size_t(to & FLAG_MASK)];
	}
	return node_path(to & FLAG_MASK);
}

Ref<SceneState> SceneStateData::base_scene_state() const {
	if (base_scene_idx >= 0) {
		Ref<PackedScene> scene = variants[size_t(base_scene_idx)];
		if (scene.is_valid()) {
			return scene->get_state();
		}
	}
	return Ref<SceneState>();
}

// Records of this state are found through node_path_cache, which pack fills in the editor and the
// first edit-state instantiate fills otherwise. A path missing here but present in the base scene
// gets an id past this state's records. With 5 records and an empty remap the first such node gets
// 5, the next 6, and a base node asked for again reuses its id. The remap grows even through this
// const call.
int SceneStateData::find_node_by_path(const NodePath &p_path) const {
	String key = node_path_key(p_path);
	auto it = node_path_cache.find(key);
	if (it == node_path_cache.end()) {
		Ref<SceneState> base = base_scene_state();
		if (base.is_valid()) {
			int idx = base->_data_ref().find_node_by_path(p_path);
			if (idx != -1) {
				for (const auto &entry : base_scene_node_remap) {
					if (entry.second == idx) {
						return entry.first;
					}
				}
				int key_index = int(nodes.size() + base_scene_node_remap.size());
				base_scene_node_remap[key_index] = idx;
				return key_index;
			}
		}
		return -1;
	}
	int nid = it->second;
	Ref<SceneState> base = base_scene_state();
	// A cached node also remembers its base record, so values this state leaves out fall back to
	// the base.
	if (base.is_valid() && !base_scene_node_remap.count(nid)) {
		int idx = base->_data_ref().find_node_by_path(p_path);
		if (idx != -1) {
			base_scene_node_remap[nid] = idx;
		}
	}
	return nid;
}

// This state's own records are searched first. Ids mapped to base records, including those past
// nodes.size(), continue in the base state, recursively.
Variant SceneStateData::property_value(int p_node, const StringName &p_property, bool &r_found) const {
	r_found = false;
	ERR_FAIL_COND_V(p_node < 0, Variant());
	if (p_node < int(nodes.size())) {
		for (const Property &property : nodes[size_t(p_node)].properties) {
			if (names[size_t(property.name & FLAG_PROP_NAME_MASK)] == p_property) {
				r_found = true;
				return variants[size_t(property.value)];
			}
		}
	}
	auto it = base_scene_node_remap.find(p_node);
	if (it != base_scene_node_remap.end()) {
		Ref<SceneState> base = base_scene_state();
		if (base.is_valid()) {
			return base->_data_ref().property_value(it->second, p_property, r_found);
		}
	}
	return Variant();
}

bool SceneStateData::is_node_in_group(int p_node, const StringName &p_group) const {
	ERR_FAIL_COND_V(p_node < 0, false);
	if (p_node < int(nodes.size())) {
		for (int group : nodes[size_t(p_node)].groups) {
			if (names[size_t(group)] == p_group) {
				return true;
			}
		}
	}
	auto it = base_scene_node_remap.find(p_node);
	if (it != base_scene_node_remap.end()) {
		Ref<SceneState> base = base_scene_state();
		if (base.is_valid()) {
			return base->_data_ref().is_node_in_group(it->second, p_group);
		}
	}
	return false;
}

// Compares path texts, so a connection matches whether its ends are stored as record indices or as
// paths; base scenes are searched afterwards.
bool SceneStateData::has_connection(const NodePath &p_from, const StringName &p_signal, const NodePath &p_to, const StringName &p_method) const {
	for (size_t i = 0; i < connections.size(); i++) {
		const Connection &c = connections[i];
		NodePath from = connection_source(int(i));
		NodePath to = connection_target(int(i));
		if (String(from) == String(p_from) && String(to) == String(p_to) && names[size_t(c.signal)] == p_signal && names[size_t(c.method)] == p_method) {
			return true;
		}
	}
	Ref<SceneState> base = base_scene_state();
	return base.is_valid() && base->_data_ref().has_connection(p_from, p_signal, p_to, p_method);
}

// Compares raw ids, and only against this state's own records.
bool SceneStateData::is_connection(int p_from, const StringName &p_signal, int p_to, const StringName &p_method) const {
	for (const Connection &c : connections) {
		if (c.from == p_from && c.to == p_to && names[size_t(c.signal)] == p_signal && names[size_t(c.method)] == p_method) {
			return true;
		}
	}
	return false;
}

Error SceneStateData::pack(Node *p_scene) {
	ERR_FAIL_NULL_V(p_scene, ERR_INVALID_PARAMETER);
	clear();
	PackContext context;

	// The base scene is interned first, so it takes its value index before any node's values.
	Ref<SceneState> inherited = NodeSceneStates::get_inherited_state(p_scene);
	if (inherited.is_valid()) {
		Ref<PackedScene> base = ResourceLoader::get_singleton()->load(inherited->_data_ref().path);
		if (base.is_valid()) {
			base_scene_idx = context.variants.get(base);
		}
	}

	Error err = parse_node(*this, p_scene, p_scene, -1, context);
	if (err != OK) {
		// On failure the state is left empty.
		clear();
		ERR_FAIL_V(err);
	}
	err = parse_connections(*this, p_scene, p_scene, context);
	if (err != OK) {
		clear();
		ERR_FAIL_V(err);
	}

	// Records already hold context indices, so the tables are copied in that same order.
	// node_paths follows nodepath_map's first-use order, matching the path ids the records store.
	names = context.names.names();
	variants = context.variants.values();
	for (const Node *node : context.nodepath_map.nodes()) {
		node_paths.push_back(p_scene->get_path_to(const_cast<Node *>(node)));
	}
	// In the editor the cache lets find_node_by_path locate saved nodes when a scene inheriting
	// this one is packed.
	if (Engine::get_singleton()->is_editor_hint()) {
		for (const auto &entry : context.node_map.map()) {
			node_path_cache[node_path_key(p_scene->get_path_to(const_cast<Node *>(entry.first)))] = entry.second;
		}
	}
	return OK;
}

// Records must list parents before children, because a parent is looked up among nodes already
// built. Returns the root, or null after freeing whatever was built when a record is invalid.
Node *SceneStateData::instantiate(SceneState::GenEditState p_edit_state) const {
	int nc = int(nodes.size());
	ERR_FAIL_COND_V_MSG(nc == 0, nullptr, String("Failed to instantiate scene state of \"") + path + String("\", node count is 0. Make sure the PackedScene resource is valid."));

	std::vector<Node *> ret_nodes(size_t(nc), nullptr);
	std::vector<Node *> stray_instances;
	// The path cache is built only by an edit-state instantiation, and only when the cache is
	// still empty.
	bool gen_node_path_cache = p_edit_state != SceneState::GEN_EDIT_STATE_DISABLED && node_path_cache.empty();
	std::map<Resource *, Ref<Resource>> local_resources;
	// Nested scenes are built as instances while editing, and without edit state otherwise.
	SceneState::GenEditState sub_state = p_edit_state == SceneState::GEN_EDIT_STATE_DISABLED ? SceneState::GEN_EDIT_STATE_DISABLED : SceneState::GEN_EDIT_STATE_INSTANCE;

	auto node_from_id = [&](int p_id) -> Node * {
		if (p_id & FLAG_ID_IS_PATH) {
			// Path ids resolve against the root, so they work only once record 0 exists.
			return ret_nodes[0] ? ret_nodes[0]->get_node_or_null(node_paths[size_t(p_id & FLAG_MASK)]) : nullptr;
		}
		int index = p_id & FLAG_MASK;
		return index >= 0 && index < nc ? ret_nodes[size_t(index)] : nullptr;
	};
	// Freeing the root also frees the nodes already added under it. Stray nodes were never
	// attached, so each is freed on its own.
	auto fail = [&]() -> Node * {
		if (ret_nodes[0]) {
			memdelete(ret_nodes[0]);
		}
		for (Node *stray : stray_instances) {
			memdelete(stray);
		}
		return nullptr;
	};

	for (int i = 0; i < nc; i++) {
		const NodeRecord &n = nodes[size_t(i)];
		Node *parent = nullptr;
		if (i > 0) {
			if (n.parent == -1) {
				ERR_PRINT(String("Invalid scene: node ") + String(names[size_t(n.name)]) + String(" does not specify its parent node."));
				return fail();
			}
			parent = node_from_id(n.parent);
			if (parent == nullptr && (n.parent & FLAG_ID_IS_PATH)) {
				WARN_PRINT(String("Parent path '") + String(node_paths[size_t(n.parent & FLAG_MASK)]) + String("' for node '") + String(names[size_t(n.name)]) + String("' has vanished when instantiating: '") + path + String("'."));
				// A vanished parent path falls back to the root, with a warning.
				parent = ret_nodes[0];
			}
		} else {
			if (n.parent != -1) {
				ERR_PRINT(String("Invalid scene: root node ") + String(names[size_t(n.name)]) + String(" cannot specify a parent node."));
				return nullptr;
			}
			if (n.type == TYPE_INSTANTIATED && base_scene_idx < 0) {
				ERR_PRINT(String("Invalid scene: root node ") + String(names[size_t(n.name)]) + String(" in an instance, but there's no base scene."));
				return nullptr;
			}
		}

		Node *node = nullptr;
		// In an inherited scene the root comes from instantiating the base, and the records only
		// add to it.
		if (i == 0 && base_scene_idx >= 0) {
			Ref<PackedScene> base = variants[size_t(base_scene_idx)];
			ERR_FAIL_COND_V(base.is_null(), nullptr);
			node = base->instantiate(PackedScene::GenEditState(sub_state));
			ERR_FAIL_NULL_V(node, nullptr);
			if (p_edit_state != SceneState::GEN_EDIT_STATE_DISABLED) {
				NodeSceneStates::set_inherited_state(node, base->get_state());
			}
		} else if (n.instance >= 0) {
			// A placeholder record names its scene by path; the scene is loaded and built now,
			// then marked as a placeholder.
			if (n.instance & FLAG_INSTANCE_IS_PLACEHOLDER) {
				String scene_path = variants[size_t(n.instance & FLAG_MASK)];
				Ref<PackedScene> scene = ResourceLoader::get_singleton()->load(scene_path, "PackedScene");
				if (scene.is_null()) {
					return fail();
				}
				node = scene->instantiate(PackedScene::GenEditState(sub_state));
				if (node == nullptr) {
					return fail();
				}
				node->set_scene_instance_load_placeholder(true);
			} else {
				Ref<PackedScene> scene = variants[size_t(n.instance & FLAG_MASK)];
				if (scene.is_null()) {
					ERR_PRINT(String("Invalid scene: the instance of node ") + String(names[size_t(n.name)]) + String(" is not a scene."));
					return fail();
				}
				node = scene->instantiate(PackedScene::GenEditState(sub_state));
				if (node == nullptr) {
					return fail();
				}
			}
		} else if (n.type == TYPE_INSTANTIATED) {
			// Without an instance, TYPE_INSTANTIATED names a node already built by an enclosing
			// instance, found by name under its parent. If none is found the record gets no node,
			// and ret_nodes keeps null for it.
			if (parent) {
				node = child_by_name(parent, names[size_t(n.name)]);
			}
		} else {
			StringName type = names[size_t(n.type)];
			// A class of the editor is refused outside the editor with its own error, then replaced like the others.
			Object *object = ClassRegistry::can_instantiate(type) || ClassRegistry::is_editor_only(type) ? ClassRegistry::instantiate(type) : nullptr;
			node = Object::cast_to<Node>(object);
			if (node == nullptr) {
				// An object that is not a node is discarded. A RefCounted one is held by a
				// temporary Variant so releasing it drops the count; any other is deleted
				// directly.
				if (object) {
					if (Object::cast_to<RefCounted>(object) == nullptr) {
						memdelete(object);
					} else {
						Variant release = Variant(object);
					}
				}
				WARN_PRINT(String("Node ") + String(names[size_t(n.name)]) + String(" of type ") + String(type) + String(" cannot be created. A placeholder will be created instead."));
				const char *fallback = "Node";
				// The replacement follows the parent's kind (Control, Node2D or Node3D) when the
				// parent is a plain record index already built; otherwise it is a plain Node.
				if (n.parent >= 0 && n.parent < nc && ret_nodes[size_t(n.parent)]) {
					Node *p = ret_nodes[size_t(n.parent)];
					if (p->is_class("Control")) {
						fallback = "Control";
					} else if (p->is_class("Node2D")) {
						fallback = "Node2D";
					} else if (p->is_class("Node3D")) {
						fallback = "Node3D";
					}
				}
				node = Object::cast_to<Node>(ClassRegistry::instantiate(fallback));
				if (node == nullptr) {
					node = memnew(Node);
				}
			}
		}

		if (node) {
			for (const Property &property : n.properties) {
				ERR_FAIL_INDEX_V(property.value, int(variants.size()), fail());
				ERR_FAIL_INDEX_V(property.name & FLAG_PROP_NAME_MASK, int(names.size()), fail());
				StringName name = names[size_t(property.name & FLAG_PROP_NAME_MASK)];
				Variant value = variants[size_t(property.value)];
				if (property.name & FLAG_PATH_PROPERTY_IS_NODE) {
					// A node reference saved as a path, resolved once the tree is built.
					continue;
				}
				// Local-to-scene resources, alone or inside an array, are replaced by per-instance
				// copies. An array is copied only when it holds one, so other arrays stay shared.
				if (value.get_type() == Variant::OBJECT) {
					value = make_local_resource(value, local_resources);
				} else if (value.get_type() == Variant::ARRAY) {
					Array array = value;
					bool has_local = false;
					for (int64_t k = 0; k < array.size(); k++) {
						Ref<Resource> res = array[k];
						if (res.is_valid() && res->is_local_to_scene()) {
							has_local = true;
						}
					}
					if (has_local) {
						Array copy = array.duplicate();
						for (int64_t k = 0; k < copy.size(); k++) {
							copy[k] = make_local_resource(copy[k], local_resources);
						}
						value = copy;
					}
				}
				node->set(name, value);
			}

			for (int group : n.groups) {
				ERR_FAIL_INDEX_V(group, int(names.size()), fail());
				// Groups are added as persistent, so a later pack keeps them.
				node->add_to_group(names[size_t(group)], true);
			}

			// Only nodes created here are named and attached; nodes found under an existing
			// instance are already in place. Record 0 is named but never attached.
			if (n.instance >= 0 || n.type != TYPE_INSTANTIATED || i == 0) {
				if (i > 0) {
					if (parent) {
						node->set_name(String(names[size_t(n.name)]));
						parent->add_child(node);
						// The node was just appended last, so it moves only when its stored
						// position comes before the end.
						if (n.index >= 0 && n.index < parent->get_child_count() - 1) {
							parent->move_child(node, n.index);
						}
					} else {
						// A created node without a parent is kept aside and freed after the
						// connections are made.
						stray_instances.push_back(node);
					}
				} else {
					node->set_name(String(names[size_t(n.name)]));
				}
			}

			// The owner is set only when it resolves to a different node.
			if (n.owner >= 0) {
				Node *owner = node_from_id(n.owner);
				if (owner && owner != node) {
					node->set_owner(owner);
				}
			}
		}

		ret_nodes[size_t(i)] = node;
		if (node && gen_node_path_cache && ret_nodes[0]) {
			// Keys are paths relative to the root, as find_node_by_path expects.
			node_path_cache[node_path_key(ret_nodes[0]->get_path_to(node))] = i;
		}
	}

	// Node references saved as paths.
	for (int i = 0; i < nc; i++) {
		Node *node = ret_nodes[size_t(i)];
		if (node == nullptr) {
			continue;
		}
		for (const Property &property : nodes[size_t(i)].properties) {
			if (property.name & FLAG_PATH_PROPERTY_IS_NODE) {
				NodePath target = variants[size_t(property.value)];
				// A missing target leaves the property null.
				node->set(names[size_t(property.name & FLAG_PROP_NAME_MASK)], node->get_node_or_null(target));
			}
		}
	}

	// Runs once per copy, after every property has been set.
	for (const auto &entry : local_resources) {
		entry.second->setup_local_to_scene();
	}

	for (const Connection &c : connections) {
		Node *from = node_from_id(c.from);
		Node *to = node_from_id(c.to);
		if (from == nullptr || to == nullptr) {
			continue;
		}
		Callable callable(to, names[size_t(c.method)]);
		// Unbinds win over binds: a connection with both keeps only the unbinds.
		if (c.unbinds > 0) {
			callable = callable.unbind(c.unbinds);
		} else if (!c.binds.empty()) {
			Array binds;
			for (int bind : c.binds) {
				binds.push_back(variants[size_t(bind)]);
			}
			callable = callable.bindv(binds);
		}
		// CONNECT_PERSIST is always added, and CONNECT_INHERITED unless this is the main edited
		// scene. A signal that does not exist, or is already connected (for example by a nested
		// instance), is skipped.
		uint32_t flags = uint32_t(Object::CONNECT_PERSIST) | uint32_t(c.flags) | (p_edit_state == SceneState::GEN_EDIT_STATE_MAIN ? 0u : uint32_t(CONNECT_INHERITED));
		StringName signal = names[size_t(c.signal)];
		if (from->has_signal(signal) && !from->is_connected(signal, callable)) {
			from->connect(signal, callable, flags);
		}
	}

	for (Node *stray : stray_instances) {
		memdelete(stray);
	}

	// Editable instance paths resolve against the root; paths that find no node are ignored.
	for (const NodePath &editable : editable_instances) {
		Node *node = ret_nodes[0]->get_node_or_null(editable);
		if (node) {
			ret_nodes[0]->set_editable_instance(node, true);
		}
	}

	return ret_nodes[0];
}

// Flattens the records into integer arrays. Each node gives parent, owner, type, packed name and
// index, instance, property count with name/value pairs, and group count with groups. Each
// connection gives from, to, signal, method, flags, bind count with binds, then unbinds.
Dictionary SceneStateData::get_bundled_scene() const {
	PackedStringArray rnames;
	for (const StringName &name : names) {
		rnames.push_back(String(name));
	}
	Dictionary d;
	d["names"] = rnames;
	Array rvariants;
	for (const Variant &value : variants) {
		rvariants.push_back(value);
	}
	d["variants"] = rvariants;
	PackedInt32Array rnodes;
	d["node_count"] = int64_t(nodes.size());
	for (const NodeRecord &record : nodes) {
		rnodes.push_back(record.parent);
		rnodes.push_back(record.owner);
		rnodes.push_back(record.type);
		uint32_t name_index = uint32_t(record.name);
		// The low NAME_INDEX_BITS bits hold the name and the bits above hold index + 1, so index
		// -1 stores 0. For example, name 5 at index 2 stores 5 | (3 << NAME_INDEX_BITS). An index
		// too large for the upper bits is dropped and reads back as -1.
		if (record.index < (1 << (32 - NAME_INDEX_BITS)) - 1) {
			name_index |= uint32_t(record.index + 1) << NAME_INDEX_BITS;
		}
		rnodes.push_back(int32_t(name_index));
		rnodes.push_back(record.instance);
		rnodes.push_back(int32_t(record.properties.size()));
		for (const Property &property : record.properties) {
			rnodes.push_back(property.name);
			rnodes.push_back(property.value);
		}
		rnodes.push_back(int32_t(record.groups.size()));
		for (int group : record.groups) {
			rnodes.push_back(group);
		}
	}
	d["nodes"] = rnodes;
	PackedInt32Array rconns;
	d["conn_count"] = int64_t(connections.size());
	for (const Connection &c : connections) {
		rconns.push_back(c.from);
		rconns.push_back(c.to);
		rconns.push_back(c.signal);
		rconns.push_back(c.method);
		rconns.push_back(c.flags);
		rconns.push_back(int32_t(c.binds.size()));
		for (int bind : c.binds) {
			rconns.push_back(bind);
		}
		rconns.push_back(c.unbinds);
	}
	d["conns"] = rconns;
	Array rpaths;
	for (const NodePath &p : node_paths) {
		rpaths.push_back(p);
	}
	d["node_paths"] = rpaths;
	Array reditable;
	for (const NodePath &p : editable_instances) {
		reditable.push_back(p);
	}
	d["editable_instances"] = reditable;
	// base_scene is written only for inherited scenes.
	if (base_scene_idx >= 0) {
		d["base_scene"] = base_scene_idx;
	}
	d["version"] = PACKED_SCENE_VERSION;
	return d;
}

// Required keys are checked before clear, so a rejected dictionary leaves the current data
// untouched. A missing version counts as 1, and a version newer than PACKED_SCENE_VERSION is
// refused.
Error SceneStateData::set_bundled_scene(const Dictionary &p_data) {
	ERR_FAIL_COND_V(!p_data.has("names"), ERR_INVALID_DATA);
	ERR_FAIL_COND_V(!p_data.has("variants"), ERR_INVALID_DATA);
	ERR_FAIL_COND_V(!p_data.has("node_count"), ERR_INVALID_DATA);
	ERR_FAIL_COND_V(!p_data.has("nodes"), ERR_INVALID_DATA);
	ERR_FAIL_COND_V(!p_data.has("conn_count"), ERR_INVALID_DATA);
	ERR_FAIL_COND_V(!p_data.has("conns"), ERR_INVALID_DATA);
	int version = int(int64_t(p_data.get("version", 1)));
	ERR_FAIL_COND_V_MSG(version > PACKED_SCENE_VERSION, ERR_FILE_UNRECOGNIZED, "Save format version too new.");
	clear();

	PackedStringArray snames = p_data["names"];
	for (int64_t i = 0; i < snames.size(); i++) {
		names.push_back(StringName(snames[i]));
	}
	Array svariants = p_data["variants"];
	for (int64_t i = 0; i < svariants.size(); i++) {
		variants.push_back(svariants[i]);
	}
	int node_count = int(int64_t(p_data["node_count"]));
	PackedInt32Array snodes = p_data["nodes"];
	int64_t idx = 0;
	// Reading past the end of the array yields 0 instead of failing, so a truncated array gives
	// zero-filled records. Indices are not checked against the tables here.
	auto next = [&]() -> int {
		return idx < snodes.size() ? int(snodes[idx++]) : 0;
	};
	for (int i = 0; i < node_count; i++) {
		NodeRecord record;
		record.parent = next();
		record.owner = next();
		record.type = next();
		uint32_t name_index = uint32_t(next());
		record.name = int(name_index & ((1 << NAME_INDEX_BITS) - 1));
		record.index = int(name_index >> NAME_INDEX_BITS) - 1;
		record.instance = next();
		int property_count = next();
		for (int j = 0; j < property_count; j++) {
			Property property;
			property.name = next();
			property.value = next();
			record.properties.push_back(property);
		}
		int group_count = next();
		for (int j = 0; j < group_count; j++) {
			record.groups.push_back(next());
		}
		nodes.push_back(record);
	}
	int conn_count = int(int64_t(p_data["conn_count"]));
	PackedInt32Array sconns = p_data["conns"];
	idx = 0;
	auto next_conn = [&]() -> int {
		return idx < sconns.size() ? int(sconns[idx++]) : 0;
	};
	for (int i = 0; i < conn_count; i++) {
		Connection c;
		c.from = next_conn();
		c.to = next_conn();
		c.signal = next_conn();
		c.method = next_conn();
		c.flags = next_conn();
		int bind_count = next_conn();
		for (int j = 0; j < bind_count; j++) {
			c.binds.push_back(next_conn());
		}
		// Unbinds are read only for version 3 and later.
		if (version >= 3) {
			c.unbinds = next_conn();
		}
		connections.push_back(c);
	}
	Array npaths = p_data.get("node_paths", Array());
	for (int64_t i = 0; i < npaths.size(); i++) {
		node_paths.push_back(npaths[i]);
	}
	Array editable = p_data.get("editable_instances", Array());
	for (int64_t i = 0; i < editable.size(); i++) {
		editable_instances.push_back(editable[i]);
	}
	// Without base_scene, the -1 set by clear stays.
	if (p_data.has("base_scene")) {
		base_scene_idx = int(int64_t(p_data["base_scene"]));
	}
	return OK;
}

GODOT_STANDIN_REGISTER_TYPES(register_scene_state_types, 120) {
	ClassRegistry::register_engine_class<SceneState>();
}

} // namespace internal

// ---------------------------------------------------------------- SceneState

SceneState::SceneState() :
		_sd(new internal::SceneStateData()) {}

SceneState::~SceneState() {}

int32_t SceneState::get_node_count() const {
	return int32_t(_sd->nodes.size());
}

StringName SceneState::get_node_type(int32_t idx) const {
	return _sd->node_type(idx);
}

StringName SceneState::get_node_name(int32_t idx) const {
	return _sd->node_name(idx);
}

NodePath SceneState::get_node_path(int32_t idx, bool for_parent) const {
	return _sd->node_path(idx, for_parent);
}

NodePath SceneState::get_node_owner_path(int32_t idx) const {
	return _sd->node_owner_path(idx);
}

bool SceneState::is_node_instance_placeholder(int32_t idx) const {
	// Like the other accessors, an out-of-range index is reported and gives an empty result, or -1
	// for counts and indices.
	ERR_FAIL_INDEX_V(idx, int32_t(_sd->nodes.size()), false);
	int instance = _sd->nodes[size_t(idx)].instance;
	return instance >= 0 && (instance & internal::SceneStateData::FLAG_INSTANCE_IS_PLACEHOLDER);
}

String SceneState::get_node_instance_placeholder(int32_t idx) const {
	return _sd->node_instance_placeholder(idx);
}

Ref<PackedScene> SceneState::get_node_instance(int32_t idx) const {
	return _sd->node_instance(idx);
}

PackedStringArray SceneState::get_node_groups(int32_t idx) const {
	PackedStringArray groups;
	ERR_FAIL_INDEX_V(idx, int32_t(_sd->nodes.size()), groups);
	for (int group : _sd->nodes[size_t(idx)].groups) {
		groups.push_back(String(_sd->names[size_t(group)]));
	}
	return groups;
}

int32_t SceneState::get_node_index(int32_t idx) const {
	ERR_FAIL_INDEX_V(idx, int32_t(_sd->nodes.size()), -1);
	return _sd->nodes[size_t(idx)].index;
}

int32_t SceneState::get_node_property_count(int32_t idx) const {
	ERR_FAIL_INDEX_V(idx, int32_t(_sd->nodes.size()), -1);
	return int32_t(_sd->nodes[size_t(idx)].properties.size());
}

StringName SceneState::get_node_property_name(int32_t idx, int32_t prop_idx) const {
	ERR_FAIL_INDEX_V(idx, int32_t(_sd->nodes.size()), StringName());
	const auto &properties = _sd->nodes[size_t(idx)].properties;
	ERR_FAIL_INDEX_V(prop_idx, int32_t(properties.size()), StringName());
	// The mask strips the deferred node path flag from the name id.
	return _sd->names[size_t(properties[size_t(prop_idx)].name & internal::SceneStateData::FLAG_PROP_NAME_MASK)];
}

Variant SceneState::get_node_property_value(int32_t idx, int32_t prop_idx) const {
	ERR_FAIL_INDEX_V(idx, int32_t(_sd->nodes.size()), Variant());
	const auto &properties = _sd->nodes[size_t(idx)].properties;
	ERR_FAIL_INDEX_V(prop_idx, int32_t(properties.size()), Variant());
	// A deferred node reference comes back as its stored NodePath.
	return _sd->variants[size_t(properties[size_t(prop_idx)].value)];
}

int32_t SceneState::get_connection_count() const {
	return int32_t(_sd->connections.size());
}

NodePath SceneState::get_connection_source(int32_t idx) const {
	return _sd->connection_source(idx);
}

StringName SceneState::get_connection_signal(int32_t idx) const {
	ERR_FAIL_INDEX_V(idx, int32_t(_sd->connections.size()), StringName());
	return _sd->names[size_t(_sd->connections[size_t(idx)].signal)];
}

NodePath SceneState::get_connection_target(int32_t idx) const {
	return _sd->connection_target(idx);
}

StringName SceneState::get_connection_method(int32_t idx) const {
	ERR_FAIL_INDEX_V(idx, int32_t(_sd->connections.size()), StringName());
	return _sd->names[size_t(_sd->connections[size_t(idx)].method)];
}

int32_t SceneState::get_connection_flags(int32_t idx) const {
	ERR_FAIL_INDEX_V(idx, int32_t(_sd->connections.size()), -1);
	return _sd->connections[size_t(idx)].flags;
}

Array SceneState::get_connection_binds(int32_t idx) const {
	Array binds;
	ERR_FAIL_INDEX_V(idx, int32_t(_sd->connections.size()), binds);
	for (int bind : _sd->connections[size_t(idx)].binds) {
		binds.push_back(_sd->variants[size_t(bind)]);
	}
	return binds;
}

int32_t SceneState::get_connection_unbinds(int32_t idx) const {
	ERR_FAIL_INDEX_V(idx, int32_t(_sd->connections.size()), -1);
	return _sd->connections[size_t(idx)].unbinds;
}

} // namespace godot

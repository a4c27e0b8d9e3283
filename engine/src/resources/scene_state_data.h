#ifndef GODOT_STANDIN_SCENE_STATE_DATA_H
#define GODOT_STANDIN_SCENE_STATE_DATA_H

#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/scene_state.hpp>

#include <map>
#include <unordered_map>
#include <vector>

namespace godot {

class Node;

namespace internal {

// The packed form of a scene, as the engine keeps it: tables of names, values and node paths that
// the node and connection records index into.
struct SceneStateData {
	static const int FLAG_ID_IS_PATH = 1 << 30;
	static const int TYPE_INSTANTIATED = 0x7FFFFFFF;
	static const int FLAG_INSTANCE_IS_PLACEHOLDER = 1 << 30;
	static const int FLAG_PATH_PROPERTY_IS_NODE = 1 << 30;
	static const int FLAG_PROP_NAME_MASK = FLAG_PATH_PROPERTY_IS_NODE - 1;
	static const int FLAG_MASK = (1 << 24) - 1;
	static const int NO_PARENT_SAVED = 0x7FFFFFFF;
	static const int NAME_INDEX_BITS = 18;
	static const int PACKED_SCENE_VERSION = 3;

	struct Property {
		int name = 0;
		int value = 0;
	};

	struct NodeRecord {
		int parent = -1;
		int owner = -1;
		int type = -1;
		int name = -1;
		int instance = -1;
		int index = -1;
		std::vector<Property> properties;
		std::vector<int> groups;
	};

	struct Connection {
		int from = 0;
		int to = 0;
		int signal = 0;
		int method = 0;
		int flags = 0;
		int unbinds = 0;
		std::vector<int> binds;
	};

	String path;
	std::vector<StringName> names;
	std::vector<Variant> variants;
	std::vector<NodePath> node_paths;
	std::vector<NodePath> editable_instances;
	std::vector<NodeRecord> nodes;
	std::vector<Connection> connections;
	int base_scene_idx = -1;
	// Node path (from the root) to node index, built when instantiating for the editor or packing there.
	mutable std::map<String, int> node_path_cache;
	mutable std::map<int, int> base_scene_node_remap;

	void clear();

	// Building a state by hand, as the file reader does.
	int add_name(const StringName &p_name);
	int add_value(const Variant &p_value);
	int add_node_path(const NodePath &p_path);
	int add_node(int p_parent, int p_owner, int p_type, int p_name, int p_instance, int p_index);
	void add_node_property(int p_node, int p_name, int p_value, bool p_deferred_node_path = false);
	void add_node_group(int p_node, int p_group);
	void add_connection(int p_from, int p_to, int p_signal, int p_method, int p_flags, int p_unbinds, const std::vector<int> &p_binds);
	void add_editable_instance(const NodePath &p_path);
	void set_base_scene(int p_index);

	// Reading.
	NodePath node_path(int p_index, bool p_for_parent = false) const;
	NodePath node_owner_path(int p_index) const;
	StringName node_type(int p_index) const;
	StringName node_name(int p_index) const;
	Ref<PackedScene> node_instance(int p_index) const;
	String node_instance_placeholder(int p_index) const;
	std::vector<String> node_deferred_nodepath_properties(int p_index) const;
	NodePath connection_source(int p_index) const;
	NodePath connection_target(int p_index) const;
	Ref<SceneState> base_scene_state() const;
	int find_node_by_path(const NodePath &p_path) const;
	Variant property_value(int p_node, const StringName &p_property, bool &r_found) const;
	bool is_node_in_group(int p_node, const StringName &p_group) const;
	bool has_connection(const NodePath &p_from, const StringName &p_signal, const NodePath &p_to, const StringName &p_method) const;
	bool is_connection(int p_from, const StringName &p_signal, int p_to, const StringName &p_method) const;

	// The node tree of a scene packed into this state; OK or an error code.
	Error pack(Node *p_scene);
	// A new node tree from this state, or null.
	Node *instantiate(SceneState::GenEditState p_edit_state) const;

	// The form kept in a PackedScene's _bundled property.
	Dictionary get_bundled_scene() const;
	Error set_bundled_scene(const Dictionary &p_data);
};

// What the engine remembers on a node about the scenes it came from.
class NodeSceneStates {
public:
	// The state of the scene this node is the root of an instance of (set when instanced for editing).
	static Ref<SceneState> get_instance_state(const Node *p_node);
	static void set_instance_state(const Node *p_node, const Ref<SceneState> &p_state);
	// The state of the scene this scene inherits from (on the root of an inherited scene).
	static Ref<SceneState> get_inherited_state(const Node *p_node);
	static void set_inherited_state(const Node *p_node, const Ref<SceneState> &p_state);
};

// Property values the packer treats as equal (floats compared approximately, null objects as nil).
bool is_property_value_different(const Variant &p_a, const Variant &p_b);
// The value a node's property would have without local changes: from the scenes it was instanced
// or inherited from, else the class default. r_valid is false when there is no default.
Variant get_property_default_value(const Node *p_node, const StringName &p_property, bool &r_valid);

} // namespace internal
} // namespace godot

#endif // GODOT_STANDIN_SCENE_STATE_DATA_H

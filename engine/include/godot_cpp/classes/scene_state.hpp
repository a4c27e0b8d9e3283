/*
 * Declares SceneState, a view of a packed scene queried by index. Nodes are addressed by an index
 * below get_node_count, each node's properties by a second index below get_node_property_count,
 * and connections by an index below get_connection_count. All of this lives in an internal
 * SceneStateData owned through a unique_ptr, which _data_ref hands out by reference.
 */
#ifndef GODOT_SCENE_STATE_HPP
#define GODOT_SCENE_STATE_HPP

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/node_path.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

#include <memory>

namespace godot {

class PackedScene;

namespace internal {
struct SceneStateData;
}

class SceneState : public RefCounted {
	GDEXTENSION_CLASS(SceneState, RefCounted)

	std::unique_ptr<internal::SceneStateData> _sd;

protected:
	static void _bind_methods() {}

public:
	enum GenEditState {
		GEN_EDIT_STATE_DISABLED = 0,
		GEN_EDIT_STATE_INSTANCE = 1,
		GEN_EDIT_STATE_MAIN = 2,
		GEN_EDIT_STATE_MAIN_INHERITED = 3,
	};

	SceneState();
	// Declared out of line because unique_ptr needs the complete SceneStateData to delete it, and
	// only a forward declaration is visible here.
	~SceneState();

	int32_t get_node_count() const;
	StringName get_node_type(int32_t idx) const;
	StringName get_node_name(int32_t idx) const;
	// for_parent selects a variant of the path for the same node index.
	NodePath get_node_path(int32_t idx, bool for_parent = false) const;
	NodePath get_node_owner_path(int32_t idx) const;
	bool is_node_instance_placeholder(int32_t idx) const;
	String get_node_instance_placeholder(int32_t idx) const;
	Ref<PackedScene> get_node_instance(int32_t idx) const;
	PackedStringArray get_node_groups(int32_t idx) const;
	int32_t get_node_index(int32_t idx) const;
	// The count bounds prop_idx for get_node_property_name and get_node_property_value on the same
	// node.
	int32_t get_node_property_count(int32_t idx) const;
	StringName get_node_property_name(int32_t idx, int32_t prop_idx) const;
	Variant get_node_property_value(int32_t idx, int32_t prop_idx) const;
	int32_t get_connection_count() const;
	NodePath get_connection_source(int32_t idx) const;
	StringName get_connection_signal(int32_t idx) const;
	NodePath get_connection_target(int32_t idx) const;
	StringName get_connection_method(int32_t idx) const;
	int32_t get_connection_flags(int32_t idx) const;
	Array get_connection_binds(int32_t idx) const;
	int32_t get_connection_unbinds(int32_t idx) const;

	// Stand-in internals: the packed data itself.
	internal::SceneStateData &_data_ref() const { return *_sd; }
};

} // namespace godot

// Lets GenEditState values pass through Variant bindings as integers.
VARIANT_ENUM_CAST(SceneState::GenEditState);

#endif // GODOT_SCENE_STATE_HPP

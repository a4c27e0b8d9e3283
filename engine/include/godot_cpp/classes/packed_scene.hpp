/*
 * Declares a resource that holds a scene as a reference-counted SceneState. pack takes a node,
 * instantiate builds a node from the scene, and get_state hands out the shared Ref. _replace_state
 * swaps in another state while this object stays the same, and _reset_state overrides the Resource
 * hook.
 */
#ifndef GODOT_PACKED_SCENE_HPP
#define GODOT_PACKED_SCENE_HPP

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/classes/scene_state.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/type_info.hpp>

namespace godot {

class Node;

class PackedScene : public Resource {
	GDEXTENSION_CLASS(PackedScene, Resource)

	Ref<SceneState> _state;

protected:
	static void _bind_methods() {}
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_value) const;

public:
	enum GenEditState {
		GEN_EDIT_STATE_DISABLED = 0,
		GEN_EDIT_STATE_INSTANCE = 1,
		GEN_EDIT_STATE_MAIN = 2,
		GEN_EDIT_STATE_MAIN_INHERITED = 3,
	};

	PackedScene();
	~PackedScene();

	Error pack(Node *path);
	// edit_state defaults to (PackedScene::GenEditState)0, which is GEN_EDIT_STATE_DISABLED.
	Node *instantiate(PackedScene::GenEditState edit_state = (PackedScene::GenEditState)0) const;
	bool can_instantiate() const;
	Ref<SceneState> get_state() const;

	// Stand-in internals.
	// Gives this scene another state (a reload that keeps the same PackedScene object).
	void _replace_state(const Ref<SceneState> &p_state);
	void _reset_state() override;
};

} // namespace godot

VARIANT_ENUM_CAST(PackedScene::GenEditState);

#endif // GODOT_PACKED_SCENE_HPP

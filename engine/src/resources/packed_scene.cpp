/*
 * Wraps a SceneState whose data does the packing and instancing; PackedScene mostly forwards to it
 * and copies its own resource path into the state before each use, so the state knows which file
 * it belongs to. A state exists from construction on and is swapped by _replace_state or recreated
 * by _reset_state.
 */
#include <godot_cpp/classes/packed_scene.hpp>

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/core/error_macros.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "resources/scene_state_data.h"

namespace godot {

PackedScene::PackedScene() {
	_state.instantiate();
}

PackedScene::~PackedScene() {}

bool PackedScene::_set(const StringName &p_name, const Variant &p_value) {
	// The serialized scene travels through the single "_bundled" property; any other name returns
	// false and is left to other handlers.
	if (p_name == StringName("_bundled")) {
		_state->_data_ref().set_bundled_scene(p_value);
		_state->_data_ref().path = get_path();
		return true;
	}
	return false;
}

bool PackedScene::_get(const StringName &p_name, Variant &r_value) const {
	if (p_name == StringName("_bundled")) {
		r_value = _state->_data_ref().get_bundled_scene();
		return true;
	}
	return false;
}

Error PackedScene::pack(Node *path) {
	Error err = _state->_data_ref().pack(path);
	_state->_data_ref().path = get_path();
	return err;
}

Node *PackedScene::instantiate(PackedScene::GenEditState edit_state) const {
	_state->_data_ref().path = get_path();
	Node *node = _state->_data_ref().instantiate(SceneState::GenEditState(edit_state));
	if (node == nullptr) {
		return nullptr;
	}
	if (edit_state != GEN_EDIT_STATE_DISABLED) {
		// Only nodes created with an edit state keep a link back to this scene's state.
		internal::NodeSceneStates::set_instance_state(node, _state);
	}
	if (!_is_built_in()) {
		node->set_scene_file_path(get_path());
	}
	node->notification(Node::NOTIFICATION_SCENE_INSTANTIATED);
	return node;
}

bool PackedScene::can_instantiate() const {
	// A scene with no packed nodes has no root node to produce.
	return !_state->_data_ref().nodes.empty();
}

Ref<SceneState> PackedScene::get_state() const {
	_state->_data_ref().path = get_path();
	return _state;
}

void PackedScene::_replace_state(const Ref<SceneState> &p_state) {
	ERR_FAIL_COND(p_state.is_null());
	_state = p_state;
	_state->_data_ref().path = get_path();
}

void PackedScene::_reset_state() {
	Resource::_reset_state();
	_state.instantiate();
}

namespace internal {

GODOT_STANDIN_REGISTER_TYPES(register_packed_scene_types, 121) {
	ClassRegistry::register_engine_class<PackedScene>();
}

} // namespace internal

} // namespace godot

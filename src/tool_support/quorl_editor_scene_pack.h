#ifndef QUORL_EDITOR_SCENE_PACK_H
#define QUORL_EDITOR_SCENE_PACK_H

#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/scene_state.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class Node;

// The packed state of the edited scene that the editor's save wrote. The editor packs a scene into the scene
// resource cached under its path, in a new state; holding that resource across the save gives the save's own pack,
// so a scene of many nodes is not packed a second time to check its file.
class QUORLEditorScenePack {
	Ref<PackedScene> scene;
	Ref<SceneState> state_before_save;

public:
	// Taken before the save of the scene at p_path: holds the scene resource cached under that path, or puts an
	// empty one there for the save to pack into.
	explicit QUORLEditorScenePack(const String &p_path);

	// After the save: the state that the save packed, or, when the save packed none into the held resource, a new
	// pack of p_root (null with r_error set when that fails).
	Ref<SceneState> get_saved_state(Node *p_root, Error &r_error) const;
};

} // namespace godot

#endif // QUORL_EDITOR_SCENE_PACK_H

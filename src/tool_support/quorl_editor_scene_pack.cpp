#include "tool_support/quorl_editor_scene_pack.h"

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/resource_loader.hpp>

namespace godot {

QUORLEditorScenePack::QUORLEditorScenePack(const String &p_path) {
	ResourceLoader *loader = ResourceLoader::get_singleton();
	if (loader->has_cached(p_path)) {
		scene = loader->load(p_path, String(), ResourceLoader::CACHE_MODE_REUSE);
	} else {
		// Nothing holds the scene's resource while it is edited: an empty one under its path receives the pack,
		// and leaves the cache with this object.
		scene.instantiate();
		scene->set_path(p_path);
	}
	if (scene.is_valid()) {
		state_before_save = scene->get_state();
	}
}

Ref<SceneState> QUORLEditorScenePack::get_saved_state(Node *p_root, Error &r_error) const {
	r_error = OK;
	if (scene.is_valid() && scene->get_state() != state_before_save) {
		return scene->get_state();
	}
	Ref<PackedScene> packed;
	packed.instantiate();
	r_error = packed->pack(p_root);
	return r_error == OK ? packed->get_state() : Ref<SceneState>();
}

} // namespace godot

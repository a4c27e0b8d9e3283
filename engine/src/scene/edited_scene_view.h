#ifndef GODOT_STANDIN_EDITED_SCENE_VIEW_H
#define GODOT_STANDIN_EDITED_SCENE_VIEW_H

#include <godot_cpp/classes/node.hpp>

#include <functional>

namespace godot::internal {

// What the renderer knows of the editor: whether the root viewport shows it, and the node that the
// edited scene is drawn under. The editor sets it while it runs.
class EditedSceneView {
public:
	// p_scene_parent answers the edited scene's parent (or null); an empty function when no editor runs.
	static void set(std::function<Node *()> p_scene_parent);
	static bool is_editor_shown();
	static Node *get_scene_parent();
};

} // namespace godot::internal

#endif // GODOT_STANDIN_EDITED_SCENE_VIEW_H

#ifndef GODOT_STANDIN_HOST_GAME_H
#define GODOT_STANDIN_HOST_GAME_H

#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

class SceneTree;

namespace host {

// The project's window size (display/window/size/viewport_width and _height).
Vector2 project_viewport_size();

// Puts the game's scene under the root as the current scene: p_scene (res://, absolute or relative to
// the working folder) or else the project's main scene. Returns false after printing why it cannot.
bool start_game(SceneTree *p_tree, const String &p_scene);

} // namespace host
} // namespace godot

#endif // GODOT_STANDIN_HOST_GAME_H

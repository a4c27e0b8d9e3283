/*
 * Turns a scene argument into a project path, instantiates that scene and makes it the tree's
 * current scene, falling back to the project's main scene; it also reads the project's viewport
 * size. Without the PackedScene and ResourceLoader headers, instantiation always yields null and
 * so start_game always fails.
 */
#include "host_game.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/core/error_macros.hpp>

#if __has_include(<godot_cpp/classes/packed_scene.hpp>) && __has_include(<godot_cpp/classes/resource_loader.hpp>)
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#define GODOT_STANDIN_HAS_SCENES 1
#endif

namespace godot::host {

namespace {

// Backslashes become slashes and a relative path is joined to the working folder first, so
// "scenes\main.tscn" run from /p becomes /p/scenes/main.tscn before localize_path maps it into the
// project.
String localize_scene_path(const String &p_path) {
	String path = p_path.replace("\\", "/");
	if (path.begins_with("res://")) {
		return path;
	}
	if (!path.is_absolute_path()) {
		Ref<DirAccess> dir = DirAccess::open(".");
		if (dir.is_valid()) {
			path = dir->get_current_dir().path_join(path);
		}
	}
	return ProjectSettings::get_singleton()->localize_path(path.simplify_path());
}

Node *instantiate_scene(const String &p_path) {
#ifdef GODOT_STANDIN_HAS_SCENES
	Ref<PackedScene> scene = ResourceLoader::get_singleton()->load(p_path);
	if (scene.is_null()) {
		return nullptr;
	}
	return scene->instantiate();
#else
	return nullptr;
#endif
}

} // namespace

Vector2 project_viewport_size() {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	// 1152 and 648 apply only when the project sets no size.
	double width = settings->get_setting("display/window/size/viewport_width", 1152);
	double height = settings->get_setting("display/window/size/viewport_height", 648);
	return Vector2(real_t(width), real_t(height));
}

bool start_game(SceneTree *p_tree, const String &p_scene) {
	String path;
	if (!p_scene.is_empty()) {
		path = localize_scene_path(p_scene);
	} else {
		path = ProjectSettings::get_singleton()->get_setting("application/run/main_scene", String());
	}
	Node *scene = instantiate_scene(path);
	if (scene == nullptr) {
		ERR_PRINT(String("Failed loading scene: ") + path);
		return false;
	}
	// Added under the root before set_current_scene, which expects the scene to already be a child
	// of the root.
	p_tree->get_root()->add_child(scene);
	p_tree->set_current_scene(scene);
	return true;
}

} // namespace godot::host

/*
 * Keeps one process-wide callback in a function-local static. An empty callback means no editor is
 * shown, and get_scene_parent then answers null without calling it.
 */
#include "scene/edited_scene_view.h"

#include <utility>

namespace godot::internal {

namespace {

std::function<Node *()> &scene_parent_getter() {
	static std::function<Node *()> getter;
	return getter;
}

} // namespace

void EditedSceneView::set(std::function<Node *()> p_scene_parent) {
	scene_parent_getter() = std::move(p_scene_parent);
}

bool EditedSceneView::is_editor_shown() {
	return bool(scene_parent_getter());
}

Node *EditedSceneView::get_scene_parent() {
	return scene_parent_getter() ? scene_parent_getter()() : nullptr;
}

} // namespace godot::internal

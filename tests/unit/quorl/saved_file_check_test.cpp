/*
 * Tests scene_states_match and stored_values_match, which compare packed scenes and single values
 * as a saved file would show them rather than by exact in-memory equality. make_scene builds a
 * two-node tree whose child carries an embedded shape. pack turns that tree into a SceneState and
 * frees the nodes.
 */
#include "tool_support/quorl_saved_file_check.h"
#include "tool_test_support.h"

#include <godot_cpp/classes/circle_shape2d.hpp>
#include <godot_cpp/classes/node2d.hpp>
#include <godot_cpp/classes/packed_scene.hpp>

#include <gtest/gtest.h>

using namespace godot;

namespace {

Node2D *make_scene(double p_rotation, const char *p_child, double p_radius) {
	Node2D *root = memnew(Node2D);
	root->set_name("Main");
	root->set_rotation(p_rotation);
	Node2D *child = memnew(Node2D);
	child->set_name(p_child);
	root->add_child(child);
	// The child needs the root as owner for PackedScene::pack to include it in the state.
	child->set_owner(root);
	Ref<CircleShape2D> shape;
	shape.instantiate();
	shape->set_radius(p_radius);
	// Keeping the shape as metadata puts an embedded resource into the packed state, so the radius
	// case below compares a resource's properties.
	child->set_meta("shape", shape);
	return root;
}

Ref<SceneState> pack(Node *p_root) {
	Ref<PackedScene> scene;
	scene.instantiate();
	EXPECT_EQ(scene->pack(p_root), OK);
	// The packed scene keeps its own copy of the state, so the node tree is freed here and callers
	// never own it.
	memdelete(p_root);
	return scene->get_state();
}

} // namespace

TEST(SavedFileCheck, ScenesMatchAsTheirFilesWouldShowThem) {
	const Ref<SceneState> base = pack(make_scene(0.3, "Child", 2.0));
	// 0.3 kept in single precision writes as 0.3.
	EXPECT_TRUE(scene_states_match(base, pack(make_scene(double(float(0.3)), "Child", 2.0))));
	EXPECT_FALSE(scene_states_match(base, pack(make_scene(0.5, "Child", 2.0))));
	EXPECT_FALSE(scene_states_match(base, pack(make_scene(0.3, "Other", 2.0))));
	// An embedded resource compares by its stored properties.
	EXPECT_FALSE(scene_states_match(base, pack(make_scene(0.3, "Child", 3.0))));
	EXPECT_FALSE(scene_states_match(base, Ref<SceneState>()));

	// Equal numbers of different types, int and float, do not match.
	EXPECT_FALSE(stored_values_match(Variant(int64_t(1)), Variant(1.0)));
	EXPECT_TRUE(stored_values_match(Variant(Array::make(1, 0.1)), Variant(Array::make(1, double(float(0.1))))));
	// Arrays of different lengths do not match, even though the first one has one element.
	EXPECT_FALSE(stored_values_match(Variant(Array::make(1, 2)), Variant(Array::make(1))));
}

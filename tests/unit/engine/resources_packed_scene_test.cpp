/*
 * Checks how PackedScene packs, saves and instances node trees against text scenes in a
 * TempProject created per test. SetUp writes enemy.tscn, a Node2D at (5, 5) with a Sprite2D child,
 * which several tests instance or load. The make helper builds, names, parents and owns nodes, and
 * ownership decides what pack includes. The fixture's save helper packs a root, saves it and
 * returns the written text for exact comparison. Tests also cover edit-state instancing,
 * local-to-scene copies, pack and instantiate failures, unknown classes and the _bundled
 * dictionary round trip.
 */
#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/resource_saver.hpp>
#include <godot_cpp/classes/scene_state.hpp>

#include "resources_test_support.h"

#include <gtest/gtest.h>

using namespace godot;
using resources_test::utf8;

namespace {

// p_class must name a Node class, because the cast is used unchecked. The owner defaults to the
// parent, so a child made with only a parent is packed with it, and a parentless node has no
// owner. The caller frees the returned node or its root.
Node *make(const char *p_class, const char *p_name, Node *p_parent = nullptr, Node *p_owner = nullptr) {
	Variant instance = ClassDBSingleton::get_singleton()->instantiate(p_class);
	Node *node = Object::cast_to<Node>(instance.operator Object *());
	node->set_name(p_name);
	if (p_parent) {
		p_parent->add_child(node);
		node->set_owner(p_owner ? p_owner : p_parent);
	}
	return node;
}

class ResourcesPackedScene : public ::testing::Test {
protected:
	std::unique_ptr<resources_test::TempProject> project;

	void SetUp() override {
		project = std::make_unique<resources_test::TempProject>();
		// A sub-scene whose root sits at (5, 5) with a child.
		project->write("enemy.tscn", "[gd_scene format=3]\n\n[node name=\"Enemy\" type=\"Node2D\"]\nposition = Vector2(5, 5)\n\n[node name=\"Look\" type=\"Sprite2D\" parent=\".\"]\n");
	}
	void TearDown() override { project.reset(); }

	std::string save(Node *p_root, const char *p_path) {
		Ref<PackedScene> scene;
		scene.instantiate();
		EXPECT_EQ(scene->pack(p_root), OK);
		EXPECT_EQ(ResourceSaver::get_singleton()->save(scene, p_path), OK);
		return project->read(String(p_path).trim_prefix("res://").utf8().get_data());
	}
};

TEST_F(ResourcesPackedScene, InstancedScenesKeepTheirOwnChildren) {
	Ref<PackedScene> enemy = ResourceLoader::get_singleton()->load("res://enemy.tscn");
	ASSERT_TRUE(enemy.is_valid());
	EXPECT_TRUE(enemy->can_instantiate());
	Ref<SceneState> state = enemy->get_state();
	ASSERT_EQ(state->get_node_count(), 2);
	EXPECT_EQ(utf8(String(state->get_node_type(1))), "Sprite2D");
	EXPECT_EQ(utf8(String(state->get_node_path(1))), "./Look");
	// With true, get_node_path gives the parent's path, which is "." for a child of the root.
	EXPECT_EQ(utf8(String(state->get_node_path(1, true))), ".");
	// The root's first stored property is the position set in enemy.tscn.
	EXPECT_EQ(utf8(String(state->get_node_property_name(0, 0))), "position");

	Node *level = make("Node", "Level");
	Node *a = enemy->instantiate();
	level->add_child(a);
	// Instances are owned by the level so pack includes them, while their own children stay owned
	// by the instance root, as the Look check below shows.
	a->set_owner(level);
	Node *b = enemy->instantiate();
	b->set_name("Moved");
	level->add_child(b);
	b->set_owner(level);
	b->set("position", Vector2(6, 6));
	// A node of the level placed under an instance.
	make("Node", "Extra", b, level);
	EXPECT_EQ(a->get_node_or_null(NodePath("Look"))->get_owner(), a);

	// Outside the editor an instance keeps no state of its scene: what it holds is compared with the
	// class defaults, so the root's (5, 5) is written.
	std::string text = save(level, "res://level.tscn");
	// The id given to the ext_resource in level.tscn is built from this call. Only its "1_" prefix
	// is fixed, so the expected text splices it in.
	std::string id = utf8(enemy->_get_id_for_path("res://level.tscn"));
	EXPECT_EQ(id.substr(0, 2), "1_");
	// load_steps=2 counts the scene and its one external resource. Look, the instance's own child,
	// is not written.
	EXPECT_EQ(text, "[gd_scene load_steps=2 format=3]\n\n"
					"[ext_resource type=\"PackedScene\" path=\"res://enemy.tscn\" id=\"" +
					id + "\"]\n\n[node name=\"Level\" type=\"Node\"]\n\n[node name=\"Enemy\" type=\"Node2D\" parent=\".\" instance=ExtResource(\"" + id + "\")]\nposition = Vector2(5, 5)\n\n[node name=\"Moved\" type=\"Node2D\" parent=\".\" instance=ExtResource(\"" + id + "\")]\nposition = Vector2(6, 6)\n\n[node name=\"Extra\" type=\"Node\" parent=\"Moved\"]\n");
	memdelete(level);

	// Instanced for editing, the instance's own values are the defaults: the type is left out and
	// only what changed is written.
	Ref<PackedScene> saved = ResourceLoader::get_singleton()->load("res://level.tscn");
	// GEN_EDIT_STATE_MAIN keeps each instance's scene state, so the next save compares values
	// against enemy.tscn instead of class defaults.
	Node *edited = saved->instantiate(PackedScene::GEN_EDIT_STATE_MAIN);
	ASSERT_NE(edited, nullptr);
	Node *moved = edited->get_node_or_null(NodePath("Moved"));
	ASSERT_NE(moved, nullptr);
	EXPECT_EQ(Vector2(moved->get("position")), Vector2(6, 6));
	EXPECT_NE(moved->get_node_or_null(NodePath("Extra")), nullptr);
	EXPECT_NE(moved->get_node_or_null(NodePath("Look")), nullptr);
	// Putting Enemy back at (5, 5), the value enemy.tscn already holds, makes its position drop
	// out of the saved text.
	edited->get_node_or_null(NodePath("Enemy"))->set("position", Vector2(5, 5));
	text = save(edited, "res://level.tscn");
	EXPECT_NE(text.find("[node name=\"Enemy\" parent=\".\" instance=ExtResource("), std::string::npos) << text;
	EXPECT_EQ(text.find("position = Vector2(5, 5)"), std::string::npos) << text;
	EXPECT_NE(text.find("[node name=\"Moved\" parent=\".\" instance=ExtResource("), std::string::npos) << text;
	memdelete(edited);
}

// Both sprites share one local-to-scene texture. first's two nodes share one copy, second gets
// another copy, and neither is the original.
TEST_F(ResourcesPackedScene, LocalToSceneResourcesAreCopiedPerInstance) {
	Node *root = make("Node2D", "Root");
	Node *a = make("Sprite2D", "A", root);
	Node *b = make("Sprite2D", "B", root);
	Ref<Resource> texture = ClassDBSingleton::get_singleton()->instantiate("ImageTexture");
	texture->set_local_to_scene(true);
	a->set("texture", texture);
	b->set("texture", texture);
	Ref<PackedScene> scene;
	scene.instantiate();
	ASSERT_EQ(scene->pack(root), OK);
	// The packed state does not depend on the source tree, which is freed before instancing.
	memdelete(root);
	Node *first = scene->instantiate();
	Node *second = scene->instantiate();
	Ref<Resource> first_a = first->get_node_or_null(NodePath("A"))->get("texture");
	Ref<Resource> first_b = first->get_node_or_null(NodePath("B"))->get("texture");
	Ref<Resource> second_a = second->get_node_or_null(NodePath("A"))->get("texture");
	EXPECT_EQ(first_a, first_b);
	EXPECT_NE(first_a, second_a);
	EXPECT_NE(first_a, texture);
	memdelete(first);
	memdelete(second);
}

TEST_F(ResourcesPackedScene, PackingNeedsARootAndInstancingNeedsNodes) {
	Ref<PackedScene> scene;
	scene.instantiate();
	EXPECT_FALSE(scene->can_instantiate());
	resources_test::ErrorCapture errors;
	// A null root is rejected, and an empty scene cannot instantiate; its error names the empty
	// path.
	EXPECT_EQ(scene->pack(nullptr), ERR_INVALID_PARAMETER);
	EXPECT_EQ(scene->instantiate(), nullptr);
	EXPECT_EQ(errors.lines.back(), "Failed to instantiate scene state of \"\", node count is 0. Make sure the PackedScene resource is valid.");

	// Nodes that the root does not own are left out.
	Node *root = make("Node", "Root");
	Node *owned = make("Node", "Owned", root);
	Node *loose = make("Node", "Loose");
	// Loose is a child but has no owner, so pack skips it, and the count of 2 is Root and Owned.
	root->add_child(loose);
	ASSERT_EQ(scene->pack(root), OK);
	EXPECT_EQ(scene->get_state()->get_node_count(), 2);
	memdelete(root);

	// A class that cannot be made becomes a placeholder (a plain node when the parent is named by path).
	project->write("odd.tscn", "[gd_scene format=3]\n\n[node name=\"Root\" type=\"Node2D\"]\n\n[node name=\"Odd\" type=\"Unknown\" parent=\".\"]\n");
	Ref<PackedScene> odd = ResourceLoader::get_singleton()->load("res://odd.tscn");
	ASSERT_TRUE(odd.is_valid());
	Node *tree = odd->instantiate();
	ASSERT_NE(tree, nullptr);
	// The placeholder is a plain Node because Odd's parent is given by path.
	EXPECT_EQ(utf8(tree->get_node_or_null(NodePath("Odd"))->get_class()), "Node");
	EXPECT_EQ(errors.lines.back(), "Node Odd of type Unknown cannot be created. A placeholder will be created instead.");
	memdelete(tree);
}

TEST_F(ResourcesPackedScene, BundledFormRoundTrips) {
	Ref<PackedScene> enemy = ResourceLoader::get_singleton()->load("res://enemy.tscn");
	// _bundled is the dictionary form of the scene state: 2 nodes (Enemy and Look) and version 3.
	Dictionary bundled = enemy->get("_bundled");
	EXPECT_EQ(int64_t(bundled["node_count"]), 2);
	EXPECT_EQ(int64_t(bundled["version"]), 3);
	Ref<PackedScene> copy;
	copy.instantiate();
	// Assigning _bundled to a new PackedScene rebuilds the same state, so the instance matches
	// enemy.tscn.
	copy->set("_bundled", bundled);
	Node *node = copy->instantiate();
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(Vector2(node->get("position")), Vector2(5, 5));
	EXPECT_NE(node->get_node_or_null(NodePath("Look")), nullptr);
	memdelete(node);
	Ref<PackedScene> empty;
	empty.instantiate();
	Dictionary fresh = empty->get("_bundled");
	// Even an empty PackedScene returns a _bundled dictionary with 9 keys.
	EXPECT_EQ(fresh.size(), 9);
}

} // namespace

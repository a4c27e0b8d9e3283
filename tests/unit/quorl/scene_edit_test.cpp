/*
 * Tests QUORLSceneEdit, which finds the node, parent or property a tool call names in the scene
 * open in the editor. It returns either that target or the error result the tools reply with, and
 * can then add a node and save. The fixture writes main.tscn, which instances enemy.tscn, into a
 * temporary project and starts the scene loop in editor mode. Each test opens main before any
 * lookup. Later tests cover QUORLEditorScenePack, whose get_saved_state yields what a save packed,
 * and instantiate_node.
 */
#include "tool_support/quorl_editor_scene_pack.h"
#include "tool_support/quorl_property_checks.h"
#include "tool_support/quorl_saved_file_check.h"
#include "tool_support/quorl_scene_edit.h"
#include "tool_support/quorl_tool_errors.h"

#include "../engine/resources_test_support.h"
#include "editor/editor_scenes.h"
#include "scene/scene_loop.h"

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/node2d.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/resource_uid.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/window.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace godot;
using resources_test::utf8;

namespace {

// Main holds Player (Node2D), UI (Control) and Enemy, an instance of enemy.tscn; the cases below
// look these names up.
const char *MAIN_SCENE = R"([gd_scene load_steps=2 format=3]

[ext_resource type="PackedScene" path="res://enemy.tscn" id="1"]

[node name="Main" type="Node2D"]

[node name="Player" type="Node2D" parent="."]

[node name="UI" type="Control" parent="."]

[node name="Enemy" parent="." instance=ExtResource("1")]
)";

// Look belongs to the instanced scene and not to main.tscn, which is why edits to Enemy/Look are
// refused.
const char *ENEMY_SCENE = R"([gd_scene format=3]

[node name="Enemy" type="Control"]

[node name="Look" type="Control" parent="."]
)";

// Turning each result into its reply text lets two errors compare by what they say, with "(none)"
// for a null result so that an expected null can be compared too.
std::string reply(const Ref<QUORLToolCallResult> &p_result) {
	return p_result.is_valid() ? utf8(p_result->get_reply_text()) : std::string("(none)");
}

// A project with main.tscn, which instances enemy.tscn, and the editor's scene tree.
class SceneEditTest : public ::testing::Test {
protected:
	std::unique_ptr<resources_test::TempProject> project;
	internal::EditorScenes *scenes = nullptr;
	EditorInterface *editor_interface = nullptr;

	// The tree returned by initialize supplies the root that the edited-scene parent is added
	// under. Printing is turned off so the errors the tests provoke stay quiet. Both scene files
	// exist before any test opens them.
	void SetUp() override {
		project = std::make_unique<resources_test::TempProject>();
		internal::set_print_to_console(false);
		SceneTree *tree = internal::SceneLoop::initialize(Vector2i(1152, 648));
		Node *scene_parent = memnew(Node);
		scene_parent->set_name("EditedScenes");
		tree->get_root()->add_child(scene_parent);
		scenes = internal::EditorScenes::get_singleton();
		scenes->start_editor_mode();
		scenes->set_scene_parent(scene_parent);
		editor_interface = memnew(EditorInterface);
		project->write("main.tscn", MAIN_SCENE);
		project->write("enemy.tscn", ENEMY_SCENE);
	}

	// Teardown runs in roughly the reverse order of SetUp. It clears the UID registry before the
	// loop ends, so the next test starts with no UIDs from this project, and removes the temporary
	// project last.
	void TearDown() override {
		memdelete(editor_interface);
		scenes->stop_editor_mode();
		ResourceUID::get_singleton()->_clear();
		internal::SceneLoop::finalize();
		internal::set_print_to_console(true);
		project.reset();
	}

	// An ASSERT inside a helper only returns from the helper, so a test calling this goes on even
	// if opening failed.
	void open_main() { ASSERT_EQ(scenes->open_scene_from_path("res://main.tscn"), OK); }
};

TEST_F(SceneEditTest, NoOpenScene) {
	const QUORLSceneEdit edit = QUORLSceneEdit::find_node("Player");
	EXPECT_TRUE(edit.has_error());
	EXPECT_EQ(reply(edit.get_error()), reply(make_no_open_scene_error()));
	EXPECT_EQ(edit.get_node(), nullptr);
}

// Each way of finding a node answers with the error that the tools answer, or finds the node.
TEST_F(SceneEditTest, FindingTheNodeOfACall) {
	open_main();
	struct Case {
		const char *what;
		QUORLSceneEdit edit;
		// A null error means the lookup is expected to succeed.
		Ref<QUORLToolCallResult> error; // null: the node is found
	};
	// "Nope" fails as a node-not-found error, but with NO_NODE_AT_PATH it gets the missing-node
	// error instead. A protected nested property reports only its last part. An unresolved nested
	// path reports the whole path and the node.
	const Case cases[] = {
		{ "node", QUORLSceneEdit::find_node("Player"), Ref<QUORLToolCallResult>() },
		{ "missing node", QUORLSceneEdit::find_node("Nope"), make_node_not_found_error("Nope") },
		{ "missing path", QUORLSceneEdit::find_node("Nope", QUORLSceneEdit::NO_NODE_AT_PATH), make_missing_node_error("Nope") },
		{ "free child name", QUORLSceneEdit::find_parent_for("Main", "New"), Ref<QUORLToolCallResult>() },
		{ "taken child name", QUORLSceneEdit::find_parent_for("Main", "Player"), make_child_name_taken_error() },
		{ "missing parent", QUORLSceneEdit::find_parent_for("Nope", "New"), make_missing_node_error("Nope") },
		{ "control", QUORLSceneEdit::find_saved_control("UI"), Ref<QUORLToolCallResult>() },
		{ "no control", QUORLSceneEdit::find_saved_control("Player"), make_not_control_error("Node2D") },
		{ "control of an instance", QUORLSceneEdit::find_saved_control("Enemy/Look"), make_instanced_node_error("Enemy/Look") },
		{ "property", QUORLSceneEdit::find_property("Player", "position"), Ref<QUORLToolCallResult>() },
		{ "protected property", QUORLSceneEdit::find_property("Player", "owner"), make_protected_property_error("owner") },
		{ "protected nested property", QUORLSceneEdit::find_property("Player", "script:resource_path"), make_protected_property_error("resource_path") },
		{ "property of nothing", QUORLSceneEdit::find_property("Player", "nope:size"), make_property_not_found_error("nope:size", "Player") },
		{ "property of a missing node", QUORLSceneEdit::find_property("Nope", "position"), make_node_not_found_error("Nope") },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.edit.has_error(), c.error.is_valid()) << c.what;
		EXPECT_EQ(reply(c.edit.get_error()), reply(c.error)) << c.what;
		// Every case, failing or not, still has a root, because main.tscn is open.
		EXPECT_NE(c.edit.get_root(), nullptr) << c.what;
	}
	// cases[0] found Player, which is not the root. cases[3] found Main as the parent, which is.
	// In cases[9], position belongs to Player itself.
	EXPECT_EQ(cases[0].edit.get_node()->get_name(), StringName("Player"));
	EXPECT_FALSE(cases[0].edit.is_root());
	EXPECT_TRUE(cases[3].edit.is_root());
	EXPECT_EQ(cases[9].edit.get_property_owner(), cases[9].edit.get_node());
	EXPECT_EQ(utf8(cases[9].edit.get_property()), "position");
}

// Nodes inside an instanced scene are refused; a node of the scene's own passes.
TEST_F(SceneEditTest, NodesThatTheFileDoesNotHold) {
	open_main();
	const QUORLSceneEdit look = QUORLSceneEdit::find_node("Enemy/Look");
	ASSERT_FALSE(look.has_error());
	// Look is found, but both refusals reject it by its path, because the node comes from
	// enemy.tscn.
	EXPECT_EQ(reply(look.refuse_unsaved()), reply(make_instanced_node_error("Enemy/Look")));
	EXPECT_EQ(reply(look.refuse_unowned()), reply(make_instanced_node_error("Enemy/Look")));

	// The instance's root is saved with the scene, but the scene does not own what it holds.
	const QUORLSceneEdit enemy = QUORLSceneEdit::find_node("Enemy");
	EXPECT_FALSE(enemy.refuse_unsaved().is_valid());
	EXPECT_FALSE(enemy.refuse_unowned().is_valid());
	// Asked about another node, refuse_unsaved reports the name it is given, here "Look" rather
	// than the full path.
	EXPECT_EQ(reply(enemy.refuse_unsaved(look.get_node(), "Look")), reply(make_instanced_node_error("Look")));

	const QUORLSceneEdit player = QUORLSceneEdit::find_node("Player");
	EXPECT_FALSE(player.refuse_unsaved().is_valid());
	EXPECT_FALSE(player.refuse_unowned().is_valid());
}

// A child added through the frame is written by its save, which answers with the tool's text.
TEST_F(SceneEditTest, AddedChildIsSaved) {
	open_main();
	const QUORLSceneEdit edit = QUORLSceneEdit::find_parent_for("Player", "Added");
	ASSERT_FALSE(edit.has_error());
	// The new node goes under Player with the given name; save writes main.tscn and answers with a
	// success carrying the given text.
	edit.add_to_scene(memnew(Node2D), "Added");
	const Ref<QUORLToolCallResult> saved = edit.save("Done.");
	EXPECT_TRUE(saved->is_success());
	EXPECT_EQ(reply(saved), "Done.");
	const std::string text = resources_test::read_file(project->project / "main.tscn");
	EXPECT_NE(text.find("[node name=\"Added\" type=\"Node2D\" parent=\"Player\"]"), std::string::npos) << text;
	// After the save the name Added is taken under Player, so the same lookup now fails.
	EXPECT_EQ(reply(QUORLSceneEdit::find_parent_for("Player", "Added").get_error()), reply(make_child_name_taken_error()));
}

// The check after a save takes the state that the editor's save packed; with no save, or a save that packed
// nothing, it packs the live scene itself. The resource that receives the save's pack leaves the cache with it.
TEST_F(SceneEditTest, SavedStateIsTheSavesOwnPack) {
	open_main();
	Node2D *player = Object::cast_to<Node2D>(editor_interface->get_edited_scene_root()->get_node_or_null("Player"));
	ASSERT_NE(player, nullptr);
	const String path = "res://main.tscn";
	Error error = FAILED;
	{
		// Nothing is saved while this pack object lives, so get_saved_state packs the live scene
		// and sees the position just set.
		const QUORLEditorScenePack unsaved(path);
		player->set_position(Vector2(3, 4));
		const Ref<SceneState> packed = unsaved.get_saved_state(editor_interface->get_edited_scene_root(), error);
		ASSERT_EQ(error, OK);
		// Node 1 is Player after the root at 0, and its first stored property is the position.
		EXPECT_EQ(packed->get_node_property_value(1, 0), Variant(Vector2(3, 4)));
	}
	{
		const QUORLEditorScenePack saved(path);
		// While this pack object lives, the scene's path is in the resource cache.
		EXPECT_TRUE(ResourceLoader::get_singleton()->has_cached(path));
		player->set_position(Vector2(5, 6));
		ASSERT_EQ(editor_interface->save_scene(), OK);
		player->set_position(Vector2(7, 8));
		// The position changes after the save to (7, 8), yet the state returned is the one the
		// save packed, (5, 6).
		const Ref<SceneState> packed = saved.get_saved_state(editor_interface->get_edited_scene_root(), error);
		ASSERT_EQ(error, OK);
		EXPECT_EQ(packed->get_node_property_value(1, 0), Variant(Vector2(5, 6)));
		// Loading with the cache ignored reads what is on disk, which must match the save's pack.
		const Ref<PackedScene> file = ResourceLoader::get_singleton()->load(path, String(), ResourceLoader::CACHE_MODE_IGNORE);
		EXPECT_TRUE(scene_states_match(packed, file->get_state()));
	}
	// Once the pack object is gone, the path is no longer cached.
	EXPECT_FALSE(ResourceLoader::get_singleton()->has_cached(path));
}

// instantiate_node builds only classes that are nodes; a resource, a plain Object or an unknown
// name gives null.
TEST(SceneEditNodes, InstantiateNodeOfAClass) {
	Node *node = instantiate_node("Node2D");
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(utf8(node->get_class()), "Node2D");
	memdelete(node);
	EXPECT_EQ(instantiate_node("Resource"), nullptr);
	EXPECT_EQ(instantiate_node("Object"), nullptr);
	EXPECT_EQ(instantiate_node("Nope"), nullptr);
}

} // namespace

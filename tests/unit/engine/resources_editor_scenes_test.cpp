/*
 * Drives the editor's scene handling through EditorScenes inside a temporary project. The tests
 * cover opening, switching, saving, reloading and closing scenes, scanning the project for uids
 * and imports, and writing scenes that match files the editor saved. The fixture creates the
 * project and starts a 1152 by 648 scene loop, with an EditedScenes node as the parent of open
 * scenes, then enters editor mode; TearDown undoes this and clears the uid table. make creates a
 * node by class name, names it, adds it under a parent and sets its owner. ResourcesSavedDefaults
 * builds scenes from root-only files and compares each save with a golden file.
 */
#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/resource_saver.hpp>
#include <godot_cpp/classes/resource_uid.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/window.hpp>

#include "editor/editor_scenes.h"
#include "resources/project_scan.h"
#include "resources_test_support.h"
#include "scene/scene_loop.h"

#include <gtest/gtest.h>

#include <functional>

using namespace godot;
using resources_test::golden;
using resources_test::utf8;

namespace {

// p_class must name a Node class, since the cast result is used directly. set_owner comes after
// add_child because an owner must be an ancestor of the node.
Node *make(const char *p_class, const char *p_name, Node *p_parent, Node *p_owner) {
	Variant instance = ClassDBSingleton::get_singleton()->instantiate(p_class);
	Node *node = Object::cast_to<Node>(instance.operator Object *());
	node->set_name(p_name);
	p_parent->add_child(node);
	node->set_owner(p_owner);
	return node;
}

Control *control(Node *p_node) {
	return Object::cast_to<Control>(p_node);
}

// A project, the editor's scene tree and its open scenes.
class ResourcesEditorScenes : public ::testing::Test {
protected:
	std::unique_ptr<resources_test::TempProject> project;
	// The EditorScenes singleton; the fixture does not own it.
	internal::EditorScenes *scenes = nullptr;
	Node *scene_parent = nullptr;

	void SetUp() override {
		project = std::make_unique<resources_test::TempProject>();
		// Console printing is off while each test runs and is turned back on in TearDown.
		internal::set_print_to_console(false);
		SceneTree *tree = internal::SceneLoop::initialize(Vector2i(1152, 648));
		scene_parent = memnew(Node);
		scene_parent->set_name("EditedScenes");
		tree->get_root()->add_child(scene_parent);
		scenes = internal::EditorScenes::get_singleton();
		scenes->start_editor_mode();
		scenes->set_scene_parent(scene_parent);
	}

	// Editor mode stops before the loop is finalized, and the project is released last, after
	// everything built on it. Clearing ResourceUID keeps uids from carrying into the next test.
	void TearDown() override {
		scenes->stop_editor_mode();
		ResourceUID::get_singleton()->_clear();
		internal::SceneLoop::finalize();
		internal::set_print_to_console(true);
		project.reset();
	}

	void frame() { internal::SceneLoop::iteration(1.0 / 60.0); }
};

using Builder = std::function<void(Node *)>;

// Builds the children for the scenarios that set properties by code. They cover positions, anchor
// presets set through both the method and the anchors_preset property, a custom anchor, and labels
// combined with these. Every child is owned by root so that it is saved.
void standard_children(Node *root) {
	Node *sprite = make("Sprite2D", "Sprite2D", root, root);
	sprite->set("position", Vector2(10, 20));
	Node *shape = make("CollisionShape2D", "CollisionShape2D", root, root);
	shape->set("position", Vector2(10, 20));
	control(make("Control", "ControlPos", root, root))->set_position(Vector2(10, 20));
	control(make("Control", "ControlAnchorsFullRect", root, root))->set_anchors_preset(Control::PRESET_FULL_RECT);
	control(make("Control", "ControlAnchorsOffsetsFullRect", root, root))->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
	control(make("Control", "ControlAnchorsOffsetsCenter", root, root))->set_anchors_and_offsets_preset(Control::PRESET_CENTER);
	control(make("Control", "ControlCustomAnchor", root, root))->set_anchor(SIDE_RIGHT, 0.5);
	// layout_mode 1 is set before the preset. The golden file records what that order of calls
	// writes.
	Node *full = make("Control", "ControlLayoutModeAnchorsThenFullRect", root, root);
	full->set("layout_mode", 1);
	control(full)->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
	Node *property = make("Control", "ControlLayoutModeAnchorsThenPresetProperty15", root, root);
	property->set("layout_mode", 1);
	property->set("anchors_preset", 15);
	make("Label", "Label", root, root)->set("text", "Hello");
	Node *label_pos = make("Label", "LabelPos", root, root);
	label_pos->set("text", "Hello");
	control(label_pos)->set_position(Vector2(10, 20));
	Node *label_full = make("Label", "LabelFullRect", root, root);
	label_full->set("text", "Hello");
	control(label_full)->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
	Node *label_property = make("Label", "LabelLayoutModeAnchorsThenPresetProperty15", root, root);
	label_property->set("text", "Hello");
	label_property->set("layout_mode", 1);
	label_property->set("anchors_preset", 15);
}

// One untouched child per class, named after its class.
void fresh_children(Node *root) {
	for (const char *cls : { "Sprite2D", "Control", "Label", "CollisionShape2D" }) {
		make(cls, cls, root, root);
	}
}

// file is the golden name without .tscn, and root_class is the type of the root-only file. build
// adds content to the opened root.
struct Scenario {
	const char *file;
	const char *root_class;
	Builder build;
};

} // namespace

// The scenarios of saved_defaults.md: a root-only file opened in the editor, children built with
// the engine's API and the scene saved; the editor's file is the golden one.
class ResourcesSavedDefaults : public ResourcesEditorScenes {
protected:
	void check(const std::vector<Scenario> &p_scenarios) {
		for (const Scenario &scenario : p_scenarios) {
			SCOPED_TRACE(scenario.file);
			std::string file = std::string(scenario.file) + ".tscn";
			std::string expected = golden("saved_defaults/" + file);
			// The uid the editor gave the file.
			size_t uid_at = expected.find("uid=\"") + 5;
			String uid_text = String::utf8(expected.substr(uid_at, expected.find('"', uid_at) - uid_at).c_str());
			String path = String::utf8(("res://" + file).c_str());
			// Registering the golden uid for the path first makes the saved file carry the same
			// uid as the editor's file.
			ResourceUID::get_singleton()->add_id(ResourceUID::get_singleton()->text_to_id(uid_text), path);

			project->write(file, std::string("[gd_scene format=3]\n\n[node name=\"Root\" type=\"") + scenario.root_class + "\"]\n");
			ASSERT_EQ(scenes->open_scene_from_path(path), OK);
			Node *root = scenes->get_edited_scene_root();
			ASSERT_NE(root, nullptr);
			EXPECT_TRUE(root->is_inside_tree());
			scenario.build(root);
			// Both save_scene_as and the following save_scene must write the golden text exactly,
			// so a second save changes nothing.
			ASSERT_EQ(scenes->save_scene_as(path, false), OK);
			EXPECT_EQ(project->read(file), expected);
			ASSERT_EQ(scenes->save_scene(), OK);
			EXPECT_EQ(project->read(file), expected);
			// Closing the scene leaves the tabs ready for the next scenario.
			scenes->close_scene(scenes->get_edited_scene_index());
		}
	}
};

TEST_F(ResourcesSavedDefaults, FreshNodesSaveAsTheEditorWritesThem) {
	check({
			{ "n2d_fresh", "Node2D", fresh_children },
			{ "ctl_fresh", "Control", fresh_children },
			{ "root_sprite2d", "Sprite2D", [](Node *) {} },
			{ "root_control", "Control", [](Node *) {} },
			{ "root_label", "Label", [](Node *) {} },
			{ "root_collisionshape2d", "CollisionShape2D", [](Node *) {} },
			{ "root_label_text", "Label", [](Node *root) { root->set("text", "Hello"); } },
			{ "root_control_fullrect", "Control", [](Node *root) { control(root)->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT); } },
			{ "root_control_preset_property15", "Control", [](Node *root) { root->set("anchors_preset", 15); } },
	});
}

// Controls set by code: anchors, positions and containers.
TEST_F(ResourcesSavedDefaults, ControlsSetByCodeSaveAsTheEditorWritesThem) {
	check({
			{ "n2d_set", "Node2D", standard_children },
			{ "ctl_set", "Control", standard_children },
			{ "ctlfull_mixed", "Control", [](Node *root) {
				 control(root)->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
				 make("Control", "Control", root, root);
				 make("Label", "Label", root, root);
				 make("Label", "LabelText", root, root)->set("text", "Hello");
				 control(make("Control", "ControlFullRect", root, root))->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
			 } },
			{ "vbox", "Control", [](Node *root) {
				 Node *box = make("VBoxContainer", "VBox", root, root);
				 make("Label", "Label", box, root);
				 make("Label", "LabelText", box, root)->set("text", "Hello");
				 make("Control", "Control", box, root);
			 } },
	});
}

namespace {

TEST_F(ResourcesEditorScenes, OpenSwitchSaveAndReload) {
	project->write("a.tscn", "[gd_scene format=3]\n\n[node name=\"A\" type=\"Node2D\"]\n");
	project->write("b.tscn", "[gd_scene format=3]\n\n[node name=\"B\" type=\"Node\"]\n");
	project->write("notes.txt", "not a scene");
	// With nothing open, saving fails with ERR_CANT_CREATE.
	EXPECT_EQ(scenes->get_edited_scene_root(), nullptr);
	EXPECT_EQ(scenes->save_scene(), ERR_CANT_CREATE);

	ASSERT_EQ(scenes->open_scene_from_path("res://a.tscn"), OK);
	EXPECT_EQ(scenes->get_scene_count(), 1); // the empty tab gave way
	Node *a = scenes->get_edited_scene_root();
	EXPECT_EQ(utf8(String(a->get_name())), "A");
	EXPECT_EQ(utf8(a->get_scene_file_path()), "res://a.tscn");
	// Opening b takes a out of the tree; only the edited scene is inside it.
	ASSERT_EQ(scenes->open_scene_from_path("res://b.tscn"), OK);
	Node *b = scenes->get_edited_scene_root();
	EXPECT_EQ(utf8(String(b->get_name())), "B");
	EXPECT_TRUE(b->is_inside_tree());
	EXPECT_FALSE(a->is_inside_tree());
	PackedStringArray open = scenes->get_open_scenes();
	ASSERT_EQ(open.size(), 2);
	EXPECT_EQ(open[0], String("res://a.tscn"));

	// Reopening an open scene switches to it.
	ASSERT_EQ(scenes->open_scene_from_path("res://a.tscn"), OK);
	EXPECT_EQ(scenes->get_edited_scene_root(), a);
	EXPECT_TRUE(a->is_inside_tree());
	EXPECT_EQ(scenes->get_scene_count(), 2);

	{
		resources_test::ErrorCapture errors;
		// Failed opens leave the edited scene unchanged, and their errors are captured.
		EXPECT_NE(scenes->open_scene_from_path("res://missing.tscn"), OK);
		EXPECT_NE(scenes->open_scene_from_path("res://notes.txt"), OK);
	}
	EXPECT_EQ(scenes->get_edited_scene_root(), a);

	// Saving gives the scene a uid, registered in the project's table and cache.
	Node *child = make("Sprite2D", "Child", a, a);
	child->set("position", Vector2(1, 2));
	ASSERT_EQ(scenes->save_scene(), OK);
	std::string text = project->read("a.tscn");
	// The loader reports the uid the save assigned, and the file's header carries it as uid="...".
	int64_t uid = ResourceLoader::get_singleton()->get_resource_uid("res://a.tscn");
	ASSERT_NE(uid, ResourceUID::INVALID_ID);
	EXPECT_EQ(text, "[gd_scene format=3 uid=\"" + utf8(ResourceUID::get_singleton()->id_to_text(uid)) + "\"]\n\n[node name=\"A\" type=\"Node2D\"]\n\n[node name=\"Child\" type=\"Sprite2D\" parent=\".\"]\nposition = Vector2(1, 2)\n");
	EXPECT_EQ(utf8(ResourceUID::get_singleton()->get_id_path(uid)), "res://a.tscn");
	// Clearing the table and reloading from the cache shows the uid was written to the cache as
	// well.
	ResourceUID::get_singleton()->_clear();
	ASSERT_EQ(ResourceUID::get_singleton()->_load_from_cache(), OK);
	EXPECT_TRUE(ResourceUID::get_singleton()->has_id(uid));
	// A second save keeps the uid.
	ASSERT_EQ(scenes->save_scene(), OK);
	EXPECT_EQ(project->read("a.tscn"), text);

	// Reloading brings back the file's state in the same tab.
	a->get_node_or_null(NodePath("Child"))->set("position", Vector2(5, 5));
	// The edit is made without saving. Reloading must restore position (1, 2) from the file in the
	// same tab, index 0, and clear the unsaved mark.
	scenes->mark_scene_as_unsaved();
	EXPECT_TRUE(scenes->is_scene_unsaved(0));
	ASSERT_EQ(scenes->reload_scene_from_path("res://a.tscn"), OK);
	Node *reloaded = scenes->get_edited_scene_root();
	EXPECT_EQ(scenes->get_edited_scene_index(), 0);
	EXPECT_EQ(Vector2(reloaded->get_node_or_null(NodePath("Child"))->get("position")), Vector2(1, 2));
	EXPECT_FALSE(scenes->is_scene_unsaved(0));

	// Save as moves the scene to a new file.
	{
		resources_test::ErrorCapture errors;
		ASSERT_EQ(scenes->save_scene_as("res://sub/copy.tscn"), ERR_CANT_OPEN);
	}
	ASSERT_EQ(scenes->save_scene_as("res://copy.tscn"), OK);
	EXPECT_EQ(utf8(scenes->get_edited_scene_root()->get_scene_file_path()), "res://copy.tscn");

	// Closing a and then b leaves one empty tab with no root. A final frame runs with nothing
	// open.
	scenes->close_scene(0);
	EXPECT_EQ(scenes->get_scene_count(), 1);
	EXPECT_EQ(utf8(String(scenes->get_edited_scene_root()->get_name())), "B");
	scenes->close_scene(0);
	EXPECT_EQ(scenes->get_edited_scene_root(), nullptr);
	EXPECT_EQ(scenes->get_scene_count(), 1);
	frame();
}

TEST_F(ResourcesEditorScenes, ScansImportImagesAndRegisterUids) {
	project->write("levels/one.tscn", "[gd_scene format=3 uid=\"uid://cetw63lncgd2n\"]\n\n[node name=\"One\" type=\"Node\"]\n");
	project->write("hidden/.gdignore", "");
	project->write("hidden/two.tscn", "[gd_scene format=3 uid=\"uid://dedr17j0o6lhb\"]\n\n[node name=\"Two\" type=\"Node\"]\n");
	ASSERT_EQ(Image::create(2, 2, false, Image::FORMAT_RGB8)->save_png("res://art/icon.png"), ERR_CANT_OPEN);
	project->write("art/.keep", "");
	ASSERT_EQ(Image::create(2, 2, false, Image::FORMAT_RGB8)->save_png("res://art/icon.png"), OK);
	// The scan registers the uids of scene files and imports the PNG, giving it a uid. The folder
	// holding .gdignore is skipped, so two.tscn's uid stays unknown.
	internal::ProjectScan::scan();
	ResourceUID *uids = ResourceUID::get_singleton();
	EXPECT_EQ(utf8(uids->get_id_path(uids->text_to_id("uid://cetw63lncgd2n"))), "res://levels/one.tscn");
	EXPECT_FALSE(uids->has_id(uids->text_to_id("uid://dedr17j0o6lhb")));
	int64_t icon = ResourceLoader::get_singleton()->get_resource_uid("res://art/icon.png");
	ASSERT_NE(icon, -1);
	EXPECT_EQ(utf8(uids->get_id_path(icon)), "res://art/icon.png");
	// Loading by uid resolves through the registered path.
	EXPECT_TRUE(ResourceLoader::get_singleton()->load("uid://cetw63lncgd2n").is_valid());
}

TEST_F(ResourcesEditorScenes, TheTreeMayGoFirst) {
	project->write("a.tscn", "[gd_scene format=3]\n\n[node name=\"A\" type=\"Node\"]\n");
	ASSERT_EQ(scenes->open_scene_from_path("res://a.tscn"), OK);
	// Finalizing the loop before stopping editor mode must leave EditorScenes with neither a root
	// nor a scene parent.
	internal::SceneLoop::finalize();
	EXPECT_EQ(scenes->get_edited_scene_root(), nullptr);
	EXPECT_EQ(scenes->get_scene_parent(), nullptr);
	scenes->stop_editor_mode();
}

TEST_F(ResourcesEditorScenes, MainSceneComesFromTheProject) {
	// Empty while the fixture's project sets no main scene.
	EXPECT_EQ(utf8(scenes->get_main_scene()), "");
	// A second project whose settings name a main scene; EditorScenes must report the new value.
	resources_test::TempProject with_main("\n[application]\n\nrun/main_scene=\"res://main.tscn\"\n");
	EXPECT_EQ(utf8(scenes->get_main_scene()), "res://main.tscn");
}

} // namespace

TEST_F(ResourcesEditorScenes, SavingRunsFramesWithThePreviewAndWritesEditedResources) {
	project->write("mat.tres", "[gd_resource type=\"StandardMaterial3D\" format=3]\n\n[resource]\nalbedo_color = Color(1, 0, 0, 1)\n");
	project->write("other.tres", "[gd_resource type=\"StandardMaterial3D\" format=3]\n\n[resource]\n");
	project->write("world.tscn", "[gd_scene load_steps=2 format=3]\n\n[ext_resource type=\"Material\" path=\"res://mat.tres\" id=\"1\"]\n\n"
								 "[node name=\"World\" type=\"Node3D\"]\n\n[node name=\"Mesh\" type=\"MeshInstance3D\" parent=\".\"]\n"
								 "material_override = ExtResource(\"1\")\n");
	ASSERT_EQ(scenes->open_scene_from_path("res://world.tscn"), OK);
	const Ref<Resource> other = ResourceLoader::get_singleton()->load("res://other.tres");
	ASSERT_TRUE(other.is_valid());
	const std::string other_before = project->read("other.tres");
	// Counts the process frames that pass during p_call.
	const auto frames_during = [](const std::function<void()> &p_call) {
		const uint64_t before = Engine::get_singleton()->get_process_frames();
		p_call();
		return Engine::get_singleton()->get_process_frames() - before;
	};
	// The progress dialog of the save with a preview runs three frames inside the call; without, none.
	EXPECT_EQ(frames_during([&]() { EXPECT_EQ(scenes->save_scene(), OK); }), 3u);
	EXPECT_EQ(frames_during([&]() { EXPECT_EQ(scenes->save_scene_as("res://world.tscn", false), OK); }), 0u);

	// A loaded resource that was changed is written with the scene; unchanged ones are left alone.
	Node *mesh = scenes->get_edited_scene_root()->get_node<Node>(NodePath("Mesh"));
	// The material comes from mat.tres through ExtResource. Once changed, save_scene must write it
	// back to mat.tres, while other.tres, loaded but unchanged, keeps its bytes.
	Object *material = mesh->get("material_override");
	ASSERT_NE(material, nullptr);
	material->set("albedo_color", Color(0, 1, 0, 1));
	EXPECT_EQ(scenes->save_scene(), OK);
	EXPECT_NE(project->read("mat.tres").find("albedo_color = Color(0, 1, 0, 1)"), std::string::npos) << project->read("mat.tres");
	EXPECT_EQ(project->read("other.tres"), other_before);
}

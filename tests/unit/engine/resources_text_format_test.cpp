/*
 * Checks the text scene and resource format byte for byte against golden files. Each test runs in
 * a fresh temporary project holding a 16x16 PNG, its editor import file and a small script.
 * build_scenes recreates the enemy and level scenes with fixed resource ids, so saved text can
 * equal the golden text. The tests cover saving from a script and from the editor, where a UID
 * table is installed and the files carry uids. They also read golden files back and save them
 * again, rebuild node trees, check refused save paths, write connections and groups, and check the
 * parse errors reported for broken files.
 */
#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/resource_saver.hpp>
#include <godot_cpp/classes/resource_uid.hpp>

#include "editor/editor_scenes.h"
#include "io/services.h"
#include "resources/resource_format_text.h"
#include "resources/resource_loader_internal.h"
#include "resources_test_support.h"

#include <gtest/gtest.h>

using namespace godot;
using resources_test::golden;
using resources_test::utf8;

namespace {

// The node is made by class name through ClassDB; with a parent it is added as a child and owned
// by p_owner, or by the parent if none is given, so pack includes it. Without a parent it is a
// free root that the caller must memdelete.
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

Ref<Resource> load(const char *p_path) {
	return ResourceLoader::get_singleton()->load(p_path);
}

// The project of the golden scenes: an image with the import the editor made, and a script.
class ResourcesTextFormat : public ::testing::Test {
protected:
	// Held by pointer so the project is made in SetUp and destroyed last in TearDown, after the
	// engine state is reset.
	std::unique_ptr<resources_test::TempProject> project;

	void SetUp() override {
		project = std::make_unique<resources_test::TempProject>();
		Ref<Image> image = Image::create(16, 16, false, Image::FORMAT_RGBA8);
		ASSERT_EQ(image->save_png("res://hero.png"), OK);
		project->write("hero.png.import", golden("scenes/hero.png.import"));
		project->write("logic.gd", "extends Node\n\n@export var speed := 5.0\n");
	}

	void TearDown() override {
		// Editor mode and the UID table belong to engine singletons that outlive each test, so
		// they are reset before the project goes away.
		internal::set_editor_hint(false);
		internal::EditorScenes::get_singleton()->stop_editor_mode();
		ResourceUID::get_singleton()->_clear();
		project.reset();
	}

	// The engine's editor knows the files' uids from its UID table.
	void use_editor_uids() {
		// The table is cleared first, so only these four path ids are known; the editor golden
		// files refer to them.
		internal::set_editor_hint(true);
		internal::EditorScenes::get_singleton()->start_editor_mode();
		ResourceUID *uids = ResourceUID::get_singleton();
		uids->_clear();
		uids->add_id(uids->text_to_id("uid://vpw22wsumnxn"), "res://hero.png");
		uids->add_id(uids->text_to_id("uid://dedr17j0o6lhb"), "res://enemy_editor.tscn");
		uids->add_id(uids->text_to_id("uid://cetw63lncgd2n"), "res://level_editor.tscn");
		uids->add_id(uids->text_to_id("uid://brdrtibswfhl5"), "res://mat_editor.tres");
	}

	// The scenes of scenes/notes.md, built as its script built them.
	void build_scenes(const String &p_suffix, const char *p_enemy_texture_id, const char *const p_level_ids[4]) {
		String enemy_path = String("res://enemy") + p_suffix + String(".tscn");
		String level_path = String("res://level") + p_suffix + String(".tscn");
		Ref<Resource> texture = load("res://hero.png");
		ASSERT_TRUE(texture.is_valid());

		Node *enemy = make("Node2D", "Enemy");
		Node *look = make("Sprite2D", "Look", enemy);
		look->set("texture", texture);
		Ref<PackedScene> enemy_scene;
		enemy_scene.instantiate();
		ASSERT_EQ(enemy_scene->pack(enemy), OK);
		// The id is tied to the path being saved, after packing and before the save, so the file
		// gets this id instead of a generated one.
		texture->_set_id_for_path(enemy_path, p_enemy_texture_id);
		ASSERT_EQ(ResourceSaver::get_singleton()->save(enemy_scene, enemy_path), OK);
		// Once packed, the scene no longer needs the live tree, so it is freed.
		memdelete(enemy);

		Node *level = make("Node2D", "Level");
		Node *hero = make("Sprite2D", "Hero", level);
		hero->set("position", Vector2(10, 20));
		hero->set("texture", texture);
		Node *body = make("CollisionShape2D", "Body", level);
		Variant shape = ClassDBSingleton::get_singleton()->instantiate("RectangleShape2D");
		Ref<Resource> rect = shape;
		rect->set("size", Vector2(32, 16));
		rect->_set_scene_unique_id(p_level_ids[3]);
		body->set("shape", rect);
		// Unlike the other nodes, Hud gets its full-rect preset while still outside the tree, and
		// is only then added and owned by hand.
		Control *hud = Object::cast_to<Control>(make("Control", "Hud"));
		hud->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
		level->add_child(hud);
		hud->set_owner(level);
		// Label's owner is the scene root, not Hud, as the reading test expects.
		Node *label = make("Label", "Label", hud, level);
		// The newline and the quotes exercise string escaping in the written file.
		label->set("text", "Hi\n\"quoted\"");
		Node *logic = make("Node", "Logic", level);
		Ref<Resource> script = load("res://logic.gd");
		ASSERT_TRUE(script.is_valid());
		logic->set_script(script);
		Ref<PackedScene> instanced = ResourceLoader::get_singleton()->load(enemy_path);
		ASSERT_TRUE(instanced.is_valid());
		// Only the instance root is owned by level, so the nodes inside it stay part of enemy.tscn
		// and only the position override is written into level.
		Node *instance = instanced->instantiate();
		instance->set_name("Enemy");
		level->add_child(instance);
		instance->set_owner(level);
		instance->set("position", Vector2(100, 50));

		Ref<PackedScene> level_scene;
		level_scene.instantiate();
		ASSERT_EQ(level_scene->pack(level), OK);
		// These calls tie the three external resources to the level path, before saving it.
		texture->_set_id_for_path(level_path, p_level_ids[0]);
		script->_set_id_for_path(level_path, p_level_ids[1]);
		instanced->_set_id_for_path(level_path, p_level_ids[2]);
		ASSERT_EQ(ResourceSaver::get_singleton()->save(level_scene, level_path), OK);
		memdelete(level);
	}
};

// Outside editor mode no uids are installed, so the files carry none.
TEST_F(ResourcesTextFormat, ScenesSavedFromAScriptMatchTheEngine) {
	const char *ids[4] = { "1_t8eex", "2_ups1v", "3_mevm6", "RectangleShape2D_kqhyf" };
	build_scenes("", "1_1vrrm", ids);
	EXPECT_EQ(project->read("enemy.tscn"), golden("scenes/enemy.tscn"));
	// Outside the editor the script's exported default is written too.
	EXPECT_EQ(project->read("level.tscn"), golden("scenes/level.tscn"));

	// A plain resource is saved as .tres, next to the scenes.
	Variant material_value = ClassDBSingleton::get_singleton()->instantiate("StandardMaterial3D");
	Ref<Resource> material = material_value;
	material->set("albedo_color", Color(1, 0.5, 0.25, 1));
	ASSERT_EQ(ResourceSaver::get_singleton()->save(material, "res://mat.tres"), OK);
	EXPECT_EQ(project->read("mat.tres"), golden("scenes/mat.tres"));
}

TEST_F(ResourcesTextFormat, ScenesSavedFromTheEditorCarryUids) {
	// With editor mode and the UID table on, the saved files carry the uids listed in
	// use_editor_uids.
	use_editor_uids();
	const char *ids[4] = { "1_titdf", "2_42tbq", "3_eqh6o", "RectangleShape2D_wrj1d" };
	build_scenes("_editor", "1_8a2bf", ids);
	EXPECT_EQ(project->read("enemy_editor.tscn"), golden("scenes/enemy_editor.tscn"));
	EXPECT_EQ(project->read("level_editor.tscn"), golden("scenes/level_editor.tscn"));

	Variant material_value = ClassDBSingleton::get_singleton()->instantiate("StandardMaterial3D");
	Ref<Resource> material = material_value;
	material->set("albedo_color", Color(1, 0.5, 0.25, 1));
	ASSERT_EQ(ResourceSaver::get_singleton()->save(material, "res://mat_editor.tres"), OK);
	EXPECT_EQ(project->read("mat_editor.tres"), golden("scenes/mat_editor.tres"));
}

// Reading a golden file and writing it back gives the same text, through the packed state and
// through a node tree.
TEST_F(ResourcesTextFormat, GoldenFilesReadBackToTheSameText) {
	use_editor_uids();
	// All six files are written first, so references between them, such as level to enemy, resolve
	// when they are loaded.
	for (const char *file : { "enemy.tscn", "enemy_editor.tscn", "level.tscn", "level_editor.tscn", "mat.tres", "mat_editor.tres" }) {
		project->write(file, golden(std::string("scenes/") + file));
	}
	ResourceSaver *saver = ResourceSaver::get_singleton();
	// The editor files are re-saved while editor mode is still on, so their uids are kept.
	for (const char *file : { "enemy_editor.tscn", "level_editor.tscn", "mat_editor.tres" }) {
		SCOPED_TRACE(file);
		String path = String("res://") + file;
		Ref<Resource> res = load(utf8(path).c_str());
		ASSERT_TRUE(res.is_valid());
		ASSERT_EQ(saver->save(res, path), OK);
		EXPECT_EQ(project->read(file), golden(std::string("scenes/") + file));
	}
	// Files saved outside the editor carry no uid.
	internal::set_editor_hint(false);
	internal::EditorScenes::get_singleton()->stop_editor_mode();
	for (const char *file : { "enemy.tscn", "level.tscn", "mat.tres" }) {
		SCOPED_TRACE(file);
		String path = String("res://") + file;
		Ref<Resource> res = load(utf8(path).c_str());
		ASSERT_TRUE(res.is_valid());
		ASSERT_EQ(saver->save(res, path), OK);
		EXPECT_EQ(project->read(file), golden(std::string("scenes/") + file));
	}

	// Instantiated and packed again, the tree gives the same scene; the anchors preset, set through
	// its property when the file is read, also grows the control both ways, as in the engine.
	use_editor_uids();
	Ref<PackedScene> level = load("res://level_editor.tscn");
	ASSERT_TRUE(level.is_valid());
	Node *root = level->instantiate();
	ASSERT_NE(root, nullptr);
	Ref<PackedScene> repacked;
	repacked.instantiate();
	ASSERT_EQ(repacked->pack(root), OK);
	ASSERT_EQ(saver->save(repacked, "res://level_editor.tscn"), OK);
	std::string expected = golden("scenes/level_editor.tscn");
	// The grow lines go straight after the 20 characters of "anchor_bottom = 1.0\n"; they appear
	// only because the repacked tree went through the anchors preset.
	expected.replace(expected.find("anchor_bottom = 1.0\n") + 20, 0, "grow_horizontal = 2\ngrow_vertical = 2\n");
	EXPECT_EQ(project->read("level_editor.tscn"), expected);
	// instantiate returned a free root, which the test has to delete.
	memdelete(root);
}

TEST_F(ResourcesTextFormat, ReadingRebuildsTheTreeWithOwnersAndInstances) {
	project->write("enemy.tscn", golden("scenes/enemy.tscn"));
	project->write("level.tscn", golden("scenes/level.tscn"));
	Ref<PackedScene> level = load("res://level.tscn");
	ASSERT_TRUE(level.is_valid());
	Node *root = level->instantiate();
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(utf8(root->get_scene_file_path()), "res://level.tscn");
	struct Row {
		const char *path;
		const char *cls;
		const char *owner;
	};
	// Each row is a node path, its class and its owner's name; Enemy/Look is owned by Enemy
	// because it comes from the instanced enemy.tscn.
	const Row rows[] = {
		{ "Hero", "Sprite2D", "Level" },
		{ "Body", "CollisionShape2D", "Level" },
		{ "Hud", "Control", "Level" },
		{ "Hud/Label", "Label", "Level" },
		{ "Logic", "Node", "Level" },
		{ "Enemy", "Node2D", "Level" },
		{ "Enemy/Look", "Sprite2D", "Enemy" },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.path);
		Node *node = root->get_node_or_null(NodePath(row.path));
		ASSERT_NE(node, nullptr);
		EXPECT_EQ(utf8(node->get_class()), row.cls);
		ASSERT_NE(node->get_owner(), nullptr);
		EXPECT_EQ(utf8(String(node->get_owner()->get_name())), row.owner);
	}
	EXPECT_EQ(utf8(String(root->get_node_or_null(NodePath("Hud/Label"))->get("text"))), "Hi\n\"quoted\"");
	Node *logic = root->get_node_or_null(NodePath("Logic"));
	// The script's exported default arrives as 5.0; setting the integer 7 reads back as the float
	// 7.0.
	EXPECT_EQ(logic->get("speed"), Variant(5.0));
	logic->set("speed", 7);
	EXPECT_EQ(logic->get("speed"), Variant(7.0));
	bool listed = false;
	TypedArray<Dictionary> properties = logic->get_property_list();
	for (int64_t i = 0; i < properties.size(); i++) {
		Dictionary property = properties[i];
		// The property has to be listed with exactly the usage value the engine reports for it.
		listed = listed || (String(property["name"]) == String("speed") && int64_t(property["usage"]) == 4102);
	}
	EXPECT_TRUE(listed);
	EXPECT_EQ(Vector2(root->get_node_or_null(NodePath("Enemy"))->get("position")), Vector2(100, 50));
	EXPECT_EQ(utf8(root->get_node_or_null(NodePath("Enemy"))->get_scene_file_path()), "res://enemy.tscn");
	Ref<Resource> shape = root->get_node_or_null(NodePath("Body"))->get("shape");
	ASSERT_TRUE(shape.is_valid());
	// A sub-resource's path is the scene path, "::" and its id.
	EXPECT_EQ(utf8(shape->get_path()), "res://level.tscn::RectangleShape2D_kqhyf");
	EXPECT_EQ(Vector2(shape->get("size")), Vector2(32, 16));
	Ref<Resource> texture = root->get_node_or_null(NodePath("Hero"))->get("texture");
	ASSERT_TRUE(texture.is_valid());
	EXPECT_EQ(utf8(texture->get_class()), "CompressedTexture2D");
	EXPECT_EQ(utf8(texture->get_path()), "res://hero.png");
	memdelete(root);
}

TEST_F(ResourcesTextFormat, SavingRefusesWhatTheEngineRefuses) {
	Ref<PackedScene> scene;
	scene.instantiate();
	Node *root = make("Node", "Root");
	ASSERT_EQ(scene->pack(root), OK);
	ResourceSaver *saver = ResourceSaver::get_singleton();
	// A PackedScene is only accepted under .tscn; .tres and .scn give ERR_FILE_UNRECOGNIZED.
	EXPECT_EQ(saver->save(scene, "res://scene.tres"), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(saver->save(scene, "res://scene.scn"), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(saver->save(scene, "res://scene.tscn"), OK);
	// A scene with no resources has no load_steps field.
	EXPECT_EQ(project->read("scene.tscn"), "[gd_scene format=3]\n\n[node name=\"Root\" type=\"Node\"]\n");
	{
		// The printed errors are only captured to keep output quiet; their texts are not checked.
		resources_test::ErrorCapture errors;
		EXPECT_EQ(saver->save(scene, ""), ERR_INVALID_PARAMETER);
		// The saver does not create missing folders, so this save fails to open the file.
		EXPECT_EQ(saver->save(scene, "res://missing/folder/scene.tscn"), ERR_CANT_OPEN);
	}
	memdelete(root);
}

TEST_F(ResourcesTextFormat, ConnectionsGroupsAndIndexesAreWritten) {
	Node *root = make("Node", "Root");
	Node *a = make("Node", "A", root);
	Node *b = make("Node", "B", a, root);
	// Only persistent groups are saved; "runtime" is added without that flag and should be absent
	// after reload.
	a->add_to_group("zeta", true);
	a->add_to_group("alpha", true);
	a->add_to_group("runtime", false);
	a->set_meta("tag", 7);
	Ref<Resource> script = ClassDBSingleton::get_singleton()->instantiate("GDScript");
	script->set("source_code", "extends Node\n");
	a->set_script(script);
	// Only connections made with CONNECT_PERSIST are written to the scene.
	a->connect("renamed", Callable(b, "queue_free"), Object::CONNECT_PERSIST);
	b->connect("ready", Callable(root, "queue_free"), Object::CONNECT_PERSIST | Object::CONNECT_DEFERRED);
	Ref<PackedScene> scene;
	scene.instantiate();
	ASSERT_EQ(scene->pack(root), OK);
	ASSERT_EQ(ResourceSaver::get_singleton()->save(scene, "res://connected.tscn"), OK);
	// A built-in script is a sub-resource; metadata follows the script.
	std::string text = project->read("connected.tscn");
	// The built-in script's id is generated during the save, so it is read afterwards and only its
	// "GDScript_" prefix is checked.
	std::string script_id = utf8(script->_get_scene_unique_id());
	EXPECT_EQ(script_id.rfind("GDScript_", 0), 0u);
	// Groups are written sorted, alpha before zeta, in spite of the order they were added. The
	// persist-only connection gets no flags field, while the deferred one writes flags=3.
	EXPECT_EQ(text, "[gd_scene load_steps=2 format=3]\n\n"
					"[sub_resource type=\"GDScript\" id=\"" +
					script_id + "\"]\nscript/source = \"extends Node\n\"\n\n"
								"[node name=\"Root\" type=\"Node\"]\n\n"
								"[node name=\"A\" type=\"Node\" parent=\".\" groups=[\"alpha\", \"zeta\"]]\n"
								"script = SubResource(\"" +
					script_id + "\")\nmetadata/tag = 7\n\n"
								"[node name=\"B\" type=\"Node\" parent=\"A\"]\n\n"
								"[connection signal=\"renamed\" from=\"A\" to=\"A/B\" method=\"queue_free\"]\n"
								"[connection signal=\"ready\" from=\"A/B\" to=\".\" method=\"queue_free\" flags=3]\n");
	memdelete(root);

	// Ignoring the cache forces a fresh parse of the file instead of reusing the scene packed
	// above.
	Ref<PackedScene> loaded = ResourceLoader::get_singleton()->load("res://connected.tscn", "", ResourceLoader::CACHE_MODE_IGNORE);
	ASSERT_TRUE(loaded.is_valid());
	Node *copy = loaded->instantiate();
	ASSERT_NE(copy, nullptr);
	Node *copy_a = copy->get_node_or_null(NodePath("A"));
	EXPECT_TRUE(copy_a->is_in_group("alpha"));
	EXPECT_FALSE(copy_a->is_in_group("runtime"));
	EXPECT_TRUE(copy_a->is_connected("renamed", Callable(copy->get_node_or_null(NodePath("A/B")), "queue_free")));
	memdelete(copy);
}

TEST_F(ResourcesTextFormat, BrokenFilesFailWithTheParseError) {
	struct Row {
		const char *text;
		Error error;
		const char *message;
	};
	const Row rows[] = {
		{ "[gd_scene format=3]\n\n[node name=\"Root\" type=\"Node\"]\nbad = \n", ERR_FILE_CORRUPT, "res://broken.tscn:5 - Parse Error: Expected value, got EOF." },
		{ "[gd_resource format=3]\n\n[resource]\n", ERR_PARSE_ERROR, "res://broken.tscn:1 - Parse Error: Missing 'type' field in 'gd_resource' tag" },
		{ "[gd_scene format=4]\n", ERR_PARSE_ERROR, "res://broken.tscn:1 - Parse Error: Saved with newer format version" },
		{ "[something]\n", ERR_PARSE_ERROR, "res://broken.tscn:1 - Parse Error: Unrecognized file type: something" },
		{ "[gd_scene format=3]\n\n[resource]\n", ERR_FILE_CORRUPT, "res://broken.tscn:3 - Parse Error: found the 'resource' tag on a scene file!" },
		{ "[gd_scene format=3]\n\n[ext_resource type=\"Script\" id=\"1\"]\n", ERR_FILE_CORRUPT, "res://broken.tscn:3 - Parse Error: Missing 'path' in external resource tag" },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.text);
		resources_test::ErrorCapture errors;
		Error err = OK;
		// The path argument is only used to name the file in the messages.
		Ref<Resource> res = internal::ResourceFormatText::load_from_string(String::utf8(row.text), "res://broken.tscn", ResourceLoader::CACHE_MODE_IGNORE, &err);
		EXPECT_TRUE(res.is_null());
		EXPECT_EQ(err, row.error);
		ASSERT_FALSE(errors.lines.empty());
		// rfind at position 0 is a prefix test, so the message may continue past the expected
		// text.
		EXPECT_EQ(errors.lines.front().rfind(row.message, 0), 0u) << errors.lines.front();
	}
}

} // namespace

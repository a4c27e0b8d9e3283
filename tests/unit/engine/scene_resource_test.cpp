/*
 * Checks engine features that go through resources or the property system: a Control's theme
 * override properties, the root viewport's texture, switching the current scene to a PackedScene,
 * and duplicating an instance of a saved scene. Each test builds its nodes under the fixture's
 * root window and, where it needs a frame, advances the tree with frame().
 */
#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/label.hpp>
#include <godot_cpp/classes/node2d.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource_saver.hpp>
#include <godot_cpp/classes/style_box_flat.hpp>
#include <godot_cpp/classes/viewport_texture.hpp>

#include "scene_test_support.h"

#include <filesystem>
#include <unistd.h>

using namespace godot;

namespace {

class SceneResources : public scene_test::SceneTest {};

// Scans the property list for an exact name and returns its usage flags, or -1 when the object
// lists no such property.
int64_t usage_of(Object *p_object, const char *p_property) {
	TypedArray<Dictionary> list = p_object->get_property_list();
	for (int64_t i = 0; i < list.size(); i++) {
		Dictionary entry = list[i];
		if (String(entry["name"]) == String(p_property)) {
			return entry["usage"];
		}
	}
	return -1;
}

} // namespace

TEST_F(SceneResources, ThemeOverridesAreListedAndStoredWhenSet) {
	Label *label = memnew(Label);
	root->add_child(label);
	// Before any override is set, the theme properties are listed for the editor as checkable but
	// without storage, so nothing would be saved.
	EXPECT_EQ(usage_of(label, "theme_override_colors/font_color"), PROPERTY_USAGE_EDITOR | PROPERTY_USAGE_CHECKABLE);
	EXPECT_EQ(usage_of(label, "theme_override_styles/normal"), PROPERTY_USAGE_EDITOR | PROPERTY_USAGE_CHECKABLE);
	label->add_theme_color_override("font_color", Color(1, 0, 0));
	Ref<StyleBoxFlat> box;
	box.instantiate();
	box->set_bg_color(Color(0, 0, 1));
	label->add_theme_stylebox_override("normal", box);
	// Setting an override adds the storage and checked flags.
	const int64_t stored = PROPERTY_USAGE_EDITOR | PROPERTY_USAGE_CHECKABLE | PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_CHECKED;
	EXPECT_EQ(usage_of(label, "theme_override_colors/font_color"), stored);
	EXPECT_EQ(usage_of(label, "theme_override_styles/normal"), stored);
	EXPECT_TRUE(label->has_theme_stylebox_override("normal"));
	EXPECT_EQ(label->get_theme_stylebox("normal"), Ref<StyleBox>(box));
	Ref<StyleBoxFlat> read = label->get("theme_override_styles/normal");
	EXPECT_EQ(read, box);
	// An item name the Label does not have is not listed at all.
	EXPECT_EQ(usage_of(label, "theme_override_colors/no_such_item"), -1);

	Node *plain = memnew(Node2D);
	root->add_child(plain);
	// A node that is not a Control lists no theme override properties.
	EXPECT_EQ(usage_of(plain, "theme_override_colors/font_color"), -1);
}

TEST_F(SceneResources, ViewportTexturesGiveAnImageOfTheViewport) {
	Ref<ViewportTexture> texture = root->get_texture();
	ASSERT_TRUE(texture.is_valid());
	EXPECT_EQ(texture, root->get_texture()) << "one texture per viewport";
	// 1152x648 is the size SceneTest gives the root window.
	EXPECT_EQ(texture->get_width(), 1152);
	EXPECT_EQ(texture->get_height(), 648);
	Ref<Image> image = texture->get_image();
	ASSERT_TRUE(image.is_valid());
	EXPECT_EQ(image->get_width(), 1152);
	EXPECT_EQ(image->get_height(), 648);
}

TEST_F(SceneResources, ChangingTheSceneSwapsItAtTheNextFlush) {
	Node2D *first = memnew(Node2D);
	first->set_name("First");
	root->add_child(first);
	tree->set_current_scene(first);
	uint64_t first_id = first->get_instance_id();

	Node2D *built = memnew(Node2D);
	built->set_name("Second");
	Node *child = memnew(Node);
	child->set_name("Child");
	built->add_child(child);
	// Child is owned by built so that pack() includes it.
	child->set_owner(built);
	Ref<PackedScene> packed;
	packed.instantiate();
	ASSERT_EQ(packed->pack(built), OK);
	// The packed scene no longer needs the source nodes.
	memdelete(built);

	ASSERT_EQ(tree->change_scene_to_packed(packed), OK);
	EXPECT_EQ(tree->get_current_scene(), first) << "nothing changes before the flush";
	// The swap happens in the frame's flush: the old scene is freed and the new one is instanced
	// under the root as the current scene.
	frame(0.001);
	EXPECT_EQ(ObjectDB::get_instance(first_id), nullptr);
	Node *current = tree->get_current_scene();
	ASSERT_NE(current, nullptr);
	EXPECT_EQ(String(current->get_name()), String("Second"));
	EXPECT_EQ(current->get_parent(), root);
	EXPECT_NE(current->get_node_or_null(NodePath("Child")), nullptr);
}

TEST_F(SceneResources, DuplicatingAnInstanceInstancesItsFile) {
	// A folder named after the process id keeps concurrent test runs apart.
	std::filesystem::path folder = std::filesystem::temp_directory_path() / ("scene_dup_" + std::to_string(getpid()));
	std::filesystem::create_directories(folder);
	String path = String::utf8((folder / "enemy.tscn").c_str());

	Node2D *enemy = memnew(Node2D);
	enemy->set_name("Enemy");
	Node2D *body = memnew(Node2D);
	body->set_name("Body");
	enemy->add_child(body);
	// Owned by enemy so that Body is saved with the scene.
	body->set_owner(enemy);
	Ref<PackedScene> packed;
	packed.instantiate();
	ASSERT_EQ(packed->pack(enemy), OK);
	ASSERT_EQ(ResourceSaver::get_singleton()->save(packed, path), OK);
	memdelete(enemy);

	Node *instance = packed->instantiate();
	ASSERT_NE(instance, nullptr);
	// Marks the instance as coming from the saved file, which leads duplicate() to instance that
	// file for the copy.
	instance->set_scene_file_path(path);
	root->add_child(instance);
	// Body is moved off its saved position and Extra is added outside the file, so the copy must
	// take both from the live instance.
	Object::cast_to<Node2D>(instance->get_node_or_null(NodePath("Body")))->set_position(Vector2(7, 8));
	Node *extra = memnew(Node);
	extra->set_name("Extra");
	instance->add_child(extra);

	Node *copy = instance->duplicate();
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->get_scene_file_path(), path);
	Node2D *body_copy = Object::cast_to<Node2D>(copy->get_node_or_null(NodePath("Body")));
	ASSERT_NE(body_copy, nullptr);
	EXPECT_EQ(body_copy->get_owner(), copy) << "the instance's own nodes belong to the new instance";
	EXPECT_EQ(body_copy->get_position(), Vector2(7, 8)) << "their properties follow the original";
	EXPECT_EQ(copy->get_child_count(), 2);
	EXPECT_NE(copy->get_node_or_null(NodePath("Extra")), nullptr);
	memdelete(copy);
	// Removes the saved scene along with the folder.
	std::filesystem::remove_all(folder);
}

/*
 * Exercises the engine's resource loading against a TempProject created per test, through the
 * ResourceLoader and ResourceSaver singletons. The fixture writes mat.tres before each test, and
 * several tests reuse it for cache, existence, threaded-load and value-text checks. Other tests
 * write their own files. These cover path ownership, exact failure messages, self-including
 * scenes, script loading and saving, PNG import into compressed textures, and image codec round
 * trips. ErrorCapture collects what the engine prints, so tests can compare whole lines or search
 * them.
 */
#include <godot_cpp/classes/class_db_singleton.hpp>
#include <godot_cpp/classes/gd_script.hpp>
#include <godot_cpp/classes/image.hpp>
#include <godot_cpp/classes/image_texture.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/resource_saver.hpp>
#include <godot_cpp/classes/texture2d.hpp>

#include "resources/texture_import.h"
#include "resources_test_support.h"
#include "variant/text_formats.h"

#include <gtest/gtest.h>

using namespace godot;
using resources_test::utf8;

namespace {

class ResourcesLoader : public ::testing::Test {
protected:
	std::unique_ptr<resources_test::TempProject> project;
	// Not owned: the engine's singleton, fetched again in each SetUp.
	ResourceLoader *loader = nullptr;

	void SetUp() override {
		project = std::make_unique<resources_test::TempProject>();
		loader = ResourceLoader::get_singleton();
		// The baseline material. CacheModes relies on its albedo (1, 0.5, 0.25, 1) surviving an
		// IGNORE load and then being overwritten by a REPLACE load.
		project->write("mat.tres", "[gd_resource type=\"StandardMaterial3D\" format=3]\n\n[resource]\nalbedo_color = Color(1, 0.5, 0.25, 1)\n");
	}
	void TearDown() override { project.reset(); }
};

// first must stay referenced until the end, because the cache keeps a path only while some Ref
// holds the resource.
TEST_F(ResourcesLoader, CacheModes) {
	Ref<Resource> first = loader->load("res://mat.tres");
	ASSERT_TRUE(first.is_valid());
	EXPECT_EQ(utf8(first->get_path()), "res://mat.tres");
	EXPECT_TRUE(loader->has_cached("res://mat.tres"));
	// Reuse gives the cached object, also for a path that needs localizing.
	EXPECT_EQ(loader->load("res://mat.tres"), first);
	EXPECT_EQ(loader->load("mat.tres", "", ResourceLoader::CACHE_MODE_REUSE), first);

	// Ignore loads a new object and leaves the cache alone.
	project->write("mat.tres", "[gd_resource type=\"StandardMaterial3D\" format=3]\n\n[resource]\nalbedo_color = Color(0, 1, 0, 1)\n");
	// The file on disk now holds green, and IGNORE parses it into a separate object without
	// touching the cached one.
	Ref<Resource> fresh = loader->load("res://mat.tres", "", ResourceLoader::CACHE_MODE_IGNORE);
	ASSERT_TRUE(fresh.is_valid());
	EXPECT_NE(fresh, first);
	EXPECT_EQ(Color(fresh->get("albedo_color")), Color(0, 1, 0, 1));
	EXPECT_EQ(Color(first->get("albedo_color")), Color(1, 0.5, 0.25, 1));
	// The default mode still returns first, so the IGNORE load did not register fresh under the
	// path.
	EXPECT_EQ(loader->load("res://mat.tres"), first);

	// Replace refreshes the cached object in place.
	Ref<Resource> replaced = loader->load("res://mat.tres", "", ResourceLoader::CACHE_MODE_REPLACE);
	// REPLACE reloads the file into the cached instance itself, so first now reads green (0, 1, 0,
	// 1).
	EXPECT_EQ(replaced, first);
	EXPECT_EQ(Color(first->get("albedo_color")), Color(0, 1, 0, 1));

	// The cache holds resources only while they are alive.
	first = Ref<Resource>();
	fresh = Ref<Resource>();
	replaced = Ref<Resource>();
	// replaced is the same object as first, so releasing all three Refs frees both objects, and
	// the cache entry goes with first.
	EXPECT_FALSE(loader->has_cached("res://mat.tres"));
}

// A path belongs to one live resource at a time. set_path refuses a taken path and prints an
// error, while take_over_path moves the path and clears it on the former holder.
TEST_F(ResourcesLoader, PathsAndTakingOver) {
	Variant value = ClassDBSingleton::get_singleton()->instantiate("Gradient");
	Ref<Resource> a = value;
	Ref<Resource> b = ClassDBSingleton::get_singleton()->instantiate("Gradient");
	a->set_path("res://shared.tres");
	EXPECT_TRUE(loader->has_cached("res://shared.tres"));
	{
		resources_test::ErrorCapture errors;
		b->set_path("res://shared.tres");
		EXPECT_EQ(errors.text(), "Another resource is loaded from path 'res://shared.tres' (possible cyclic resource inclusion).");
	}
	EXPECT_EQ(utf8(b->get_path()), "");
	b->take_over_path("res://shared.tres");
	EXPECT_EQ(utf8(b->get_path()), "res://shared.tres");
	EXPECT_EQ(utf8(a->get_path()), "");
	// This load can succeed only through the cache entry, which b now holds.
	EXPECT_EQ(loader->load("res://shared.tres"), b);
}

// Each row pairs a failing load and its type hint with the exact lines the engine prints for it.
TEST_F(ResourcesLoader, FailuresPrintAsTheEngine) {
	struct Row {
		const char *path;
		const char *hint;
		std::vector<std::string> printed;
	};
	// data.bin has an extension no loader claims, and bad.tres names a class that does not exist,
	// so each fails at a different stage.
	project->write("data.bin", "xx");
	project->write("bad.tres", "[gd_resource type=\"Nope\" format=3]\n\n[resource]\n");
	const Row rows[] = {
		{ "res://x.tres", "", { "Cannot open file 'res://x.tres'.", "Failed loading resource: res://x.tres. Make sure resources have been imported by opening the project in the editor at least once." } },
		{ "res://1", "", { "Resource file not found: res://1 (expected type: )" } },
		{ "res://data.bin", "Texture2D", { "No loader found for resource: res://data.bin (expected type: Texture2D)" } },
		{ "res://bad.tres", "", { "res://bad.tres:3 - Parse Error: Can't create sub resource of type: Nope", "Failed loading resource: res://bad.tres. Make sure resources have been imported by opening the project in the editor at least once." } },
		{ "res://hero.png", "", { "Resource file not found: res://hero.png (expected type: )" } },
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.path);
		// The capture lives in the loop body, so each row compares only its own lines.
		resources_test::ErrorCapture errors;
		EXPECT_TRUE(loader->load(row.path, row.hint).is_null());
		EXPECT_EQ(errors.lines, row.printed);
	}
	// A value text naming a resource loads through the loader (the engine's golden row).
	{
		resources_test::ErrorCapture errors;
		// str_to_var resolves Resource(...) through the loader, so the missing file yields NIL and
		// the same two lines a direct load prints.
		Variant value = internal::str_to_var("Resource(\"res://x.tres\")");
		EXPECT_EQ(value.get_type(), Variant::NIL);
		EXPECT_EQ(errors.lines.size(), 2u);
	}
	// mat.tres exists, so the value loads, and var_to_str writes it back as the same
	// Resource(path) text.
	Variant material = internal::str_to_var("Resource(\"res://mat.tres\")");
	EXPECT_EQ(utf8(internal::var_to_str(material)), "Resource(\"res://mat.tres\")");
}

TEST_F(ResourcesLoader, ScenesThatIncludeThemselvesStop) {
	// The ext_resource points at the scene itself, and the child Me instances it.
	project->write("self.tscn", "[gd_scene load_steps=2 format=3]\n\n[ext_resource type=\"PackedScene\" path=\"res://self.tscn\" id=\"1\"]\n\n[node name=\"Root\" type=\"Node\"]\n\n[node name=\"Me\" parent=\".\" instance=ExtResource(\"1\")]\n");
	resources_test::ErrorCapture errors;
	Ref<PackedScene> scene = loader->load("res://self.tscn");
	// Only the presence of the cyclic-inclusion message is checked, not the full output.
	EXPECT_NE(errors.text().find("Cyclic resource inclusion found while loading: res://self.tscn."), std::string::npos);
	// The instance is dropped; the rest of the scene stays.
	ASSERT_TRUE(scene.is_valid());
	Node *root = scene->instantiate();
	ASSERT_NE(root, nullptr);
	// Zero children shows that Me, the self-instance, was dropped while Root survived.
	EXPECT_EQ(root->get_child_count(), 0);
	memdelete(root);
}

TEST_F(ResourcesLoader, ExistsAndExtensions) {
	project->write("logic.gd", "extends Node\n");
	EXPECT_TRUE(loader->exists("res://mat.tres"));
	// The type hint matches by class inheritance: StandardMaterial3D passes as Material but not as
	// PackedScene.
	EXPECT_TRUE(loader->exists("res://mat.tres", "Material"));
	EXPECT_FALSE(loader->exists("res://mat.tres", "PackedScene"));
	EXPECT_TRUE(loader->exists("res://logic.gd"));
	EXPECT_FALSE(loader->exists("res://missing.tres"));
	EXPECT_FALSE(loader->exists("res://project.godot"));

	PackedStringArray scenes = loader->get_recognized_extensions_for_type("PackedScene");
	EXPECT_TRUE(scenes.has("tscn"));
	EXPECT_FALSE(scenes.has("tres"));
	// Texture2D is recognized in both image and .tres files, whereas PackedScene takes .tscn and
	// not .tres.
	PackedStringArray textures = loader->get_recognized_extensions_for_type("Texture2D");
	EXPECT_TRUE(textures.has("png"));
	EXPECT_TRUE(textures.has("tres"));
	EXPECT_FALSE(textures.has("tscn"));
	EXPECT_TRUE(loader->get_recognized_extensions_for_type("Script").has("gd"));

	// The first status query already sees LOADED. Once load_threaded_get has taken the result, the
	// path is no longer tracked and reports INVALID_RESOURCE.
	ASSERT_EQ(loader->load_threaded_request("res://mat.tres"), OK);
	EXPECT_EQ(loader->load_threaded_get_status("res://mat.tres"), ResourceLoader::THREAD_LOAD_LOADED);
	EXPECT_TRUE(loader->load_threaded_get("res://mat.tres").is_valid());
	EXPECT_EQ(loader->load_threaded_get_status("res://mat.tres"), ResourceLoader::THREAD_LOAD_INVALID_RESOURCE);
}

TEST_F(ResourcesLoader, ScriptsLoadAndSaveTheirSource) {
	// The source covers each feature checked below: tool mode, the Node2D base, class_name, a
	// signal, two typed exports and a constant.
	project->write("logic.gd", "@tool\nextends Node2D\nclass_name Logic\n\nsignal hit(amount)\n@export var speed := 5.0\n@export var label: String = \"x\"\nconst LIMIT = 3\n\nfunc _ready():\n\tpass\n");
	Ref<GDScript> script = loader->load("res://logic.gd");
	ASSERT_TRUE(script.is_valid());
	EXPECT_EQ(utf8(script->get_class()), "GDScript");
	EXPECT_TRUE(script->has_source_code());
	EXPECT_EQ(utf8(String(script->get_instance_base_type())), "Node2D");
	EXPECT_TRUE(script->is_tool());
	EXPECT_TRUE(script->has_script_signal("hit"));
	EXPECT_EQ(double(script->get_property_default_value("speed")), 5.0);
	EXPECT_EQ(utf8(String(script->get_property_default_value("label"))), "x");
	// Only the two exported vars, speed and label, are listed as script properties, not the
	// constant or the signal.
	EXPECT_EQ(script->get_script_property_list().size(), 2);
	EXPECT_EQ(int64_t(script->get_script_constant_map()["LIMIT"]), 3);

	// new_ builds the script's base class with the script attached. The test owns the node and
	// frees it.
	Variant instance = script->new_();
	Node *node = Object::cast_to<Node>(instance.operator Object *());
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(utf8(node->get_class()), "Node2D");
	EXPECT_EQ(Ref<Resource>(node->get_script()), Ref<Resource>(script));
	memdelete(node);

	// The saver writes the current source text verbatim, so copy.gd holds the edited source rather
	// than the loaded one.
	script->set_source_code("extends Node\n");
	ASSERT_EQ(ResourceSaver::get_singleton()->save(script, "res://copy.gd"), OK);
	EXPECT_EQ(project->read("copy.gd"), "extends Node\n");
}

TEST_F(ResourcesLoader, ImagesImportAsTextures) {
	// A 4x2 red image with one half-transparent blue pixel at (3, 1), so both colour and alpha can
	// be checked after import.
	Ref<Image> image = Image::create(4, 2, false, Image::FORMAT_RGBA8);
	image->fill(Color(1, 0, 0, 1));
	image->set_pixel(3, 1, Color(0, 0, 1, 0.5));
	ASSERT_EQ(image->save_png("res://icon.png"), OK);
	EXPECT_TRUE(internal::TextureImport::needs_import("res://icon.png"));
	ASSERT_EQ(internal::TextureImport::import("res://icon.png"), OK);
	EXPECT_FALSE(internal::TextureImport::needs_import("res://icon.png"));
	std::string import = project->read("icon.png.import");
	String imported = internal::TextureImport::imported_path("res://icon.png");
	EXPECT_EQ(utf8(imported), "res://.godot/imported/icon.png-" + utf8(String("res://icon.png").md5_text()) + ".ctex");
	EXPECT_NE(import.find("importer=\"texture\"\ntype=\"CompressedTexture2D\"\nuid=\"uid://"), std::string::npos);
	EXPECT_NE(import.find("source_file=\"res://icon.png\""), std::string::npos);
	// -1 would mean no uid; the import assigned one, recorded in icon.png.import.
	int64_t uid = loader->get_resource_uid("res://icon.png");
	EXPECT_NE(uid, -1);

	// Loading the PNG path yields the imported CompressedTexture2D, not a decode of the PNG.
	Ref<Texture2D> texture = loader->load("res://icon.png");
	ASSERT_TRUE(texture.is_valid());
	EXPECT_EQ(utf8(texture->get_class()), "CompressedTexture2D");
	EXPECT_EQ(texture->get_size(), Vector2(4, 2));
	Ref<Image> pixels = texture->get_image();
	ASSERT_TRUE(pixels.is_valid());
	EXPECT_EQ(pixels->get_pixel(0, 0), Color(1, 0, 0, 1));
	// A tolerance is used because alpha is stored in 8 bits, so 0.5 comes back as about 128/255 ≈
	// 0.502.
	EXPECT_NEAR(pixels->get_pixel(3, 1).a, 0.5, 0.01);
	// A second import keeps the uid.
	ASSERT_EQ(internal::TextureImport::import("res://icon.png"), OK);
	EXPECT_EQ(loader->get_resource_uid("res://icon.png"), uid);

	// ImageTexture is built directly from the image, with no import, and keeps RGBA8.
	Ref<ImageTexture> image_texture = ImageTexture::create_from_image(image);
	EXPECT_EQ(image_texture->get_width(), 4);
	EXPECT_EQ(image_texture->get_format(), Image::FORMAT_RGBA8);
}

TEST_F(ResourcesLoader, ImageCodecsRoundTrip) {
	Ref<Image> image = Image::create(8, 8, false, Image::FORMAT_RGB8);
	for (int y = 0; y < 8; y++) {
		for (int x = 0; x < 8; x++) {
			// A gradient in which red rises with x and green with y in steps of 1/7, with blue
			// fixed at 0.5, so every pixel differs.
			image->set_pixel(x, y, Color(x / 7.0f, y / 7.0f, 0.5f));
		}
	}
	Ref<Image> back;
	back.instantiate();
	// The PNG round trip gives byte-identical data and the same RGB8 format.
	ASSERT_EQ(back->load_png_from_buffer(image->save_png_to_buffer()), OK);
	EXPECT_EQ(back->get_format(), Image::FORMAT_RGB8);
	EXPECT_EQ(back->get_data(), image->get_data());
	// The default WebP save also round-trips byte for byte here.
	ASSERT_EQ(back->load_webp_from_buffer(image->save_webp_to_buffer()), OK);
	EXPECT_EQ(back->get_data(), image->get_data());
	// JPEG is lossy. The buffer is checked for the 0xFF 0xD8 start-of-image marker, and after
	// decoding only the size and a loose tolerance on the red of (7, 0), which was 1.0, are
	// checked.
	PackedByteArray jpeg = image->save_jpg_to_buffer();
	ASSERT_GT(jpeg.size(), 2);
	EXPECT_EQ(jpeg[0], 0xFF);
	EXPECT_EQ(jpeg[1], 0xD8);
	ASSERT_EQ(back->load_jpg_from_buffer(jpeg), OK);
	EXPECT_EQ(back->get_size(), Vector2i(8, 8));
	EXPECT_NEAR(back->get_pixel(7, 0).r, 1.0, 0.15);

	// Every interpolation mode must give 3x5 and keep RGB8: 3 * 5 pixels * 3 bytes = 45 bytes.
	for (Image::Interpolation interpolation : { Image::INTERPOLATE_NEAREST, Image::INTERPOLATE_BILINEAR, Image::INTERPOLATE_CUBIC, Image::INTERPOLATE_LANCZOS }) {
		Ref<Image> resized;
		resized.instantiate();
		resized->copy_from(image);
		resized->resize(3, 5, interpolation);
		EXPECT_EQ(resized->get_size(), Vector2i(3, 5)) << int(interpolation);
		EXPECT_EQ(resized->get_data().size(), 3 * 5 * 3);
	}
	Ref<Image> empty;
	empty.instantiate();
	resources_test::ErrorCapture errors;
	// An image with no data saves to an empty buffer, and loading a missing file returns a null
	// Ref. The capture collects what both calls print.
	EXPECT_TRUE(empty->save_png_to_buffer().is_empty());
	EXPECT_EQ(Image::load_from_file("res://missing.png"), Ref<Image>());
}

} // namespace

/*
 * Checks resource uids: text forms against golden JSON rows, the id table and its binary cache
 * file, and the uids that loaders read from scene headers and import files. The first test needs
 * only the engine types. The others make a temporary project so the cache file and the project
 * files have a place to live.
 */
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/resource_uid.hpp>

#include "resources_test_support.h"

#include <gtest/gtest.h>

using namespace godot;
using resources_test::utf8;

namespace {

// The explicit length converts every byte of the string, not just up to a first NUL.
String text_of(const std::string &p_text) {
	return String::utf8(p_text.c_str(), int(p_text.size()));
}

TEST(ResourcesUid, TextFormsMatchTheEngine) {
	internal::EngineTypes::register_all();
	ResourceUID *uids = ResourceUID::get_singleton();
	// Only id_to_text and text_to_id rows are counted; the other two kinds are checked but not
	// counted, so the total of 27 catches rows that were dropped or misnamed.
	int rows = 0;
	for (const internal::JsonNode &row : resources_test::golden_rows("uid.jsonl")) {
		std::string op = row.get_text("op");
		if (op == "id_to_text") {
			int64_t id = row.get_int("in");
			EXPECT_EQ(utf8(uids->id_to_text(id)), row.get_text("out")) << id;
			rows++;
		} else if (op == "text_to_id") {
			String text = text_of(row.get_text("in"));
			int64_t id = uids->text_to_id(text);
			EXPECT_EQ(id, row.get_int("out")) << utf8(text);
			// The id parsed from the text is also turned back to text, which must equal the golden
			// round-trip form.
			EXPECT_EQ(utf8(uids->id_to_text(id)), row.get_text("id_to_text_of_out")) << utf8(text);
			rows++;
		} else if (op == "create_id sample") {
			EXPECT_EQ(uids->text_to_id(text_of(row.get_text("text"))), row.get_int("out"));
		} else if (op == "ResourceUID.INVALID_ID") {
			EXPECT_EQ(int64_t(ResourceUID::INVALID_ID), row.get_int("out"));
		}
	}
	EXPECT_EQ(rows, 27);
}

TEST(ResourcesUid, TableAndCache) {
	resources_test::TempProject project;
	ResourceUID *uids = ResourceUID::get_singleton();
	// The table is cleared first, so ids from earlier tests cannot make a new id look known.
	uids->_clear();
	int64_t a = uids->create_id();
	int64_t b = uids->create_id();
	EXPECT_GE(a, 0);
	EXPECT_NE(a, b);
	// A created id is only reserved as a number; it is absent from the table until it is added.
	EXPECT_FALSE(uids->has_id(a));
	uids->add_id(a, "res://a.tscn");
	uids->add_id(b, "res://b.tres");
	EXPECT_EQ(utf8(uids->get_id_path(a)), "res://a.tscn");
	uids->set_id(a, "res://moved.tscn");
	EXPECT_EQ(utf8(uids->get_id_path(a)), "res://moved.tscn");
	{
		// Three errors are expected: re-adding an existing id, setting an unknown id and looking
		// up an unknown id. The third comes from get_id_path.
		resources_test::ErrorCapture errors;
		uids->add_id(a, "res://again.tscn");
		uids->set_id(12345, "res://x.tscn");
		EXPECT_EQ(utf8(uids->get_id_path(12345)), "");
		ASSERT_EQ(errors.lines.size(), 3u);
		EXPECT_EQ(errors.lines[2], "Condition \"!unique_ids.count(id)\" is true. Returning: String()");
	}

	// The cache file: a count, then per entry the id, the path's length and its bytes.
	ASSERT_EQ(uids->_save_to_cache(), OK);
	std::string bytes = project.read(".godot/uid_cache.bin");
	ASSERT_EQ(bytes.size(), 4u + (8 + 4 + 16) + (8 + 4 + 12));
	// The count of 2 is stored little-endian.
	EXPECT_EQ(bytes.substr(0, 4), std::string("\x02\x00\x00\x00", 4));
	// b is removed only after the cache is saved, so loading the cache brings it back.
	uids->remove_id(b);
	EXPECT_FALSE(uids->has_id(b));
	uids->_clear();
	ASSERT_EQ(uids->_load_from_cache(), OK);
	EXPECT_EQ(utf8(uids->get_id_path(a)), "res://moved.tscn");
	EXPECT_EQ(utf8(uids->get_id_path(b)), "res://b.tres");
	EXPECT_EQ(uids->_get_id_for_path("res://b.tres"), b);
	// The table is emptied again, so later tests start without these entries.
	uids->_clear();
}

TEST(ResourcesUid, FilesDeclareTheirUid) {
	resources_test::TempProject project;
	project.write("with.tscn", "[gd_scene format=3 uid=\"uid://cetw63lncgd2n\"]\n\n[node name=\"A\" type=\"Node\"]\n");
	project.write("without.tscn", "[gd_scene format=3]\n\n[node name=\"A\" type=\"Node\"]\n");
	project.write("image.png.import", resources_test::golden("scenes/hero.png.import"));
	project.write("logic.gd", "extends Node\n");
	ResourceLoader *loader = ResourceLoader::get_singleton();
	// The uid comes from the gd_scene header for a scene and from the .import file for an image;
	// image.png itself is never written.
	EXPECT_EQ(loader->get_resource_uid("res://with.tscn"), 5094212540957607391);
	EXPECT_EQ(loader->get_resource_uid("res://image.png"), 1506316825947073967);
	for (const char *path : { "res://without.tscn", "res://missing.tscn", "res://logic.gd", "res://project.godot", "" }) {
		// -1 is returned for a scene without a uid, a missing file, a script, the project file and
		// an empty path.
		EXPECT_EQ(loader->get_resource_uid(path), -1) << path;
	}
}

} // namespace

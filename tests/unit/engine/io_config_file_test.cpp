#include <godot_cpp/classes/config_file.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/marshalls.hpp>

#include "io_test_support.h"

#include <gtest/gtest.h>

using namespace godot;
using io_test::read_all;
using io_test::TempProject;
using io_test::write_all;

TEST(IoConfigFile, ReadsProjectFiles) {
	Ref<ConfigFile> config;
	config.instantiate();
	String text = String::utf8(
			"; Engine configuration file.\n"
			"; comment = not a key\n"
			"\n"
			"config_version=5\n"
			"\n"
			"[application]\n"
			"\n"
			"config/name=\"Demo ; not a comment\"\n"
			"config/features=PackedStringArray(\"4.2\", \"Forward Plus\")\n"
			"run/main_scene=\"res://main.tscn\" ; trailing comment\n"
			"\n"
			"[editor_plugins]\n"
			"\n"
			"enabled=PackedStringArray(\"res://addons/a/plugin.cfg\")\n"
			"\n"
			"[input]\n"
			"\n"
			"jump={\n"
			"\"deadzone\": 0.5,\n"
			"\"events\": []\n"
			"}\n"
			"\"key with space\"=true\n");
	// The text mixes several traps: comment lines before any section, a semicolon inside a quoted
	// value, a trailing comment after a value, a dictionary spanning several lines, and a quoted
	// key containing a space.
	ASSERT_EQ(config->parse(text), OK);
	PackedStringArray sections = config->get_sections();
	// Keys before the first header land in the section named by the empty string, so the four
	// sections are "", application, editor_plugins and input, in file order.
	ASSERT_EQ(sections.size(), 4);
	EXPECT_EQ(sections[0], String(""));
	EXPECT_EQ(sections[3], String("input"));
	EXPECT_EQ(int64_t(config->get_value("", "config_version")), 5);
	// The semicolon sits inside quotes, so it stays part of the value.
	EXPECT_EQ(config->get_value("application", "config/name").operator String(), String("Demo ; not a comment"));
	PackedStringArray features = config->get_value("application", "config/features");
	ASSERT_EQ(features.size(), 2);
	EXPECT_EQ(features[1], String("Forward Plus"));
	// The trailing comment after the closing quote is dropped from the value.
	EXPECT_EQ(config->get_value("application", "run/main_scene").operator String(), String("res://main.tscn"));
	Dictionary jump = config->get_value("input", "jump");
	EXPECT_EQ(double(jump["deadzone"]), 0.5);
	EXPECT_TRUE(config->get_value("input", "key with space").booleanize());
	PackedStringArray keys = config->get_section_keys("application");
	// Section keys keep file order, so run/main_scene, written last, is the third key.
	ASSERT_EQ(keys.size(), 3);
	EXPECT_EQ(keys[2], String("run/main_scene"));
}

TEST(IoConfigFile, ValuesDefaultsAndErasing) {
	Ref<ConfigFile> config;
	config.instantiate();
	config->set_value("b", "x", 1);
	config->set_value("a", "y", "text");
	config->set_value("b", "z", Vector2(1, 2));
	EXPECT_TRUE(config->has_section("b"));
	EXPECT_TRUE(config->has_section_key("b", "z"));
	EXPECT_FALSE(config->has_section_key("b", "missing"));
	// With a default given, a missing key returns that default; without one, it returns a nil
	// Variant.
	EXPECT_EQ(config->get_value("b", "missing", 9).operator int64_t(), 9);
	EXPECT_EQ(config->get_value("b", "missing").get_type(), Variant::NIL);
	// Sections come out in insertion order (b before a, though a sorts first), and keys keep
	// insertion order within each section. A blank line follows each header and separates
	// sections, strings are quoted, and vectors take constructor form.
	EXPECT_EQ(config->encode_to_text(), String("[b]\n\nx=1\nz=Vector2(1, 2)\n\n[a]\n\ny=\"text\"\n"));

	config->set_value("a", "y", Variant()); // null erases, and an emptied section goes
	EXPECT_FALSE(config->has_section("a"));
	config->erase_section_key("b", "x");
	EXPECT_EQ(config->get_section_keys("b").size(), 1);
	config->erase_section("b");
	EXPECT_EQ(config->get_sections().size(), 0);
}

TEST(IoConfigFile, SaveLoadAndErrors) {
	TempProject project;
	Ref<ConfigFile> config;
	config.instantiate();
	config->set_value("section", "key", "value");
	config->set_value("section", "list", Array());
	ASSERT_EQ(config->save("user://settings.cfg"), OK);
	// An empty Array is written as [].
	EXPECT_EQ(read_all(project.user_dir() / "settings.cfg"), "[section]\n\nkey=\"value\"\nlist=[]\n");

	Ref<ConfigFile> loaded;
	loaded.instantiate();
	ASSERT_EQ(loaded->load("user://settings.cfg"), OK);
	EXPECT_EQ(loaded->get_value("section", "key").operator String(), String("value"));

	EXPECT_EQ(loaded->load("user://missing.cfg"), ERR_FILE_NOT_FOUND);
	write_all(project.user_dir() / "bad.cfg", "[section]\nkey=\"unterminated\n");
	// An unterminated string and an unclosed constructor call both fail the whole load with
	// ERR_PARSE_ERROR.
	EXPECT_EQ(loaded->load("user://bad.cfg"), ERR_PARSE_ERROR);
	write_all(project.user_dir() / "bad2.cfg", "[section]\nkey=Nonsense(\n");
	EXPECT_EQ(loaded->load("user://bad2.cfg"), ERR_PARSE_ERROR);

	ASSERT_EQ(config->save_encrypted_pass("user://secret.cfg", "pass"), OK);
	// Encrypted saves start with a fixed four-byte magic, checked here without decrypting.
	EXPECT_EQ(read_all(project.user_dir() / "secret.cfg").substr(0, 4), "GDEC");
	Ref<ConfigFile> secret;
	secret.instantiate();
	ASSERT_EQ(secret->load_encrypted_pass("user://secret.cfg", "pass"), OK);
	EXPECT_EQ(secret->get_value("section", "key").operator String(), String("value"));
}

TEST(IoMarshalls, Base64) {
	Marshalls *m = Marshalls::get_singleton();
	PackedByteArray bytes;
	for (uint8_t b : { 1, 2, 3, 255 }) {
		bytes.push_back(b);
	}
	EXPECT_EQ(m->raw_to_base64(bytes), String("AQID/w=="));
	EXPECT_EQ(m->base64_to_raw("AQID/w=="), bytes);
	// An empty byte array encodes to an empty string.
	EXPECT_EQ(m->raw_to_base64(PackedByteArray()), String(""));
	EXPECT_EQ(m->utf8_to_base64(String::utf8("h\xc3\xa9llo")), String("aMOpbGxv"));
	EXPECT_EQ(m->base64_to_utf8("aMOpbGxv"), String::utf8("h\xc3\xa9llo"));
	// Input that is not valid base64 decodes to an empty array rather than partial bytes.
	EXPECT_EQ(m->base64_to_raw("not base64!").size(), 0);

	struct Case {
		Variant value;
		const char *encoded;
	} cases[] = {
		{ Variant(), "AAAAAA==" },
		{ Variant(true), "AQAAAAEAAAA=" },
		{ Variant(1), "AgAAAAEAAAA=" },
		{ Variant(int64_t(1) << 40), "AgABAAAAAAAAAQAA" },
		{ Variant(0.5), "AwAAAAAAAD8=" },
		{ Variant("a"), "BAAAAAEAAABhAAAA" },
	};
	// Each case is checked in both directions, so encoder and decoder must agree on the exact
	// bytes; the encoded string goes into the failure message to name the case.
	for (const Case &c : cases) {
		EXPECT_EQ(m->variant_to_base64(c.value), String(c.encoded)) << c.encoded;
		EXPECT_EQ(m->base64_to_variant(c.encoded), c.value) << c.encoded;
	}
	Dictionary dict;
	dict["k"] = Array();
	dict[2] = PackedStringArray();
	// A dictionary with both string and integer keys and nested empty containers must survive a
	// round trip unchanged.
	EXPECT_EQ(m->base64_to_variant(m->variant_to_base64(dict)), Variant(dict));
}

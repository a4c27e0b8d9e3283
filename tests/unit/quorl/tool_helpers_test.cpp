/*
 * Unit tests for the tool helpers: project path and UID checks, node-name rules, error builders,
 * value-text checks and parsing, class-name checks, property paths, node lookup and
 * parent-directory creation. Each check returns a null result when it passes and an error result
 * when it refuses, so tests use passed() for success and error_text() both to assert an error and
 * to get its text. Many tests compare a check's error with the text of the matching make_*_error
 * builder, so a check and its builder must word the error the same way. The editor-class test
 * turns the editor hint on and must turn it off again at its end.
 */
#include "io/services.h"
#include "tool_support/quorl_base_tool.h"
#include "tool_support/quorl_node_lookup.h"
#include "tool_support/quorl_project_paths.h"
#include "tool_support/quorl_property_checks.h"
#include "tool_support/quorl_tool_errors.h"
#include "tool_support/quorl_value_text.h"
#include "tool_test_support.h"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/editor_plugin.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace godot;

namespace {

// Records a test failure when the result is null or is not an error, but still returns a text
// (empty for a null result) so the caller's own comparisons can run.
String error_text(const Ref<QUORLToolCallResult> &p_result) {
	EXPECT_TRUE(p_result.is_valid() && p_result->is_error());
	return p_result.is_valid() ? p_result->get_reply_text() : String();
}

// A check that passed gives no result at all.
bool passed(const Ref<QUORLToolCallResult> &p_result) {
	// A passing check returns no result at all, so null means passed, whatever other checks would
	// say.
	return p_result.is_null();
}

} // namespace

namespace godot {

// An object whose properties are set from the test.
class QUORLTestPropertyHolder : public RefCounted {
	GDCLASS(QUORLTestPropertyHolder, RefCounted)

protected:
	static void _bind_methods() {}

public:
	// Keyed by the property name as a String; _get answers only names stored here, which lets
	// PropertyPaths build chains of holders.
	Dictionary values;
	// Returns false and leaves r_value untouched for a name that is not stored, so the engine
	// treats that property as missing.
	bool _get(const StringName &p_name, Variant &r_value) const {
		if (!values.has(String(p_name))) {
			return false;
		}
		r_value = values[String(p_name)];
		return true;
	}
};

// A class of another extension, made for the editor.
class QUORLTestEditorPanel : public EditorPlugin {
	// Registered only inside ClassesOnlyTheEditorCreatesAreRefused, to check that a class is
	// refused because of its EditorPlugin base rather than its name.
	GDCLASS(QUORLTestEditorPanel, EditorPlugin)

protected:
	static void _bind_methods() {}
};

} // namespace godot

TEST(ToolHelpers, ProjectPathTests) {
	struct Case {
		const char *path;
		bool invalid;
	};
	const Case cases[] = {
		{ "", true },
		{ "res://", true },
		{ "user://", true },
		{ "res://user://", true },
		{ "scenes/a.tscn", true },
		{ "/home/a.tscn", true },
		{ "RES://a.tscn", true },
		{ "res://a", false },
		{ "user://x", false },
		{ "res://scenes/main.tscn", false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.path);
		// SCOPED_TRACE tags any failure in this loop with the path that caused it.
		EXPECT_EQ(is_invalid_project_path(c.path), c.invalid);
	}
}

TEST(ToolHelpers, ProjectPathsAreSimplified) {
	struct Case {
		const char *path;
		const char *simplified;
	};
	const Case cases[] = {
		{ "res://fx/level.tscn", "res://fx/level.tscn" },
		{ "res://./fx/level.tscn", "res://fx/level.tscn" },
		{ "res://fx//level.tscn", "res://fx/level.tscn" },
		{ "res:///fx/level.tscn", "res://fx/level.tscn" },
		{ "res://fx/../fx/level.tscn", "res://fx/level.tscn" },
		{ "res://fx\\level.tscn", "res://fx/level.tscn" },
		{ "user://a/./b", "user://a/b" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.path);
		String simplified;
		EXPECT_TRUE(passed(check_project_path(c.path, "path", simplified)));
		EXPECT_EQ(simplified, String(c.simplified));
	}
	// Refused as given, before simplifying would drop a leading "..".
	for (const char *path : { "res://../x.tscn", "res://fx\\..\\..\\x.tscn", "res://./", "res:///", "fx/level.tscn" }) {
		SCOPED_TRACE(path);
		String simplified;
		// error_text asserts the refusal; the out parameter must then stay empty, so callers
		// cannot pick up a half-checked path.
		error_text(check_project_path(path, "path", simplified));
		EXPECT_TRUE(simplified.is_empty());
	}
}

// Each refused name gets an error that contains NODE_NAME_RULE and ends by echoing the name as
// "Received node_name=<name>"; spaces, hyphens, underscores, backslashes and non-ASCII letters are
// accepted.
TEST(ToolHelpers, NodeNamesTheEngineWouldChangeAreRefused) {
	for (const char *name : { "a/b", "a@b", "a.b", "a:b", "a%b", "a\"b", "..", "" }) {
		SCOPED_TRACE(name);
		const String text = error_text(check_node_name(name, "node_name"));
		EXPECT_TRUE(text.contains(NODE_NAME_RULE));
		EXPECT_TRUE(text.ends_with(String("Received node_name=") + String(name)));
	}
	for (const char *name : { "Player", "Gun 2", "a-b_c", "a\\b", "\u00fcber" }) {
		SCOPED_TRACE(name);
		// String::utf8 decodes the literal as UTF-8, so the non-ASCII name reaches the check as
		// one letter.
		EXPECT_TRUE(passed(check_node_name(String::utf8(name), "node_name")));
	}
}

TEST(ToolHelpers, InvalidPathErrorWordings) {
	const String empty = error_text(make_invalid_path_error("", "scene_path"));
	EXPECT_TRUE(empty.begins_with(String(QUORLToolCallResult::ERROR_PREFIX) + String("'scene_path'")));
	EXPECT_EQ(error_text(make_invalid_path_error("res://", "scene_path")), empty);

	const String relative = error_text(make_invalid_path_error("scenes/a.tscn", "path"));
	EXPECT_TRUE(relative.begins_with(String(QUORLToolCallResult::ERROR_PREFIX) + String("'scenes/a.tscn'")));
	EXPECT_TRUE(relative.ends_with("path=scenes/a.tscn"));
	EXPECT_NE(relative, empty);
}

TEST(ToolHelpers, UidTextTests) {
	EXPECT_TRUE(is_invalid_uid_text(""));
	EXPECT_TRUE(is_invalid_uid_text("uid://"));
	EXPECT_TRUE(is_invalid_uid_text("res://a.tscn"));
	EXPECT_TRUE(is_invalid_uid_text("UID://abc"));
	EXPECT_FALSE(is_invalid_uid_text("uid://c4hm2"));

	const String bare = error_text(make_invalid_uid_error("uid://"));
	const String other = error_text(make_invalid_uid_error("zqzq"));
	EXPECT_NE(bare, other);
	EXPECT_FALSE(other.contains("zqzq"));
	EXPECT_EQ(error_text(make_invalid_uid_error("")), bare);
}

// Every builder's text must begin with the error prefix, contain its arguments in the given order
// and differ from the text of every builder before it.
TEST(ToolHelpers, ErrorBuildersCarryTheirArguments) {
	struct Case {
		Ref<QUORLToolCallResult> result;
		std::vector<const char *> pieces;
	};
	const Case cases[] = {
		{ make_no_open_scene_error(), {} },
		{ make_unknown_node_type_error("Nod2D"), { "Nod2D" } },
		{ make_node_type_not_instantiable_error("CanvasItem"), { "CanvasItem" } },
		{ make_unknown_resource_type_error("Txture"), { "Txture" } },
		{ make_resource_type_not_instantiable_error("Texture2D"), { "Texture2D" } },
		{ make_file_not_found_error("res://a.gd"), { "res://a.gd" } },
		{ make_file_exists_error("res://b.gd"), { "res://b.gd" } },
		{ make_file_write_error("res://c.gd"), { "res://c.gd" } },
		{ make_file_read_error("res://d.gd"), { "res://d.gd" } },
		{ make_scene_pack_error("Invalid parameter"), { "Invalid parameter" } },
		{ make_scene_save_error("res://s.tscn", "Can't open"), { "res://s.tscn", "Can't open" } },
		{ make_not_packed_scene_error("res://m.tres"), { "res://m.tres" } },
		{ make_missing_node_error("Main/Gone"), { "Main/Gone" } },
		{ make_node_not_found_error("Main/Lost"), { "Main/Lost" } },
		{ make_property_not_found_error("speed", "Main/Player"), { "speed", "Main/Player" } },
		{ make_not_script_error("res://x.txt"), { "res://x.txt" } },
		{ make_resource_load_error("res://y.tres"), { "res://y.tres" } },
	};
	// Texts of the earlier cases, so each new text can be checked against all of them.
	std::vector<String> seen;
	for (const Case &c : cases) {
		const String text = error_text(c.result);
		SCOPED_TRACE(text.utf8().get_data());
		EXPECT_TRUE(text.begins_with(QUORLToolCallResult::ERROR_PREFIX));
		int64_t from = 0;
		for (const char *piece : c.pieces) {
			// find returns -1 when the piece is absent, which the EXPECT_GE catches.
			const int64_t at = text.find(piece, from);
			EXPECT_GE(at, 0);
			from = at + 1;
		}
		for (const String &earlier : seen) {
			EXPECT_NE(earlier, text);
		}
		seen.push_back(text);
	}
	// The two node errors must differ even when given the same path.
	EXPECT_NE(error_text(make_missing_node_error("N")), error_text(make_node_not_found_error("N")));
}

// Percent signs and "%s"/"%d" come out verbatim, so arguments are joined into the text rather than
// used as a format; the full strings also fix the exact wording.
TEST(ToolHelpers, ArgumentsAreNeverReadAsFormats) {
	EXPECT_EQ(error_text(make_file_not_found_error("res://100%s %d %%.gd")), String("Error: File not found: res://100%s %d %%.gd"));
	EXPECT_EQ(error_text(make_scene_save_error("res://%s.tscn", "%d")), String("Error: Could not save the scene to res://%s.tscn: %d"));
	EXPECT_EQ(error_text(make_invalid_path_error("%s", "path")),
			String("Error: '%s' is not a project path: project paths begin with res:// (or user://), e.g. res://scenes/main.tscn. "
				   "Received path=%s"));
}

// check_value_text accepts texts that parse as engine values, and parse_value_text returns the
// value, e.g. "Vector2(1, 2)" gives a Vector2 of (1, 2).
TEST(ToolHelpers, ValueTexts) {
	EXPECT_TRUE(passed(check_value_text("5")));
	EXPECT_TRUE(passed(check_value_text("Vector2(1, 2)")));
	EXPECT_TRUE(passed(check_value_text("\"quoted\"")));
	EXPECT_EQ(parse_value_text("Vector2(1, 2)"), Variant(Vector2(1, 2)));
	EXPECT_EQ(parse_value_text("5"), Variant(5));

	// A text that does not parse is refused with an error that ends with the text itself.
	const String unreadable = error_text(check_value_text("not a value"));
	EXPECT_TRUE(unreadable.ends_with("not a value"));

	const String marker = RESOURCE_MARKER;
	EXPECT_EQ(error_text(check_value_text(marker + String("icons/a.png"))),
			error_text(make_invalid_path_error("icons/a.png", COMMON_PATH_LABEL)));
	const String missing = error_text(check_value_text(marker + String("res://no/such/file.tres")));
	EXPECT_TRUE(missing.ends_with("res://no/such/file.tres"));
	EXPECT_NE(missing, unreadable);
}

// check_value_text_form refuses Object, Resource, ExtResource and SubResource when a parenthesis
// follows, even after whitespace or a line break and at any depth, but not inside string or
// StringName literals, as dictionary keys, or as part of a longer word such as MyObject.
TEST(ToolHelpers, ValueTextsThatWouldBuildObjectsOrLoadFiles) {
	struct Case {
		const char *text;
		bool refused;
	};
	const Case cases[] = {
		{ "Object(Node)", true },
		{ "Object (GDScript, \"source_code\": \"extends Node\")", true },
		{ "Object\n\t(Node)", true },
		{ "[1, {\"a\": Resource( \"res://x.tres\")}]", true },
		{ "ExtResource (\"/srv/elsewhere/mat.tres\")", true },
		{ "SubResource(\"1\")", true },
		// A comment hides a quote from the parser, not the constructor after the line end.
		{ "[1 ; \"\n, Object(Node), \"\"]", true },
		// The words inside string literals, or not followed by a parenthesis, are plain text.
		{ "\"Object(Node) and Resource(x)\"", false },
		{ "\"escaped \\\" Object(Node)\"", false },
		{ "{\"ExtResource\": 1}", false },
		{ "&\"Object(\"", false },
		{ "MyObject(1)", false },
		{ "Vector2(1, 2)", false },
	};
	for (const Case &c : cases) {
		const Ref<QUORLToolCallResult> result = check_value_text_form(c.text);
		EXPECT_EQ(result.is_valid(), c.refused) << c.text;
		// The check that tools use refuses the same texts before parsing them.
		if (c.refused) {
			// Refused cases must get the very same error from check_value_text, which checks the
			// form before it parses.
			EXPECT_EQ(error_text(check_value_text(c.text)), error_text(result)) << c.text;
		}
	}
	// The text after RESOURCE_MARKER is a path and is not scanned for constructors.
	EXPECT_TRUE(passed(check_value_text_form(String(RESOURCE_MARKER) + String("res://Object(1).tres"))));
}

// Exactly MAX_VALUE_TEXT_DEPTH nested brackets pass and one more is refused with an error naming
// the limit; a text that only opens brackets is refused too, and brackets inside a string do not
// count toward the depth.
TEST(ToolHelpers, DeeplyNestedValueTextsAreRefusedBeforeParsing) {
	const int limit = MAX_VALUE_TEXT_DEPTH;
	EXPECT_TRUE(passed(check_value_text_form(String("[").repeat(limit) + String("]").repeat(limit))));
	const String deep = error_text(check_value_text_form(String("[").repeat(limit + 1) + String("]").repeat(limit + 1)));
	EXPECT_TRUE(deep.contains(String::num_int64(limit))) << deep.utf8().get_data();
	// Far deeper than the engine's parser survives: refused at once.
	error_text(check_value_text(String("{\"a\": [").repeat(20000)));
	// Brackets inside strings do not count.
	EXPECT_TRUE(passed(check_value_text_form(String("\"") + String("[").repeat(200) + String("\""))));
}

// check_node_type accepts Resource, so it does not demand a Node subclass; an unknown name gets
// the unknown-type error and a known class that cannot be created, such as CanvasItem, gets the
// not-instantiable error, and check_resource_type splits its refusals the same way.
TEST(ToolHelpers, ClassNameChecks) {
	EXPECT_TRUE(passed(check_node_type("Node2D")));
	EXPECT_TRUE(passed(check_node_type("Resource")));
	EXPECT_EQ(error_text(check_node_type("Nod2D")), error_text(make_unknown_node_type_error("Nod2D")));
	EXPECT_EQ(error_text(check_node_type("CanvasItem")), error_text(make_node_type_not_instantiable_error("CanvasItem")));
	EXPECT_TRUE(passed(check_resource_type("StandardMaterial3D")));
	EXPECT_EQ(error_text(check_resource_type("Materal")), error_text(make_unknown_resource_type_error("Materal")));
	EXPECT_EQ(error_text(check_resource_type("Shape2D")), error_text(make_resource_type_not_instantiable_error("Shape2D")));
}

// In the editor, where they can be made, the classes that a game cannot create are refused with the reason.
TEST(ToolHelpers, ClassesOnlyTheEditorCreatesAreRefused) {
	// Registers the panel class only once, so the test can run more than once in a process.
	if (!internal::ClassRegistry::exists(QUORLTestEditorPanel::get_class_static())) {
		ClassDB::register_class<QUORLTestEditorPanel>();
	}
	internal::set_editor_hint(true);
	struct Case {
		const char *class_name;
		const char *reason;
	};
	const Case refused[] = {
		{ "EditorFileDialog", "EditorFileDialog is a class of the Godot editor: a game cannot create it" },
		{ "ScriptCreateDialog", "ScriptCreateDialog is a class of the Godot editor" },
		{ "QUORLTestEditorPanel", "QUORLTestEditorPanel derives from EditorPlugin, a class of the Godot editor" },
		{ "QUORLMCPDock", "QUORLMCPDock belongs to the editor side of the QUORL MCP plugin" },
		{ "QUORLHTTPServer", "QUORLHTTPServer belongs to the editor side of the QUORL MCP plugin" },
	};
	for (const Case &entry : refused) {
		SCOPED_TRACE(entry.class_name);
		// Only the start of the message is compared, so the reason may be followed by more text;
		// the runtime server, Window and Node2D must still pass with the editor hint on.
		EXPECT_TRUE(error_text(check_node_type(entry.class_name)).begins_with(String("Error: ") + entry.reason));
	}
	for (const char *class_name : { "QUORLRuntimeServer", "Window", "Node2D" }) {
		EXPECT_TRUE(passed(check_node_type(class_name))) << class_name;
	}
	// Resets the hint for later tests; EXPECT failures do not return early, so this line is always
	// reached.
	internal::set_editor_hint(false);
}

// resolve_property_path reads each "/"-separated name through _get and gives nil for an empty
// segment, a missing name or a value that is not an object: "number" reaches 5, which is not an
// object, so it gives nil. The Array form takes the names as given, and an empty Array returns the
// root itself.
TEST(ToolHelpers, PropertyPaths) {
	Ref<QUORLTestPropertyHolder> root = memnew(QUORLTestPropertyHolder);
	Ref<QUORLTestPropertyHolder> child = memnew(QUORLTestPropertyHolder);
	Ref<QUORLTestPropertyHolder> leaf = memnew(QUORLTestPropertyHolder);
	root->values["child"] = child;
	root->values["number"] = 5;
	child->values["leaf"] = leaf;

	// Compares object pointers, since the path's value is an object and not a plain value.
	EXPECT_EQ(resolve_property_path(root.ptr(), "child/leaf").operator Object *(), leaf.ptr());
	EXPECT_EQ(resolve_property_path(root.ptr(), "child//leaf").get_type(), Variant::NIL);
	EXPECT_EQ(resolve_property_path(root.ptr(), "child/missing").get_type(), Variant::NIL);
	EXPECT_EQ(resolve_property_path(root.ptr(), "number").get_type(), Variant::NIL);

	Array parts;
	parts.push_back("child");
	EXPECT_EQ(resolve_property_path(root.ptr(), parts).operator Object *(), child.ptr());
	EXPECT_EQ(resolve_property_path(root.ptr(), Array()).operator Object *(), root.ptr());
}

// Tree: Main{Player{Sprite}, Enemy{Sprite, Helper (not owned)}, Main}. A path may start with the
// root's name, with or without "/", or be relative to the root; a bare name is found only when one
// owned node has it, so "Helper" misses while "Enemy/Helper" finds it. "Main" is the root, not its
// same-named child, and "*", "?" and trailing or doubled slashes match nothing.
TEST(ToolHelpers, NodeLookupByPath) {
	Node *root = memnew(Node);
	root->set_name("Main");
	// The owner is set to the root only when p_owned is true, so Helper stays unowned and lookups
	// by bare name skip it.
	auto add = [root](Node *p_parent, const char *p_name, bool p_owned) {
		Node *node = memnew(Node);
		node->set_name(p_name);
		p_parent->add_child(node);
		if (p_owned) {
			node->set_owner(root);
		}
		return node;
	};
	Node *player = add(root, "Player", true);
	Node *player_sprite = add(player, "Sprite", true);
	Node *enemy = add(root, "Enemy", true);
	add(enemy, "Sprite", true);
	Node *helper = add(enemy, "Helper", false);
	Node *main_child = add(root, "Main", true);

	struct Case {
		const char *path;
		Node *expected;
	};
	const Case cases[] = {
		{ "Main", root },
		{ "/Main", root },
		{ "Main/Player/Sprite", player_sprite },
		{ "/Main/Player/Sprite", player_sprite },
		{ "Player/Sprite", player_sprite },
		{ "Player", player },
		// A bare name that two nodes have names neither; names are not patterns.
		{ "Sprite", nullptr },
		{ "/Sprite", nullptr },
		{ "Enemy", enemy },
		{ "*", nullptr },
		{ "E*", nullptr },
		{ "?layer", nullptr },
		{ "Enemy/Helper", helper },
		{ "Helper", nullptr },
		{ "Main/Main", main_child },
		{ "Main/", nullptr },
		{ "//Main/Player", nullptr },
		{ "Nobody", nullptr },
		{ "Player/Nobody", nullptr },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.path);
		EXPECT_EQ(find_node_by_path(root, c.path), c.expected);
	}
	// A null root gives null rather than a lookup.
	EXPECT_EQ(find_node_by_path(nullptr, "Main"), nullptr);

	// The error for a shared name lists every path that has it; other misses keep the caller's error.
	const Ref<QUORLToolCallResult> not_found = make_node_not_found_error("Sprite");
	// For a bare name that several nodes share, explain_missing_node lists their paths in tree
	// order, joined by ", "; for other misses it returns the caller's own result object, which
	// EXPECT_EQ checks by identity.
	const String shared = error_text(explain_missing_node(root, "Sprite", not_found));
	EXPECT_TRUE(shared.contains("Main/Player/Sprite, Main/Enemy/Sprite")) << shared.utf8().get_data();
	EXPECT_EQ(explain_missing_node(root, "Nobody", not_found), not_found);
	EXPECT_EQ(explain_missing_node(root, "Player/Sprite", not_found), not_found);
	// Only owned direct children count, and names are matched exactly, not as patterns.
	EXPECT_TRUE(has_owned_child_named(root, "Player"));
	EXPECT_FALSE(has_owned_child_named(root, "P*"));
	EXPECT_FALSE(has_owned_child_named(enemy, "Helper"));
	// Deleting the root frees every node added under it.
	memdelete(root);
}

// ensure_parent_directory creates every missing folder above the file and returns the parent
// folder; a second call on a folder that already exists returns the same path.
TEST(ToolHelpers, ParentDirectoryIsCreated) {
	const String base = String::utf8(testing::TempDir().c_str()).path_join("quorl_parent_dir_test");
	const String file = base.path_join("a/b/c.txt");
	EXPECT_EQ(ensure_parent_directory(file), base.path_join("a/b"));
	EXPECT_TRUE(DirAccess::dir_exists_absolute(base.path_join("a/b")));
	EXPECT_EQ(ensure_parent_directory(file), base.path_join("a/b"));
}

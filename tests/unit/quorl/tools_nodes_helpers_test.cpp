/*
 * Unit tests for the node tool helpers: project-path validation, the wording of error replies,
 * node-path lookup bounded by an edited scene root, the listed-property check, and conversion of
 * property values to a property's declared type. Most tests run a table of cases, and SCOPED_TRACE
 * makes a failing row report its input. Every node a test creates is freed by that same test, and
 * deleting the top node also frees the nodes below it.
 */
#include "tool_support/quorl_base_tool.h"
#include "tool_support/quorl_node_lookup.h"
#include "tool_support/quorl_project_paths.h"
#include "tool_support/quorl_property_checks.h"
#include "tool_support/quorl_tool_errors.h"
#include "tool_test_support.h"

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/node2d.hpp>
#include <godot_cpp/core/memory.hpp>

#include <gtest/gtest.h>

using namespace godot;

namespace {

// Returns the reply text of an error result. If the result is null or is not an error, it records
// a non-fatal failure. A null result gives an empty String, so the caller's contains or
// begins_with checks then fail instead of dereferencing null.
String error_text(const Ref<QUORLToolCallResult> &p_result) {
	EXPECT_TRUE(p_result.is_valid() && p_result->is_error());
	return p_result.is_valid() ? p_result->get_reply_text() : String();
}

// Creates a named Node and attaches it under p_parent when one is given. It then sets p_owner, and
// Godot accepts only an ancestor as owner, so the node must already sit under the owner in the
// tree. The parent frees the node when the parent is freed.
Node *make_node(const char *p_name, Node *p_parent, Node *p_owner) {
	Node *node = memnew(Node);
	node->set_name(p_name);
	if (p_parent != nullptr) {
		p_parent->add_child(node);
	}
	if (p_owner != nullptr) {
		node->set_owner(p_owner);
	}
	return node;
}

} // namespace

TEST(ToolsNodesHelpers, PathsThatClimbOutOfTheirRootAreInvalid) {
	struct Case {
		const char *path;
		bool invalid;
	};
	const Case cases[] = {
		{ "res://../outside.tscn", true },
		{ "res://..", true },
		{ "res://../", true },
		{ "res://a/../../b.tscn", true },
		{ "res://a/b/../../../c.tscn", true },
		{ "res://..\\outside.tscn", true },
		{ "res://a\\..\\..\\b", true },
		{ "res://./../b", true },
		{ "user://../other/file.cfg", true },
		{ "res://a/../b.tscn", false },
		{ "res://a/b/../../c.tscn", false },
		{ "res://./a.tscn", false },
		{ "res://.../a.tscn", false },
		{ "res://a..b/c.tscn", false },
		{ "user://saves/../slot.cfg", false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.path);
		EXPECT_EQ(is_invalid_project_path(c.path), c.invalid);
	}
}

TEST(ToolsNodesHelpers, PathOutsideTheProjectHasItsOwnWording) {
	// An out-of-project path gives an error that starts with the error prefix and the quoted path
	// and ends with argname=path.
	const String outside = error_text(make_invalid_path_error("res://../x.tscn", "scene_path"));
	EXPECT_TRUE(outside.begins_with(String(QUORLToolCallResult::ERROR_PREFIX) + String("'res://../x.tscn'")));
	EXPECT_TRUE(outside.ends_with("scene_path=res://../x.tscn"));
	// Removing each path from its own message leaves only the template text. The inequality
	// therefore shows that a path without a scheme uses a different template.
	EXPECT_NE(outside.replace("res://../x.tscn", ""), error_text(make_invalid_path_error("x.tscn", "scene_path")).replace("x.tscn", ""));
}

TEST(ToolsNodesHelpers, NodePathsStayInsideTheEditedScene) {
	// Editor -> { Main (edited root) -> Player -> Sprite, Secret }
	Node *editor = make_node("Editor", nullptr, nullptr);
	// find_node_by_path is given Main as the root, but Main's parent Editor also holds Secret.
	// Every path that reaches Secret or climbs above Main must therefore give null. "Main",
	// "/Main" and "." all name the root, and a bare "Sprite" still finds the node two levels down.
	Node *root = make_node("Main", editor, nullptr);
	Node *secret = make_node("Secret", editor, nullptr);
	Node *player = make_node("Player", root, root);
	Node *sprite = make_node("Sprite", player, root);

	struct Case {
		const char *path;
		Node *expected;
	};
	const Case cases[] = {
		{ "Main", root },
		{ "/Main", root },
		{ ".", root },
		{ "Player/Sprite", sprite },
		{ "Main/Player/Sprite", sprite },
		{ "Player/../Player/Sprite", sprite },
		{ "Sprite", sprite },
		{ "..", nullptr },
		{ "../Secret", nullptr },
		{ "Main/../Secret", nullptr },
		{ "Player/../../Secret", nullptr },
		{ "../..", nullptr },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.path);
		EXPECT_EQ(find_node_by_path(root, c.path), c.expected);
	}
	EXPECT_NE(secret, nullptr);
	// Deleting Editor frees Main, Player, Sprite and Secret along with it.
	memdelete(editor);
}

TEST(ToolsNodesHelpers, ListedPropertiesOnly) {
	Node2D *node = memnew(Node2D);
	// Names match exactly, so "Position" fails. Only real entries of the object's property list
	// count, and "speed" is not a Node2D property.
	EXPECT_TRUE(has_listed_property(node, "position"));
	EXPECT_TRUE(has_listed_property(node, "name"));
	EXPECT_FALSE(has_listed_property(node, "Position"));
	EXPECT_FALSE(has_listed_property(node, "speed"));
	// Category and group entries of the list are not properties.
	EXPECT_FALSE(has_listed_property(node, "Node2D"));
	EXPECT_FALSE(has_listed_property(node, "Node"));
	memdelete(node);
}

TEST(ToolsNodesHelpers, SaveErrors) {
	// The not-saved error carries the save failure text it was given and also mentions the live
	// scene.
	const String not_saved = error_text(make_scene_not_saved_error("File: Can't open"));
	EXPECT_TRUE(not_saved.contains("File: Can't open"));
	EXPECT_TRUE(not_saved.contains("live scene"));
}

TEST(ToolsNodesHelpers, PropertyValuesAreCheckedAgainstTheDeclaredType) {
	// check_property_value converts a value to the declared type only when nothing is lost. An int
	// 2 becomes 2.0 for rotation, 3.0 becomes int 3 for process_priority, and a String becomes a
	// StringName for name. It refuses 3.5 for an int, an int for Vector2 scale or bool visible,
	// and a String for a Vector2. The refusal names the property. A nil expected value marks a
	// refused case.
	Node2D *node = memnew(Node2D);
	struct Case {
		const char *property;
		Variant value;
		Variant expected; // nil: refused
	};
	const Case cases[] = {
		{ "rotation", Variant(int64_t(2)), Variant(2.0) },
		{ "rotation", Variant(0.5), Variant(0.5) },
		{ "process_priority", Variant(3.0), Variant(int64_t(3)) },
		{ "process_priority", Variant(3.5), Variant() },
		{ "scale", Variant(int64_t(1)), Variant() },
		{ "position", Variant(String("10, 20")), Variant() },
		{ "name", Variant(String("Renamed")), Variant(StringName("Renamed")) },
		{ "visible", Variant(int64_t(1)), Variant() },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.property);
		Variant value;
		const Ref<QUORLToolCallResult> result = check_property_value(node, c.property, c.value, value);
		if (c.expected.get_type() == Variant::NIL) {
			EXPECT_TRUE(error_text(result).contains(c.property));
		} else {
			// On success the helper returns a null result and writes the converted value to its
			// out argument. The test compares the type first, so an int 2 could not pass for 2.0.
			EXPECT_TRUE(result.is_null());
			EXPECT_EQ(value.get_type(), c.expected.get_type());
			EXPECT_EQ(value, c.expected);
		}
	}
	// owner, scene_file_path and resource_path are protected, and the error for each one quotes
	// its name; position is not protected.
	for (const char *name : { "owner", "scene_file_path", "resource_path" }) {
		EXPECT_TRUE(is_protected_property(name)) << name;
		EXPECT_TRUE(error_text(make_protected_property_error(name)).contains(name));
	}
	EXPECT_FALSE(is_protected_property("position"));
	memdelete(node);
}

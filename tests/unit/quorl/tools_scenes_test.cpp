/*
 * Tests for the scene tools: the text tree drawn by get_scene_tree, the visibility probe, the
 * anchor preset and anchor value tools, and the conversions between UIDs and project paths. A
 * global test environment registers the tool classes with ClassDB before the first test, so Ref
 * can instantiate them. Most tool cases call execute with arguments that fail validation before
 * any edited scene is needed, and then compare the reply text. Strings are turned into UTF-8
 * std::string so gtest prints readable differences, including the box-drawing characters.
 */
#include "tool_support/quorl_project_paths.h"
#include "tool_test_support.h"
#include "tools/quorl_tool_delete_scene.h"
#include "tools/quorl_tool_get_scene_tree.h"
#include "tools/quorl_tool_project_path_to_uid.h"
#include "tools/quorl_tool_set_anchor_preset.h"
#include "tools/quorl_tool_set_anchor_values.h"
#include "tools/quorl_tool_uid_to_project_path.h"

#include <godot_cpp/classes/canvas_layer.hpp>
#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/gd_script.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/node2d.hpp>
#include <godot_cpp/classes/node3d.hpp>
#include <godot_cpp/classes/resource_uid.hpp>
#include <godot_cpp/classes/window.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace godot;

namespace {

class ToolsScenesClasses : public testing::Environment {
	template <class T>
	static void add() {
		// Skips classes already in the registry, so a class that is also registered elsewhere is
		// not registered a second time.
		if (!internal::ClassRegistry::exists(T::get_class_static())) {
			ClassDB::register_class<T>();
		}
	}

public:
	void SetUp() override {
		add<QUORLToolGetSceneTree>();
		add<QUORLToolUIDToProjectPath>();
		add<QUORLToolProjectPathToUID>();
		add<QUORLToolSetAnchorPreset>();
		add<QUORLToolSetAnchorValues>();
		add<QUORLToolDeleteScene>();
	}
};

// AddGlobalTestEnvironment takes ownership of the environment and calls its SetUp before any test
// runs. Initializing a namespace-scope variable with it installs the environment during static
// initialization.
testing::Environment *const tools_scenes_classes =
		testing::AddGlobalTestEnvironment(new ToolsScenesClasses);

std::string str(const String &p_text) {
	return p_text.utf8().get_data();
}

std::string reply(const Ref<QUORLToolCallResult> &p_result) {
	return str(p_result->get_reply_text());
}

template <class T>
T *add_node(Node *p_parent, const char *p_name) {
	T *node = memnew(T);
	node->set_name(p_name);
	p_parent->add_child(node);
	return node;
}

Ref<GDScript> script_at(const char *p_path) {
	// The script only has a path set and loads no file, which is enough for the tree to print its
	// [script: path] mark.
	Ref<GDScript> script;
	script.instantiate();
	script->set_path(p_path);
	return script;
}

} // namespace

// Lines, connectors, indents, marks for each kind of visibility flag, instanced
// scenes and scripts.
TEST(ToolsScenesTree, DrawsTheWholeTree) {
	// build_node_line draws the root's own line, and build_children_tree draws only its
	// descendants. A child line starts with "├── ", or with "└── " for the last sibling. Lines
	// below it are indented with "│   " under a non-last sibling and four spaces under the last.
	// [hidden] follows the node's own visible flag, [scene: …] shows a scene file path, and
	// [script: …] shows a script path. Unsaved's script has no path, so that node gets no mark.
	Node *root = memnew(Node);
	root->set_name("Main");
	root->set_scene_file_path("res://main.tscn");

	Node3D *world = add_node<Node3D>(root, "World");
	world->set_visible(false);
	add_node<Node3D>(world, "Mesh");
	Node2D *enemy = add_node<Node2D>(root, "Enemy");
	enemy->set_scene_file_path("res://enemies/enemy.tscn");
	add_node<Node2D>(enemy, "Body");
	add_node<CanvasLayer>(root, "HUD")->set_visible(false);
	add_node<Window>(root, "Popup")->set_visible(false);
	add_node<Node>(root, "Plain");
	Control *ui = add_node<Control>(root, "UI");
	ui->set_visible(false);
	ui->set_script(script_at("res://ui.gd"));
	add_node<Node>(ui, "Label");
	Node *box = add_node<Node>(ui, "Box");
	add_node<Node>(box, "Deep");
	Ref<GDScript> unsaved;
	unsaved.instantiate();
	add_node<Node>(box, "Unsaved")->set_script(unsaved);

	const String expected =
			String::utf8("├── World (Node3D) [hidden]\n"
						 "│   └── Mesh (Node3D)\n"
						 "├── Enemy (Node2D) [scene: res://enemies/enemy.tscn]\n"
						 "│   └── Body (Node2D)\n"
						 "├── HUD (CanvasLayer) [hidden]\n"
						 "├── Popup (Window) [hidden]\n"
						 "├── Plain (Node)\n"
						 "└── UI (Control) [hidden] [script: res://ui.gd]\n"
						 "    ├── Label (Node)\n"
						 "    └── Box (Node)\n"
						 "        ├── Deep (Node)\n"
						 "        └── Unsaved (Node)\n");
	EXPECT_EQ(str(build_node_line(root)), "Main (Node) [scene: res://main.tscn]");
	EXPECT_EQ(str(build_children_tree(root, String())), str(expected));
	// The prefix given is placed in front of every line of the subtree.
	EXPECT_EQ(str(build_children_tree(box, "> ")),
			str(String::utf8("> ├── Deep (Node)\n> └── Unsaved (Node)\n")));
	// A node without children gives an empty string. Leaf is freed together with root.
	EXPECT_EQ(str(build_children_tree(add_node<Node>(root, "Leaf"), String())),
			"");
	memdelete(root);
}

TEST(ToolsScenesTree, VisibilityProbe) {
	Node *plain = memnew(Node);
	Node2D *shown = memnew(Node2D);
	Node2D *hidden_2d = memnew(Node2D);
	hidden_2d->set_visible(false);
	Node2D *child_of_hidden = add_node<Node2D>(hidden_2d, "Child");

	// A plain Node has no visibility flag, so has_flag is false; a Node2D has one, and visible
	// reports it. child_of_hidden is freed together with hidden_2d.
	EXPECT_FALSE(probe_visibility(plain).has_flag);
	EXPECT_TRUE(probe_visibility(shown).has_flag);
	EXPECT_TRUE(probe_visibility(shown).visible);
	EXPECT_FALSE(probe_visibility(hidden_2d).visible);
	// Only the node's own flag counts.
	EXPECT_TRUE(probe_visibility(child_of_hidden).visible);
	memdelete(plain);
	memdelete(shown);
	memdelete(hidden_2d);
}

// Checks that come before the edited scene is looked at.
TEST(ToolsScenesAnchors, PresetNameChecks) {
	// Bad preset names are refused before any scene lookup. The reply quotes the name in
	// lowercase, so "Diagonal" appears as 'diagonal'. An empty name and " full_rect" with its
	// leading space are refused too, so names are not trimmed. Each reply lists all sixteen valid
	// names in enum order.
	Ref<QUORLToolSetAnchorPreset> tool;
	tool.instantiate();
	const std::string listed = "Use one of: top_left, center_top, top_right, "
							   "center_left, center, center_right, bottom_left, "
							   "center_bottom, bottom_right, left_wide, "
							   "top_wide, right_wide, bottom_wide, vcenter_wide, "
							   "hcenter_wide, full_rect";
	for (const char *name : { "Diagonal", "", " full_rect" }) {
		Dictionary arguments;
		arguments["node_path"] = "Panel";
		arguments["preset"] = name;
		const std::string text = reply(tool->execute(arguments));
		EXPECT_NE(text.find(std::string("'") + str(String(name).to_lower()) + "'"),
				std::string::npos)
				<< text;
		EXPECT_NE(text.find(listed), std::string::npos) << text;
	}

	EXPECT_EQ(tool->find_layout_preset("full_rect"), Control::PRESET_FULL_RECT);
	EXPECT_EQ(tool->find_layout_preset("center_top"), Control::PRESET_CENTER_TOP);
	// For an unknown name, find_layout_preset falls back to PRESET_TOP_LEFT and prints exactly one
	// error line that names it. ErrorLineCapture collects the printed error lines.
	ErrorLineCapture errors;
	EXPECT_EQ(tool->find_layout_preset("nowhere"), Control::PRESET_TOP_LEFT);
	ASSERT_EQ(errors.lines.size(), 1u);
	EXPECT_NE(str(errors.lines[0]).find("nowhere"), std::string::npos);
}

TEST(ToolsScenesAnchors, PresetParameterListsTheNamesInOrder) {
	Ref<QUORLToolSetAnchorPreset> tool;
	// The schema's preset enum has 16 names, with top_left first, bottom_right at index 8 and
	// full_rect last. Both node_path and preset are required, in that order.
	tool.instantiate();
	const Dictionary schema =
			tool->get_definition()["function"].operator Dictionary()["parameters"];
	const Dictionary preset =
			schema["properties"].operator Dictionary()["preset"];
	const Array names = preset["enum"];
	ASSERT_EQ(names.size(), 16);
	EXPECT_EQ(str(names[0]), "top_left");
	EXPECT_EQ(str(names[8]), "bottom_right");
	EXPECT_EQ(str(names[15]), "full_rect");
	EXPECT_EQ(str(schema["required"].stringify()), "[\"node_path\", \"preset\"]");
}

TEST(ToolsScenesAnchors, RangeChecksInParameterOrder) {
	// Anchors are checked in the order top, bottom, left, right, and only the first one outside
	// [0, 1] is reported. In the second case bottom 1.01 is named although left is 2.0. Values
	// pass from float to double, so -0.01f prints as -0.00999999977648, while whole values print
	// bare, as "7".
	Ref<QUORLToolSetAnchorValues> tool;
	tool.instantiate();
	struct Case {
		float top, bottom, left, right;
		const char *message;
	};
	const Case cases[] = {
		{ -0.01f, 0.5f, 0.5f, 0.5f,
				"'anchor_top' must be between 0.0 and 1.0 (a fraction of the parent's "
				"size); received -0.00999999977648." },
		{ 0.5f, 1.01f, 2.0f, 0.5f,
				"'anchor_bottom' must be between 0.0 and 1.0 (a fraction of the "
				"parent's size); received 1.00999999046326." },
		{ 0.0f, 1.0f, 7.0f, -1.0f,
				"'anchor_left' must be between 0.0 and 1.0 (a fraction of the parent's "
				"size); received 7." },
		{ 0.0f, 1.0f, 1.0f, -3.5f,
				"'anchor_right' must be between 0.0 and 1.0 (a fraction of the parent's "
				"size); received -3.5." },
	};
	for (const Case &c : cases) {
		Dictionary arguments;
		arguments["node_path"] = "Panel";
		arguments["anchor_top"] = double(c.top);
		arguments["anchor_bottom"] = double(c.bottom);
		arguments["anchor_left"] = double(c.left);
		arguments["anchor_right"] = double(c.right);
		EXPECT_EQ(reply(tool->execute(arguments)),
				std::string("Error: ") + c.message);
	}
}

TEST(ToolsScenesUID, MalformedInputIsRefusedFirst) {
	Ref<QUORLToolUIDToProjectPath> to_path;
	to_path.instantiate();
	Dictionary bare;
	bare["uid"] = "uid://";
	Dictionary unprefixed;
	unprefixed["uid"] = "cmt5d6oyy2ayg";
	const std::string bare_text = reply(to_path->execute(bare));
	const std::string unprefixed_text = reply(to_path->execute(unprefixed));
	EXPECT_EQ(bare_text, reply(make_invalid_uid_error("uid://")));
	EXPECT_EQ(unprefixed_text, reply(make_invalid_uid_error("x")));
	EXPECT_NE(bare_text, unprefixed_text);

	Ref<QUORLToolProjectPathToUID> to_uid;
	to_uid.instantiate();
	Dictionary relative;
	relative["project_path"] = "scenes/a.tscn";
	EXPECT_EQ(reply(to_uid->execute(relative)),
			reply(make_invalid_path_error("scenes/a.tscn", "project_path")));
}

// Each anchor keeps the value given whatever the anchors were before, and the
// node keeps its place.
TEST(ToolsScenesAnchors, ValuesAreAppliedWithoutClamping) {
	// apply_anchor_values sets all four anchors to exactly the values given, whatever they were
	// before. The control's rect stays within 1e-3 px, so the offsets are recomputed rather than
	// the node moving. In the third case left and right both become 1.0, from 0 and 1.
	struct Case {
		float before[4]; // top, bottom, left, right
		float after[4];
	};
	const Case cases[] = {
		{ { 0.0f, 0.0f, 0.0f, 0.0f }, { 0.2f, 0.8f, 0.1f, 0.9f } },
		{ { 0.9f, 1.0f, 0.7f, 1.0f }, { 0.1f, 0.3f, 0.0f, 0.5f } },
		{ { 0.0f, 1.0f, 0.0f, 1.0f }, { 0.5f, 0.5f, 1.0f, 1.0f } },
	};
	const Side sides[] = { SIDE_TOP, SIDE_BOTTOM, SIDE_LEFT, SIDE_RIGHT };
	for (const Case &c : cases) {
		Control *parent = memnew(Control);
		parent->set_size(Vector2(1152, 648));
		Control *child = add_node<Control>(parent, "Panel");
		for (int i = 0; i < 4; i++) {
			// keep_offset is true and push_opposite_anchor is false, so setting one side never
			// moves the anchor opposite it. Each starting anchor therefore ends up exactly as
			// listed.
			child->set_anchor(sides[i], c.before[i], true, false);
		}
		child->set_position(Vector2(10, 10));
		child->set_size(Vector2(100, 40));
		const Rect2 rect = child->get_rect();

		apply_anchor_values(child, c.after[0], c.after[1], c.after[2], c.after[3]);
		for (int i = 0; i < 4; i++) {
			// A float widens to a double exactly, so an anchor stored unchanged compares equal.
			EXPECT_EQ(child->get_anchor(sides[i]), double(c.after[i]))
					<< "side " << i;
		}
		const Rect2 moved = child->get_rect();
		EXPECT_NEAR(moved.position.x, rect.position.x, 1e-3);
		EXPECT_NEAR(moved.position.y, rect.position.y, 1e-3);
		EXPECT_NEAR(moved.size.x, rect.size.x, 1e-3);
		EXPECT_NEAR(moved.size.y, rect.size.y, 1e-3);
		memdelete(parent);
	}
}

TEST(ToolsScenesUID, RegisteredPaths) {
	ResourceUID *uids = ResourceUID::get_singleton();
	const int64_t in_project = uids->create_id();
	uids->add_id(in_project, "res://levels/one.tscn");
	const int64_t outside = uids->create_id();
	uids->add_id(outside, "/tmp/elsewhere.tscn");

	Ref<QUORLToolUIDToProjectPath> tool;
	tool.instantiate();
	Dictionary arguments;
	arguments["uid"] = uids->id_to_text(in_project);
	// No file stands behind the registered path here (the end-to-end tests answer existing files).
	EXPECT_EQ(reply(tool->execute(arguments)),
			"Error: This UID was registered for res://levels/one.tscn, but that file no longer exists (it was deleted or "
			"moved); project_path_to_uid gives the UID of an existing file.");
	arguments["uid"] = uids->id_to_text(outside);
	EXPECT_EQ(reply(tool->execute(arguments)),
			"Error: This UID is registered, but not to a file of the project.");

	uids->remove_id(in_project);
	uids->remove_id(outside);
	arguments["uid"] = uids->id_to_text(in_project);
	const std::string unknown = reply(tool->execute(arguments));
	// rfind with position 0 returns 0 only when the reply begins with the given text.
	EXPECT_EQ(unknown.rfind("Error: No resource of the project has this UID", 0),
			0u)
			<< unknown;
	EXPECT_EQ(unknown.find(str(uids->id_to_text(in_project))), std::string::npos);
}

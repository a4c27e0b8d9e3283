/*
 * Checks that the editor's Output panel, Debugger panel and script text editor have the same node
 * layout as a tree recorded in GOLDEN_DIR/editor_tree.txt. real_editor_tree parses that file, and
 * real_subtree flattens the subtree of the first matching node into "relative-depth name class"
 * lines. standin_subtree flattens a live node's children into the same form, so the two vectors
 * can be compared directly. Both sides drop window classes with everything below them and
 * normalize automatic "@Class@N" names. The fixture builds a scene tree with an EditorNode and
 * runs one frame before reading the base control.
 */
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/label.hpp>
#include <godot_cpp/classes/rich_text_label.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/tree.hpp>
#include <godot_cpp/classes/tree_item.hpp>
#include <godot_cpp/classes/v_split_container.hpp>
#include <godot_cpp/classes/window.hpp>

#include "core/message_queue.h"
#include "editor/editor_debugger_node.h"
#include "editor/editor_log.h"
#include "editor/editor_node.h"
#include "editor/script_text_editor.h"
#include "io/services.h"
#include "io_test_support.h"
#include "scene/scene_loop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace godot;

namespace {

// "@Button@6839" -> "@Button@": automatic names carry a counter that differs between runs.
std::string normalized_name(const std::string &p_name) {
	// Only a name that starts with '@' and has a second '@' is cut. For "@Button@6839" the second
	// '@' is at index 7, and substr(0, 8) gives "@Button@". Names like "Label" or "@Label" stay
	// whole.
	if (p_name.size() > 1 && p_name[0] == '@') {
		size_t second = p_name.find('@', 1);
		if (second != std::string::npos) {
			return p_name.substr(0, second + 1);
		}
	}
	return p_name;
}

// Dialogs and menus are windows of their own; the panels are compared without them.
bool is_window_class(const std::string &p_class) {
	// Any class name containing "Dialog" counts, such as "AcceptDialog" or "FileDialog".
	return p_class.find("Dialog") != std::string::npos || p_class == "PopupMenu" || p_class == "PopupPanel" || p_class == "ScriptEditorQuickOpen";
}

// One line of the recorded tree. depth is the number of leading spaces on that line.
struct RealNode {
	int depth = 0;
	std::string name;
	std::string class_name;
	bool internal = false;
};

std::vector<RealNode> real_editor_tree() {
	std::vector<RealNode> nodes;
	// If the file cannot be opened, the first getline fails and the result is empty, so each
	// comparison against it sees an empty list.
	std::ifstream in(std::string(GOLDEN_DIR) + "/editor_tree.txt");
	std::string line;
	while (std::getline(in, line)) {
		if (line.empty() || line[0] == '#') {
			continue;
		}
		RealNode node;
		// Depth is the raw count of leading spaces. Only differences between depths are used
		// later.
		while (node.depth < int(line.size()) && line[size_t(node.depth)] == ' ') {
			node.depth++;
		}
		std::vector<std::string> fields;
		size_t start = size_t(node.depth);
		// A line like "  Foo\tLabel\tinternal" gives depth 2 and the fields {"Foo", "Label",
		// "internal"}. A line without tabs yields a single field, and its class is left empty.
		while (true) {
			size_t tab = line.find('\t', start);
			fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
			if (tab == std::string::npos) {
				break;
			}
			start = tab + 1;
		}
		// fields always holds at least one entry, because the loop pushes before it checks for a
		// tab.
		if (fields[0] == "...") {
			continue;
		}
		node.name = fields[0];
		node.class_name = fields.size() > 1 ? fields[1] : "";
		for (size_t i = 2; i < fields.size(); i++) {
			// Any field after the class that reads exactly "internal" marks the node as internal.
			node.internal = node.internal || fields[i] == "internal";
		}
		nodes.push_back(node);
	}
	return nodes;
}

// The subtree below the first node matching `p_match`, one "depth name class" line per node, without
// internal nodes and windows (and what lies below them).
std::vector<std::string> real_subtree(const std::function<bool(const RealNode &)> &p_match, int p_max_depth = 100) {
	std::vector<RealNode> nodes = real_editor_tree();
	std::vector<std::string> lines;
	for (size_t i = 0; i < nodes.size(); i++) {
		if (!p_match(nodes[i])) {
			continue;
		}
		int base = nodes[i].depth;
		// skip_below holds the depth of the last node dropped. Deeper nodes that follow are its
		// descendants and are dropped too. The first node at that depth or shallower resets it.
		int skip_below = -1;
		// The scan stops at the first node that is not deeper than the match, which ends the
		// match's subtree. The matched node itself is not listed.
		for (size_t j = i + 1; j < nodes.size() && nodes[j].depth > base; j++) {
			const RealNode &node = nodes[j];
			if (skip_below >= 0 && node.depth > skip_below) {
				continue;
			}
			skip_below = -1;
			if (node.internal || is_window_class(node.class_name)) {
				skip_below = node.depth;
				continue;
			}
			// Nodes past p_max_depth are still walked, so that skipping stays correct, but they
			// are not emitted.
			if (node.depth - base <= p_max_depth) {
				lines.push_back(std::to_string(node.depth - base) + " " + normalized_name(node.name) + " " + node.class_name);
			}
		}
		// Only the first match is used. With no match, the result is empty.
		break;
	}
	return lines;
}

void collect_standin(Node *p_node, int p_depth, int p_max_depth, std::vector<std::string> &r_lines) {
	// Passing false leaves out internal children, which matches the "internal" flag that
	// real_subtree drops.
	for (int i = 0; i < p_node->get_child_count(false); i++) {
		Node *child = p_node->get_child(i, false);
		std::string class_name = child->get_class().utf8().get_data();
		// Skipping with continue also skips the recursion, so a window's whole subtree is left
		// out.
		if (is_window_class(class_name)) {
			continue;
		}
		if (p_depth <= p_max_depth) {
			r_lines.push_back(std::to_string(p_depth) + " " + normalized_name(String(child->get_name()).utf8().get_data()) + " " + class_name);
		}
		collect_standin(child, p_depth + 1, p_max_depth, r_lines);
	}
}

std::vector<std::string> standin_subtree(Node *p_node, int p_max_depth = 100) {
	std::vector<std::string> lines;
	// The starting node is not listed, and its direct children get depth 1. This matches
	// real_subtree's listing relative to the matched node.
	collect_standin(p_node, 1, p_max_depth, lines);
	return lines;
}

class EditorPanels : public ::testing::Test {
protected:
	io_test::TempProject project;
	internal::EditorNode *editor = nullptr;
	Control *base = nullptr;

	void SetUp() override {
		// The editor hint is set before the loop and the editor are created, and TearDown clears
		// it again after finalize.
		internal::set_editor_hint(true);
		SceneTree *tree = internal::SceneLoop::initialize(Vector2i(1024, 600));
		editor = memnew(internal::EditorNode);
		tree->get_root()->add_child(editor);
		frame();
		// The base control is read only after the first frame.
		base = EditorInterface::get_singleton()->get_base_control();
	}

	void TearDown() override {
		// The loop is finalized and the message queue cleared before the hint is reset. This way
		// the next test starts with an empty queue.
		internal::SceneLoop::finalize();
		internal::MessageQueue::clear();
		internal::set_editor_hint(false);
	}

	void frame() { internal::SceneLoop::iteration(0.0069); }
};

} // namespace

TEST_F(EditorPanels, OutputAndDebuggerPanelsAreLaidOutAsTheEnginesEditor) {
	// The search is recursive and not limited to owned nodes, and the wildcards allow an automatic
	// "@EditorLog@N" name.
	Node *log = base->find_child("*EditorLog*", true, false);
	ASSERT_NE(log, nullptr);
	EXPECT_EQ(standin_subtree(log), real_subtree([](const RealNode &p_node) { return p_node.class_name == "EditorLog"; }));

	Node *debugger = base->find_child("*EditorDebuggerNode*", true, false);
	ASSERT_NE(debugger, nullptr);
	// Down to the session's pages; then the two pages that show problems, whole.
	EXPECT_EQ(standin_subtree(debugger, 4), real_subtree([](const RealNode &p_node) { return p_node.class_name == "EditorDebuggerNode"; }, 4));
	for (const char *page : { "Stack Trace", "Errors" }) {
		Node *standin_page = debugger->find_child(page, true, false);
		ASSERT_NE(standin_page, nullptr) << page;
		// In the recorded tree the page is found by node name, and in the live editor by
		// find_child on the same name.
		EXPECT_EQ(standin_subtree(standin_page), real_subtree([page](const RealNode &p_node) { return p_node.name == page; })) << page;
	}
	// Both panels sit side by side above the bottom panel's bar, as the engine places them.
	EXPECT_EQ(log->get_parent(), debugger->get_parent());
}

TEST_F(EditorPanels, ScriptTextEditorIsLaidOutAsTheEnginesAndShowsAnError) {
	internal::ScriptTextEditor *script_editor = memnew(internal::ScriptTextEditor);
	base->add_child(script_editor);
	// The search is not recursive, so the VSplitContainer must be a direct child of the script
	// editor.
	Node *split = script_editor->find_child("*VSplitContainer*", false, false);
	ASSERT_NE(Object::cast_to<VSplitContainer>(split), nullptr);
	std::vector<std::string> real = real_subtree([](const RealNode &p_node) { return p_node.class_name == "ScriptTextEditor"; });
	std::vector<std::string> standin = standin_subtree(script_editor);
	EXPECT_EQ(standin, real);

	script_editor->set_error(3, 14, "Expected \":\" after function declaration.");
	EXPECT_EQ(script_editor->get_error_label()->get_text(), String("Error at (3, 14): Expected \":\" after function declaration."));
	// Only direct children of the split are searched. The first RichTextLabel stays empty, and the
	// second holds the error list.
	TypedArray<Node> panels = split->find_children("*RichTextLabel*", "", false, false);
	ASSERT_EQ(panels.size(), 2);
	EXPECT_EQ(Object::cast_to<RichTextLabel>(panels[0])->get_parsed_text(), String());
	EXPECT_EQ(Object::cast_to<RichTextLabel>(panels[1])->get_parsed_text(), String("Line 3:Expected \":\" after function declaration.\n"));
	script_editor->clear_errors();
	EXPECT_EQ(Object::cast_to<RichTextLabel>(panels[1])->get_parsed_text(), String());
}

TEST_F(EditorPanels, DebuggerListsErrorsAndClearsThem) {
	internal::ScriptEditorDebugger *session = editor->get_debugger()->get_default_debugger();
	Tree *errors = session->get_error_tree();
	// As in the engine, the list has no root until the first entry.
	EXPECT_EQ(errors->get_root(), nullptr);
	// The expected times show the number is milliseconds. 349 becomes "0:00:00:0349", and 3723004
	// = 3600000 + 120000 + 3000 + 4 becomes "1:02:03:0004".
	session->add_error(349, "set_use_vsync", "Could not set V-Sync mode. V-Sync is not supported.", false);
	session->add_error(3723004, "push_error", "GAME: boom", true, "res://game.gd", 5, "_ready");
	TreeItem *first = errors->get_root()->get_first_child();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->get_text(0), String("0:00:00:0349"));
	EXPECT_EQ(first->get_text(1), String("set_use_vsync: Could not set V-Sync mode. V-Sync is not supported."));
	TreeItem *second = first->get_next();
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(second->get_text(0), String("1:02:03:0004"));
	EXPECT_EQ(second->get_text(1), String("game.gd:5 @ _ready(): GAME: boom"));
	EXPECT_EQ(second->get_next(), nullptr);
	// The page's name (its tab's title) counts the entries.
	Node *page = errors->get_parent();
	EXPECT_EQ(String(page->get_name()), String("Errors (2)"));

	// The page's Clear button empties the list.
	Object *clear = page->get_child(0)->get_child(3);
	clear->emit_signal("pressed");
	EXPECT_EQ(errors->get_root(), nullptr);
	EXPECT_EQ(session->get_error_count(), 0);
	EXPECT_EQ(String(page->get_name()), String("Errors"));
}

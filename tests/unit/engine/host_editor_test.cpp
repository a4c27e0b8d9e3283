/*
 * Tests of what the editor offers to plugins: the parts handed out by EditorInterface, the Output
 * panel's text and Clear button, adding and removing bottom-panel controls, a plugin class created
 * through ClassDB, and the file system scan. Each test runs on EditorTest, which builds a
 * temporary project, turns the editor hint on, adds an EditorNode to a new scene tree and runs one
 * frame. HostTestPlugin writes to the plugin_events log from its constructor, tree callbacks and
 * destructor. The plugin test clears the log first, because the log is a function-static shared by
 * every test. HostTestCounter counts signal emissions through callable_mp.
 */
#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/editor_file_system.hpp>
#include <godot_cpp/classes/editor_file_system_directory.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/editor_plugin.hpp>
#include <godot_cpp/classes/h_box_container.hpp>
#include <godot_cpp/classes/label.hpp>
#include <godot_cpp/classes/rich_text_label.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/script.hpp>
#include <godot_cpp/classes/script_editor.hpp>
#include <godot_cpp/classes/v_box_container.hpp>
#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include "core/class_registry.h"
#include "core/engine_types.h"
#include "core/message_queue.h"
#include "editor/editor_log.h"
#include "editor/editor_node.h"
#include "io/services.h"
#include "io_test_support.h"
#include "scene/scene_loop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace godot;

namespace {

std::vector<std::string> &plugin_events() {
	// A function-local static outlives every plugin, so the destructor's entry is still recorded
	// when a plugin is removed.
	static std::vector<std::string> events;
	return events;
}

// An editor plugin as a library would write it.
class HostTestPlugin : public EditorPlugin {
	GDCLASS(HostTestPlugin, EditorPlugin)

protected:
	static void _bind_methods() {}

public:
	Label *panel = nullptr;

	HostTestPlugin() { plugin_events().push_back("constructed"); }
	~HostTestPlugin() { plugin_events().push_back("destroyed"); }

	void _enter_tree() override {
		plugin_events().push_back("enter_tree");
		panel = memnew(Label);
		// The panel is built when the plugin enters the tree, and it becomes the third
		// bottom-panel item, after Output and Debugger.
		add_control_to_bottom_panel(panel, "Test Panel");
	}

	void _exit_tree() override {
		plugin_events().push_back("exit_tree");
		// The panel is detached from the bottom panel before queue_free, so it is freed later, and
		// no longer as an item.
		remove_control_from_bottom_panel(panel);
		panel->queue_free();
	}

	String _get_plugin_name() const override { return "Host Test"; }
};

// Counts signal emissions.
class HostTestCounter : public Object {
	GDCLASS(HostTestCounter, Object)

protected:
	static void _bind_methods() {}

public:
	int count = 0;
	// bump is connected with callable_mp and counts each emission.
	void bump() { count++; }
};

// One editor under a fresh scene tree, over a temporary project.
class EditorTest : public ::testing::Test {
protected:
	io_test::TempProject project;
	internal::EditorNode *editor = nullptr;

	void SetUp() override {
		internal::set_editor_hint(true);
		SceneTree *tree = internal::SceneLoop::initialize(Vector2i(1024, 600));
		editor = memnew(internal::EditorNode);
		tree->get_root()->add_child(editor);
		frame();
	}

	void TearDown() override {
		// The loop is finalized and the message queue cleared before the hint is reset, so nothing
		// queued carries into the next test.
		internal::SceneLoop::finalize();
		internal::MessageQueue::clear();
		internal::set_editor_hint(false);
	}

	void frame() { internal::SceneLoop::iteration(0.0069); }

	String output_text() { return editor->get_log()->get_log_label()->get_parsed_text(); }
};

TEST_F(EditorTest, InterfaceHandsOutTheEditorsParts) {
	EditorInterface *ei = EditorInterface::get_singleton();
	ASSERT_NE(ei, nullptr);
	Control *base = ei->get_base_control();
	ASSERT_NE(base, nullptr);
	// The base control is a Panel with an automatic "@Panel@" name, and it is a direct child of
	// the editor.
	EXPECT_EQ(base->get_class(), "Panel");
	EXPECT_TRUE(String(base->get_name()).begins_with("@Panel@"));
	EXPECT_EQ(base->get_parent(), editor);
	ASSERT_NE(ei->get_editor_main_screen(), nullptr);
	EXPECT_EQ(String(ei->get_editor_main_screen()->get_name()), "MainScreen");
	EXPECT_TRUE(base->is_ancestor_of(ei->get_editor_main_screen()));
	ASSERT_NE(ei->get_resource_filesystem(), nullptr);
	EXPECT_EQ(ei->get_resource_filesystem()->get_class(), "EditorFileSystem");
	ScriptEditor *script_editor = ei->get_script_editor();
	ASSERT_NE(script_editor, nullptr);
	EXPECT_TRUE(ei->get_editor_main_screen()->is_ancestor_of(script_editor));
	EXPECT_EQ(script_editor->get_current_editor(), nullptr);
	EXPECT_EQ(script_editor->get_open_scripts().size(), 0);
	EXPECT_EQ(ei->get_edited_scene_root(), nullptr);
	EXPECT_FALSE(ei->is_playing_scene());
}

TEST_F(EditorTest, OutputPanelIsFoundByNameAndShowsPrintsAndErrors) {
	Control *base = EditorInterface::get_singleton()->get_base_control();
	Node *panel = base->find_child("*EditorLog*", true, false);
	ASSERT_NE(panel, nullptr);
	RichTextLabel *label = Object::cast_to<RichTextLabel>(panel->find_child("*RichTextLabel*", true, false));
	ASSERT_NE(label, nullptr);
	EXPECT_TRUE(label->get_parsed_text().begins_with("Godot Engine v4.2.3.rc.custom_build (c) 2007-present"));

	// The label is cleared so that only the lines printed below are compared.
	label->clear();
	UtilityFunctions::print("hello from a plugin");
	UtilityFunctions::print_rich("[b]bold[/b] text");
	_err_print_error("do_thing", "res://thing.gd", 12, "it broke");
	// The expected text shows this report with its message "a warning" in place of the condition
	// text.
	_err_print_error("do_other", "core/other.cpp", 7, "Condition \"x\" is true.", "a warning", false, true);
	// The expected text shows this report, passed with true after its text, ending in " (User)".
	_err_print_error("push_error", "core/variant/variant_utility.cpp", 1091, "from a script", true);
	// printerr's line appears after the flush, indented by two spaces like the error reports.
	UtilityFunctions::printerr("printed as an error");
	// Error reports show at once; printed lines after the next flush of deferred calls, as in the engine.
	String reports = "  res://thing.gd:12 - it broke\n  core/other.cpp:7 - a warning\n  core/variant/variant_utility.cpp:1091 - from a script (User)\n";
	EXPECT_EQ(label->get_parsed_text(), reports);
	// One frame brings the deferred prints into the label after the error reports.
	frame();
	EXPECT_EQ(label->get_parsed_text(), reports + String("hello from a plugin\nbold text\n  printed as an error\n"));
}

TEST_F(EditorTest, OutputPanelClearButtonIsFirstInItsLastColumn) {
	Node *panel = EditorInterface::get_singleton()->get_base_control()->find_child("*EditorLog*", true, false);
	ASSERT_NE(panel, nullptr);
	// The Clear button is reached by position: the first child of the first row of the panel's
	// last column.
	VBoxContainer *column = Object::cast_to<VBoxContainer>(panel->get_child(panel->get_child_count() - 1));
	ASSERT_NE(column, nullptr);
	HBoxContainer *row = Object::cast_to<HBoxContainer>(column->get_child(0));
	ASSERT_NE(row, nullptr);
	Button *clear = Object::cast_to<Button>(row->get_child(0));
	ASSERT_NE(clear, nullptr);

	UtilityFunctions::print("to be cleared");
	frame();
	EXPECT_TRUE(editor->get_log()->get_log_label()->get_parsed_text().contains("to be cleared"));
	clear->emit_signal("pressed");
	// A frame runs before the check, as it did after the print above.
	frame();
	EXPECT_EQ(editor->get_log()->get_log_label()->get_parsed_text(), "");
}

TEST_F(EditorTest, BottomPanelTakesAndReturnsControls) {
	// A plain EditorPlugin under the editor is enough to reach the bottom-panel calls.
	EditorPlugin *plugin = memnew(EditorPlugin);
	editor->add_child(plugin);
	Label *control = memnew(Label);
	Button *tab = plugin->add_control_to_bottom_panel(control, "My Tab");
	ASSERT_NE(tab, nullptr);
	EXPECT_EQ(tab->get_text(), "My Tab");
	// Output and Debugger always come first, so the new control is at index 2.
	ASSERT_EQ(editor->get_bottom_panel_items().size(), 3u);
	EXPECT_EQ(editor->get_bottom_panel_items()[0].title, "Output");
	EXPECT_EQ(editor->get_bottom_panel_items()[1].title, "Debugger");
	EXPECT_EQ(editor->get_bottom_panel_items()[2].control, control);
	EXPECT_TRUE(control->is_inside_tree());
	// The control is added to the tree but stays hidden until it is made visible.
	EXPECT_FALSE(control->is_visible());
	// The tab buttons' bar stays the last child, below the panels.
	Node *panels = control->get_parent();
	// tab->get_parent()->get_parent() is the bar that holds the tab buttons, and it must stay the
	// last child of the panels.
	EXPECT_EQ(panels->get_child(panels->get_child_count() - 1), tab->get_parent()->get_parent());

	plugin->make_bottom_panel_item_visible(control);
	EXPECT_TRUE(control->is_visible());
	EXPECT_TRUE(tab->is_pressed());
	// Showing one item hides the others, including the Output log.
	EXPECT_FALSE(editor->get_log()->is_visible());

	plugin->remove_control_from_bottom_panel(control);
	EXPECT_EQ(editor->get_bottom_panel_items().size(), 2u);
	// Removing a control detaches it but does not free it, so the test frees it itself.
	EXPECT_EQ(control->get_parent(), nullptr);
	memdelete(control);
	plugin->queue_free();
	// The frame lets the queued plugin be freed before TearDown.
	frame();
}

TEST_F(EditorTest, LibraryPluginIsCreatedThroughTheClassDatabaseAndFreedWithTheEditor) {
	// The class may already be registered in this process, so it is registered only when missing,
	// and it is removed from the registry at the end.
	if (!internal::ClassRegistry::exists("HostTestPlugin")) {
		ClassDB::register_class<HostTestPlugin>();
	}
	plugin_events().clear();
	// The plugin is created from the class name alone, then constructed and entered into the tree
	// under the editor.
	editor->add_extension_editor_plugin("HostTestPlugin");
	ASSERT_EQ(editor->get_editor_plugins().size(), 1u);
	EditorPlugin *plugin = editor->get_editor_plugins()[0];
	EXPECT_EQ(plugin->get_parent(), editor);
	EXPECT_EQ(plugin->get_class(), "HostTestPlugin");
	EXPECT_EQ(plugin_events(), (std::vector<std::string>{ "constructed", "enter_tree" }));
	ASSERT_EQ(editor->get_bottom_panel_items().size(), 3u);
	EXPECT_EQ(editor->get_bottom_panel_items()[2].title, "Test Panel");

	// Adding the same class twice is refused.
	editor->add_extension_editor_plugin("HostTestPlugin");
	EXPECT_EQ(editor->get_editor_plugins().size(), 1u);

	editor->remove_extension_editor_plugin("HostTestPlugin");
	// exit_tree and the destructor have both run by the time removal returns, without waiting for
	// a frame.
	EXPECT_EQ(plugin_events(), (std::vector<std::string>{ "constructed", "enter_tree", "exit_tree", "destroyed" }));
	EXPECT_TRUE(editor->get_editor_plugins().empty());
	EXPECT_EQ(editor->get_bottom_panel_items().size(), 2u);
	frame();
	// One frame runs before the class leaves the registry.
	internal::ClassRegistry::remove("HostTestPlugin");
}

TEST_F(EditorTest, FileSystemScanListsKnownFilesAndAnnouncesTheChange) {
	// The scan must leave out the ".hidden" folder, the "ignored" folder with its .gdignore, and
	// notes.xyz, which has an unknown type. The root lists only "scenes" and player.gd.
	std::filesystem::create_directories(project.project / "scenes" / "sub");
	std::filesystem::create_directories(project.project / ".hidden");
	std::filesystem::create_directories(project.project / "ignored");
	std::ofstream(project.project / "ignored" / ".gdignore") << "";
	std::ofstream(project.project / "ignored" / "a.gd") << "";
	std::ofstream(project.project / "scenes" / "level10.tscn") << "[gd_scene format=3]\n";
	std::ofstream(project.project / "scenes" / "level2.tscn") << "[gd_scene format=3]\n";
	std::ofstream(project.project / "scenes" / "sub" / "mat.tres") << "[gd_resource type=\"StandardMaterial3D\" format=3]\n";
	std::ofstream(project.project / "player.gd") << "extends Node\n";
	std::ofstream(project.project / "notes.xyz") << "unknown type\n";

	EditorFileSystem *efs = EditorInterface::get_singleton()->get_resource_filesystem();
	HostTestCounter changes;
	efs->connect("filesystem_changed", callable_mp(&changes, &HostTestCounter::bump));
	// The scan is started as a deferred call, and two frames run before the results are read.
	efs->call_deferred("scan");
	frame();
	frame();

	EditorFileSystemDirectory *root = efs->get_filesystem();
	ASSERT_EQ(root->get_subdir_count(), 1);
	EXPECT_EQ(root->get_subdir(0)->get_name(), "scenes");
	ASSERT_EQ(root->get_file_count(), 1);
	EXPECT_EQ(root->get_file(0), "player.gd");
	EXPECT_EQ(root->get_file_type(0), StringName("GDScript"));
	EditorFileSystemDirectory *scenes = efs->get_filesystem_path("res://scenes/");
	ASSERT_NE(scenes, nullptr);
	ASSERT_EQ(scenes->get_file_count(), 2);
	// Natural order puts level2 before level10, although a byte-wise comparison would put
	// "level10" first.
	EXPECT_EQ(scenes->get_file(0), "level2.tscn"); // natural order
	EXPECT_EQ(scenes->get_file_path(1), "res://scenes/level10.tscn");
	EXPECT_EQ(efs->get_file_type("res://scenes/sub/mat.tres"), "StandardMaterial3D");
	EXPECT_EQ(efs->get_filesystem_path("res://scenes/sub/")->get_path(), "res://scenes/sub/");
	EXPECT_GE(changes.count, 1);
	// The handler is disconnected before the counter on the stack goes out of scope.
	efs->disconnect("filesystem_changed", callable_mp(&changes, &HostTestCounter::bump));
	EXPECT_FALSE(efs->is_scanning());
}

} // namespace

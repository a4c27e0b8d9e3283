// Scripts inside the stand-in's editor: which scripts run, how their errors are reported, and the
// script editor's tabs, current script and text.

#include <godot_cpp/classes/code_edit.hpp>
#include <godot_cpp/classes/editor_interface.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/gd_script.hpp>
#include <godot_cpp/classes/label.hpp>
#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/script_editor.hpp>
#include <godot_cpp/classes/script_editor_base.hpp>
#include <godot_cpp/classes/window.hpp>

#include "core/message_queue.h"
#include "core/print.h"
#include "editor/editor_node.h"
#include "editor/script_text_editor.h"
#include "io/services.h"
#include "io_test_support.h"
#include "scene/scene_loop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace godot;

namespace {

// One error report as the print handler received it: its text, the function, the file and the
// line.
struct Printed {
	std::string text;
	std::string function;
	std::string file;
	int line = 0;
};

class GDScriptInEditor : public ::testing::Test {
protected:
	io_test::TempProject project;
	internal::EditorNode *editor = nullptr;
	ScriptEditor *script_editor = nullptr;
	std::vector<Printed> errors;
	// The id returned by add_print_handler. It is needed to remove the handler, whose lambda
	// captures this.
	int handler = 0;

	void SetUp() override {
		// Console output is turned off for the whole test, and the last step of TearDown turns it
		// back on.
		internal::set_print_to_console(false);
		internal::set_editor_hint(true);
		SceneTree *tree = internal::SceneLoop::initialize(Vector2i(1024, 600));
		editor = memnew(internal::EditorNode);
		tree->get_root()->add_child(editor);
		// One loop iteration runs before EditorInterface is asked for the script editor.
		internal::SceneLoop::iteration(0.0069);
		script_editor = EditorInterface::get_singleton()->get_script_editor();
		// The handler is added after the editor is built, so errors printed during setup are not
		// collected. It keeps only ERROR messages.
		handler = internal::add_print_handler([this](const internal::PrintMessage &p_message) {
			if (p_message.kind == internal::PrintKind::ERROR) {
				errors.push_back({ p_message.text.utf8().get_data(), p_message.function.utf8().get_data(), p_message.file.utf8().get_data(), p_message.line });
			}
		});
	}

	void TearDown() override {
		// The handler goes first, so errors printed while the loop finalizes are not pushed into a
		// vector that is about to be destroyed.
		internal::remove_print_handler(handler);
		internal::SceneLoop::finalize();
		internal::MessageQueue::clear();
		internal::set_editor_hint(false);
		internal::set_print_to_console(true);
	}

	Ref<Script> write_script(const char *p_file, const std::string &p_source) {
		// The temporary ofstream is destroyed at the end of this statement, which flushes and
		// closes the file before the load reads it.
		std::ofstream(project.project / p_file) << p_source;
		return ResourceLoader::get_singleton()->load(String("res://") + p_file);
	}

	Node *node_with(const Ref<Script> &p_script) {
		// The node is not added to any tree. The caller owns it and must memdelete it.
		Node *node = memnew(Node);
		node->set_script(p_script);
		return node;
	}
};

} // namespace

TEST_F(GDScriptInEditor, OnlyToolScriptsRunInTheEditor) {
	Ref<Script> tool = write_script("tool.gd", "@tool\nextends Node\n\nfunc run():\n\treturn 42\n");
	Ref<Script> plain = write_script("plain.gd", "extends Node\n\nfunc run():\n\treturn 42\n");
	ASSERT_TRUE(tool.is_valid() && plain.is_valid());
	EXPECT_TRUE(tool->is_class("GDScript"));
	Node *runs = node_with(tool);
	Node *placeholder = node_with(plain);
	EXPECT_EQ(int64_t(runs->call("run")), 42);
	EXPECT_TRUE(runs->has_method("run"));
	EXPECT_FALSE(placeholder->has_method("run"));
	// This call is the only source of the single error expected below. The plain script's method
	// is not there in the editor, so the call returns nil.
	EXPECT_EQ(placeholder->call("run").get_type(), Variant::NIL);
	ASSERT_EQ(errors.size(), 1u);
	EXPECT_EQ(errors[0].text, "Invalid call. Nonexistent function 'run' in base 'Node'.");
	memdelete(runs);
	memdelete(placeholder);
}

TEST_F(GDScriptInEditor, ErrorsNameTheScriptFileFunctionAndLine) {
	Ref<Script> broken = write_script("broken.gd", "@tool\nextends Node\n\nfunc run():\n\treturn 1 +\n");
	EXPECT_EQ(broken->reload(), ERR_PARSE_ERROR);
	ASSERT_FALSE(errors.empty());
	EXPECT_EQ(errors.back().text, "Parse Error: Expected expression after \"+\" operator.");
	EXPECT_EQ(errors.back().function, "GDScript::reload");
	EXPECT_EQ(errors.back().file, "res://broken.gd");
	EXPECT_EQ(errors.back().line, 5);

	// The list is cleared so the runtime error can be counted on its own.
	errors.clear();
	Ref<Script> failing = write_script("failing.gd", "@tool\nextends Node\n\nfunc run():\n\tvar a = {}\n\treturn a.missing\n");
	Node *node = node_with(failing);
	EXPECT_EQ(node->call("run").get_type(), Variant::NIL);
	ASSERT_EQ(errors.size(), 1u);
	EXPECT_EQ(errors[0].text, "Invalid get index 'missing' (on base: 'Dictionary').");
	EXPECT_EQ(errors[0].function, "run");
	EXPECT_EQ(errors[0].file, "res://failing.gd");
	// "\treturn a.missing" is the sixth line of the source.
	EXPECT_EQ(errors[0].line, 6);
	memdelete(node);
}

TEST_F(GDScriptInEditor, EditorScriptsReachTheEditorAndTheProject) {
	Ref<GDScript> script;
	// This script is built in memory with instantiate and set_source_code, so no file is written
	// for it.
	script.instantiate();
	script->set_source_code(
			"@tool\nextends Node\n\nfunc run():\n"
			"\tvar f = FileAccess.open(\"res://made.txt\", FileAccess.WRITE)\n"
			"\tf.store_string(\"made by a script\")\n"
			"\tf.close()\n"
			"\tvar back = FileAccess.get_file_as_string(\"res://made.txt\")\n"
			"\tvar settings = ProjectSettings.get_setting(\"application/config/name\")\n"
			"\treturn [back, settings, ClassDB.class_exists(\"Node2D\"), EditorInterface.get_script_editor() != null, "
			"Engine.is_editor_hint(), ResourceLoader.exists(\"res://made.txt\"), DirAccess.dir_exists_absolute(\"res://\"), OS.get_name() != \"\"]\n");
	ASSERT_EQ(script->reload(), OK);
	Node *node = node_with(script);
	Variant value = node->call("run");
	EXPECT_EQ(std::string(value.stringify().utf8().get_data()), "[\"made by a script\", \"golden\", true, true, true, false, true, true]");
	// gtest evaluates the streamed message only when the check fails, so errors[0] is read only
	// when the list is not empty.
	EXPECT_TRUE(errors.empty()) << errors[0].text;
	memdelete(node);
}

TEST_F(GDScriptInEditor, ScriptEditorOpensScriptsInTabsAndKeepsItsTextApart) {
	Ref<Script> first = write_script("first.gd", "extends Node\n# first\n");
	Ref<Script> second = write_script("second.gd", "extends Node\n# second\n");
	EXPECT_EQ(script_editor->get_open_scripts().size(), 0);
	EXPECT_EQ(script_editor->get_current_editor(), nullptr);

	// The arguments are the script, line -1, column 0, and no focus grab. Opening first a second
	// time adds no third tab; it only makes first current again.
	EditorInterface::get_singleton()->edit_script(first, -1, 0, false);
	EditorInterface::get_singleton()->edit_script(second, -1, 0, false);
	EditorInterface::get_singleton()->edit_script(first, -1, 0, false);
	TypedArray<Script> open = script_editor->get_open_scripts();
	ASSERT_EQ(open.size(), 2);
	EXPECT_EQ(Ref<Script>(open[0]), first);
	EXPECT_EQ(Ref<Script>(open[1]), second);
	EXPECT_EQ(script_editor->get_current_script(), first);

	ScriptEditorBase *current = script_editor->get_current_editor();
	ASSERT_NE(current, nullptr);
	EXPECT_TRUE(current->is_class("ScriptTextEditor"));
	CodeEdit *code = Object::cast_to<CodeEdit>(current->get_base_editor());
	ASSERT_NE(code, nullptr);
	EXPECT_EQ(code->get_text(), String("extends Node\n# first\n"));
	// A freshly opened text is at its saved version.
	EXPECT_EQ(code->get_version(), code->get_saved_version());

	// Typing changes the editor's text only: the script and its file keep theirs.
	code->set_text("extends Node\n# edited\n");
	EXPECT_NE(code->get_version(), code->get_saved_version());
	EXPECT_EQ(first->get_source_code(), String("extends Node\n# first\n"));
	EXPECT_EQ(FileAccess::get_file_as_string("res://first.gd"), String("extends Node\n# first\n"));
	// This marks the editor's current text as saved without writing the file.
	code->tag_saved_version();
	EXPECT_EQ(code->get_version(), code->get_saved_version());

	// The second tab still holds its own script's text.
	ScriptEditorBase *other = Object::cast_to<ScriptEditorBase>(script_editor->get_open_script_editors()[1].operator Object *());
	EXPECT_EQ(Object::cast_to<CodeEdit>(other->get_base_editor())->get_text(), String("extends Node\n# second\n"));

	// A newly opened script takes its place by file name, letter case aside; opened without the focus, it does not
	// take the current tab from another script, and going to its tab then makes it current.
	Ref<Script> early = write_script("Alpha.gd", "extends Node\n");
	EditorInterface::get_singleton()->edit_script(early, -1, 0, false);
	open = script_editor->get_open_scripts();
	// Tabs are kept in file-name order, so "Alpha.gd" goes in at index 0, ahead of "first.gd" and
	// "second.gd".
	ASSERT_EQ(open.size(), 3);
	EXPECT_EQ(Ref<Script>(open[0]), early);
	EXPECT_EQ(Ref<Script>(open[1]), first);
	EXPECT_EQ(script_editor->get_current_script(), first);
	// Opening a script that is already open switches to its tab, and it becomes current.
	EditorInterface::get_singleton()->edit_script(early, -1, 0, false);
	EXPECT_EQ(script_editor->get_current_script(), early);
	EXPECT_EQ(script_editor->get_open_script_editors()[0].operator Object *(), script_editor->get_current_editor());
}

TEST_F(GDScriptInEditor, ScriptEditorShowsTheParseErrorOfAnOpenedScript) {
	Ref<Script> broken = write_script("broken.gd", "extends Node\n\nfunc run()\n\treturn 1\n");
	EditorInterface::get_singleton()->edit_script(broken, -1, 0, false);
	auto *text_editor = Object::cast_to<internal::ScriptTextEditor>(script_editor->get_current_editor());
	ASSERT_NE(text_editor, nullptr);
	EXPECT_EQ(text_editor->get_error_label()->get_text(), String("Error at (3, 1): Expected \":\" after function declaration."));
}

TEST_F(GDScriptInEditor, AwaitingCallsResumeOrAreAbandonedWithoutRunningTheRest) {
	// wait_on appends 1, waits for source's timeout, appends 2 and returns 3. get_reached shows
	// how far each call ran.
	Ref<Script> script = write_script("waiter.gd", "@tool\nextends Node\n\nvar reached = []\n\nfunc wait_on(source):\n"
												   "\treached.append(1)\n\tawait source.timeout\n\treached.append(2)\n\treturn 3\n\n"
												   "func get_reached():\n\treturn reached\n");
	Node *node = node_with(script);
	// The array is read as text, so checks compare strings like "[1, 2]".
	auto reached = [&]() { return std::string(node->call("get_reached").stringify().utf8().get_data()); };
	auto wait_on = [&](Node *p_source) {
		Variant state = node->call("wait_on", p_source);
		Object *object = state;
		EXPECT_TRUE(object != nullptr && object->is_class("GDScriptFunctionState"));
		// The instance id is returned instead of a pointer, so later checks can ask ObjectDB
		// whether the state object was freed. The id is 0 when the call returned no object.
		return object == nullptr ? uint64_t(0) : object->get_instance_id();
	};

	// The signal resumes the call; its end is announced with the value returned.
	Node *first = memnew(Node);
	// This script declares the timeout signal that wait_on waits for.
	first->set_script(write_script("first_timer.gd", "@tool\nextends Node\nsignal timeout\n"));
	Variant state = node->call("wait_on", first);
	Object *waiting = state;
	ASSERT_NE(waiting, nullptr);
	EXPECT_TRUE(bool(waiting->call("is_valid")));
	Node *collector = node_with(write_script("collector.gd", "@tool\nextends Node\n\nvar got = []\n\nfunc take(value):\n\tgot.append(value)\n\n"
															 "func get_got():\n\treturn got\n"));
	// completed hands the returned value 3 to collector.take.
	waiting->connect("completed", Callable(collector, "take"));
	first->emit_signal("timeout");
	EXPECT_EQ(reached(), "[1, 2]");
	EXPECT_EQ(collector->call("get_got").stringify(), String("[3]"));
	memdelete(collector);
	// Once the call has run to its end, the state reports that it is no longer valid.
	EXPECT_FALSE(bool(waiting->call("is_valid")));
	// This drops the test's own reference to the state before the next sections.
	state = Variant();

	// Nothing can resume a call whose signal's object is gone: the call goes, the rest never runs.
	Node *second = memnew(Node);
	// second gets the same script, so it has the same timeout signal.
	second->set_script(first->get_script());
	const uint64_t dropped = wait_on(second);
	memdelete(second);
	EXPECT_EQ(ObjectDB::get_instance(dropped), nullptr);
	// Only a third 1 appears: the part after the await never ran for the dropped call.
	EXPECT_EQ(reached(), "[1, 2, 1]");

	// A call whose own object goes is abandoned, though its signal still comes.
	const uint64_t abandoned = wait_on(first);
	memdelete(node);
	EXPECT_EQ(ObjectDB::get_instance(abandoned), nullptr);
	// The signal comes after the waiting call was abandoned. The empty error list checked below
	// shows it printed nothing.
	first->emit_signal("timeout");
	memdelete(first);
	EXPECT_TRUE(errors.empty()) << errors[0].text;
}

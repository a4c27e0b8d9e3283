"""End to end: the script tools over HTTP, with the files, the script editor and the scene read back."""

import json
import re
import unittest

from quorl_e2e import QuorlTestCase, call_tool


PLAYER = "extends Node2D\n\nvar speed = 10\n\n\nfunc _ready():\n\tpass\n"
ENEMY_SCENE = '[gd_scene format=3]\n\n[node name="Enemy" type="Node2D"]\n'
# Writes res://after_await.txt: the part of an editor script that must run after its await, or not at all.
WRITE_AFTER_AWAIT = ('\tvar file = FileAccess.open("res://after_await.txt", FileAccess.WRITE)\n'
                     '\tfile.store_string("ran")\n\tfile.close()\n')
RUNNER_COUNT = "func run():\n\treturn get_parent().get_child_count()"
STARTER = "extends Node\n\n\n# Called when the node enters the scene tree for the first time.\nfunc _ready():\n\tpass\n"

# Reads the script editor's current text, the current script's path and its source.
EDITOR_STATE = """func run():
	var script_editor = EditorInterface.get_script_editor()
	var code = script_editor.get_current_editor().get_base_editor()
	var script = script_editor.get_current_script()
	return [script.resource_path, code.get_text(), script.source_code, code.get_version() == code.get_saved_version()]
"""


class ToolsScriptsTest(QuorlTestCase):
    def setUp(self):
        super().setUp()
        self.project.write("player.gd", PLAYER)
        self.project.write("enemy.tscn", ENEMY_SCENE)
        self.project.write("notes.txt", "not a script\n")
        self.project.write("empty.gd", "")
        # The editor starts without an edited scene; the tests that need one open it.
        self.project.remove_main_scene()
        self.start_server()

    def run_code(self, code):
        answer = self.ok("execute_editor_script", code=code)
        self.assertTrue(answer.startswith("Result: "), answer)
        return answer[len("Result: "):]

    def editor_state(self):
        return self.run_code(EDITOR_STATE)

    def set_editor_text(self, text):
        """Types text into the current script's code editor without saving it."""
        self.run_code("func run():\n\tEditorInterface.get_script_editor().get_current_editor().get_base_editor().set_text(%s)"
                      % json.dumps(text))

    # ------------------------------------------------------------------ open scripts and view

    def test_open_scripts_follow_the_script_editor(self):
        self.assertEqual(self.ok("get_open_scripts"), "No script is open in the script editor.")
        self.project.write("other.gd", "extends Node\n")
        self.assertEqual(self.ok("view_script", script_path="res://player.gd"), PLAYER)
        self.assertEqual(self.ok("view_script", script_path="res://other.gd"), "extends Node\n")
        # The script editor keeps its tabs sorted by file name.
        self.assertEqual(self.ok("get_open_scripts"),
                         "=== Script ===\nPath: res://other.gd\n```gdscript\nextends Node\n\n```\n\n"
                         "=== Script ===\nPath: res://player.gd\n```gdscript\n" + PLAYER + "\n```\n\n")
        # Viewing an open script again goes to its tab and keeps the order.
        self.ok("view_script", script_path="res://player.gd")
        self.assertEqual(self.ok("get_open_scripts").count("=== Script ==="), 2)
        self.assertTrue(self.editor_state().startswith('["res://player.gd", '))
        # The text shown is the script editor's, edits not yet saved included.
        self.set_editor_text("draft")
        self.assertEqual(self.ok("get_open_scripts"),
                         "=== Script ===\nPath: res://other.gd\n```gdscript\nextends Node\n\n```\n\n"
                         "=== Script ===\nPath: res://player.gd\n```gdscript\ndraft\n```\n\n")
        self.assertEqual(self.project.read("player.gd"), PLAYER)

    def test_view_script_checks_in_order_and_reads_the_disk(self):
        self.assertIn("'player.gd' is not a project path", self.error("view_script", script_path="player.gd"))
        self.assertIn("leads outside the project folder", self.error("view_script", script_path="res://../outside.gd"))
        self.assertEqual(self.error("view_script", script_path="res://missing.gd"), "Error: File not found: res://missing.gd")
        self.assertEqual(self.error("view_script", script_path="res://enemy.tscn"),
                         "Error: This file does not load as a script (a .gd file, for example): res://enemy.tscn")
        # Unsaved text in the editor is not what the tool returns: the file is.
        self.ok("view_script", script_path="res://player.gd")
        self.set_editor_text("draft")
        self.assertEqual(self.ok("view_script", script_path="res://player.gd"), PLAYER)
        self.assertEqual(self.editor_state(), '["res://player.gd", "draft", "%s", false]' % PLAYER.replace("\n", "\\n").replace("\t", "\\t"))

    # ------------------------------------------------------------------ create

    def test_create_script_writes_the_text_unchanged(self):
        self.assertEqual(self.ok("create_script", script_path="res://scripts/deep/new.gd", content="extends Node"),
                         "Script file created.")
        self.assertEqual(self.project.read("scripts/deep/new.gd"), "extends Node")
        self.assertEqual(self.ok("create_script", script_path="res://blank.gd", content=""), "Script file created.")
        self.assertEqual(self.project.read("blank.gd"), "")
        self.assertEqual(self.error("create_script", script_path="res://player.gd", content="x"),
                         "Error: A file already exists at this path; choose another path or delete the file first: res://player.gd")
        self.assertEqual(self.project.read("player.gd"), PLAYER)
        self.assertIn("is not a project path", self.error("create_script", script_path="scripts/x.gd", content=""))

    def test_create_script_removes_the_folders_it_made_when_the_file_cannot_be_opened(self):
        too_long = "x" * 300 + ".gd"
        answer = self.error("create_script", script_path="res://made/deeper/" + too_long, content="extends Node\n")
        self.assertEqual(answer, "Error: Could not open the file for writing: res://made/deeper/" + too_long)
        self.assertFalse(self.project.file("made").exists())

    def test_paths_through_a_file_fail_and_change_nothing(self):
        self.ok("open_scene", scene_path="res://main.tscn")
        kept = {name: self.project.file(name).read_bytes() for name in ("project.godot", "main.tscn", "notes.txt")}
        for folder, rest in (("res://project.godot", "/x.gd"), ("res://main.tscn", "/deeper/x.gd"), ("res://notes.txt", "/x.gd")):
            path = folder + rest
            self.assertEqual(self.error("create_script", script_path=path, content="extends Node\n"),
                             "Error: Nothing was written: %s is a file, not a folder, so it cannot hold %s. Choose a path "
                             "whose folders are folders." % (folder, path))
            self.error("create_scene", scene_path=folder + "/x.tscn", root_node_type="Node", root_node_name="X")
            self.error("attach_script", node_path="Main", script_path=folder + "/x.gd")
        self.assertEqual({name: self.project.file(name).read_bytes() for name in kept}, kept)
        self.assertEqual(self.run_code("func run():\n\treturn EditorInterface.get_edited_scene_root().get_script()"), "<null>")

    # ------------------------------------------------------------------ attach

    def test_attach_checks_come_before_any_write(self):
        self.assertIn("'script_path' is empty", self.error("attach_script", node_path="Main", script_path=""))
        self.assertIn("No scene is open", self.error("attach_script", node_path="Main", script_path="res://a.gd"))
        self.assertFalse(self.project.file("a.gd").exists())
        self.ok("open_scene", scene_path="res://main.tscn")
        self.assertIn("Node not found in the edited scene", self.error("attach_script", node_path="Nowhere", script_path="res://a.gd"))
        self.assertFalse(self.project.file("a.gd").exists())

    def test_attach_writes_a_starter_file_or_uses_the_existing_script(self):
        self.ok("open_scene", scene_path="res://main.tscn")
        self.assertEqual(self.ok("attach_script", node_path="Label", script_path="res://ui/label.gd"),
                         "Script file created with a starter text and attached to the node; the scene was saved.")
        self.assertEqual(self.project.read("ui/label.gd"), STARTER)
        self.assertEqual(self.ok("attach_script", node_path="Main", script_path="res://player.gd"),
                         "Script attached to the node; the scene was saved.")
        scene = self.project.read("main.tscn")
        self.assertRegex(scene, r'\[ext_resource type="Script" path="res://ui/label.gd" id="(\w+)"\]')
        self.assertRegex(scene, r'\[ext_resource type="Script" path="res://player.gd" id="(\w+)"\]')
        self.assertEqual(len(re.findall(r"^script = ExtResource\(", scene, re.M)), 2)
        self.assertEqual(self.run_code("func run():\n\treturn EditorInterface.get_edited_scene_root().get_script().resource_path"),
                         "res://player.gd")

    def test_attach_refuses_what_is_not_a_script(self):
        self.ok("open_scene", scene_path="res://main.tscn")
        before = self.project.read("main.tscn")
        self.assertEqual(self.error("attach_script", node_path="Main", script_path="res://enemy.tscn"),
                         "Error: This file is not a script, so it cannot be attached to a node (a script is a .gd file, for example): "
                         "res://enemy.tscn")
        self.assertIn("a new script file can only be a GDScript file",
                      self.error("attach_script", node_path="Main", script_path="res://new_scene.tscn"))
        self.assertFalse(self.project.file("new_scene.tscn").exists())
        self.assertEqual(self.project.read("main.tscn"), before)
        self.assertEqual(self.run_code("func run():\n\treturn EditorInterface.get_edited_scene_root().get_script()"), "<null>")

    # ------------------------------------------------------------------ edit

    def test_edit_fills_an_empty_file_through_the_script_editor(self):
        self.assertEqual(self.ok("edit_file", file_path="res://empty.gd", old_text="anything", new_text="extends Node\n"),
                         "The empty file was filled with the new text.")
        self.assertEqual(self.project.read("empty.gd"), "extends Node\n")
        self.assertEqual(self.editor_state(), '["res://empty.gd", "extends Node\\n", "extends Node\\n", true]')

    def test_edit_replaces_one_occurrence_through_the_script_editor(self):
        self.assertEqual(self.ok("edit_file", file_path="res://player.gd", old_text="var speed = 10", new_text="var speed = 25"),
                         "The text was replaced; the script editor, the loaded script and the file hold the new text.")
        expected = PLAYER.replace("10", "25")
        self.assertEqual(self.project.read("player.gd"), expected)
        escaped = expected.replace("\n", "\\n").replace("\t", "\\t")
        self.assertEqual(self.editor_state(), '["res://player.gd", "%s", "%s", true]' % (escaped, escaped))

    def test_edit_through_another_spelling_of_the_path(self):
        # The path is read as the editor reads it, so the script editor's current script is the file sent.
        self.assertEqual(self.ok("edit_file", file_path="res://.//player.gd", old_text="var speed = 10",
                                 new_text="var speed = 1"),
                         "The text was replaced; the script editor, the loaded script and the file hold the new text.")
        self.assertEqual(self.project.read("player.gd"), PLAYER.replace("var speed = 10", "var speed = 1"))

    def test_edit_makes_the_script_current_when_another_one_is(self):
        self.project.write("other.gd", "extends Node\n")
        self.ok("view_script", script_path="res://other.gd")
        for path, old, new in (("res://player.gd", "var speed = 10", "var speed = 1"), ("res://empty.gd", "", "extends Node\n"),
                               ("res://player.gd", "var speed = 1", "var speed = 2")):
            self.ok("view_script", script_path="res://other.gd")
            self.ok("edit_file", file_path=path, old_text=old, new_text=new)
            self.assertTrue(self.editor_state().startswith('["%s", ' % path))
        self.assertEqual(self.project.read("player.gd"), PLAYER.replace("10", "2"))

    def test_edit_refuses_while_the_script_editor_holds_unsaved_edits(self):
        for path in ("res://player.gd", "res://empty.gd"):
            self.ok("view_script", script_path=path)
            self.set_editor_text("draft")
            kept = self.project.read(path)
            self.assertEqual(self.error("edit_file", file_path=path, old_text="var speed = 10", new_text="var speed = 1"),
                             "Error: The file was not changed: the script editor holds edits to %s that are not saved, and this "
                             "change would discard them. Save or discard them in the editor, then try again." % path)
            self.assertEqual(self.project.read(path), kept)
            self.assertTrue(self.editor_state().endswith('"draft", "%s", false]' % kept.replace("\n", "\\n").replace("\t", "\\t")))

    def test_edit_refuses_files_that_are_not_utf8_text(self):
        glyphs = b"\x00\x01\x00\x00\x00\x0bglyf" + bytes(range(256))
        files = {
            "fx/font.ttf": (glyphs, "glyf"),
            "fx/icon.ico": (b"\x00\x00\x01\x00glyf\x10\x10", "glyf"),
            # Not "nul.gd": NUL is a device name on Windows, whatever its extension.
            "nul_byte.gd": (b"extends Node\n\x00\nvar kept = 1\n", "extends Node"),
            "latin1.gd": ("extends Node\n# caf\u00e9\nvar x = 1\n".encode("latin-1"), "var x = 1"),
            "utf16.gd": ("extends Node\nvar x = 1\n".encode("utf-16"), "var x = 1"),
        }
        for name, (data, old_text) in files.items():
            self.project.file(name).parent.mkdir(parents=True, exist_ok=True)
            self.project.file(name).write_bytes(data)
        for name, (data, old_text) in files.items():
            self.assertEqual(self.error("edit_file", file_path="res://" + name, old_text=old_text, new_text="x"),
                             "Error: The file was not changed: it is not UTF-8 text (it holds a NUL byte or bytes that are not "
                             "valid UTF-8), and only script text can be changed: res://" + name)
            self.assertEqual(self.project.file(name).read_bytes(), data)
        # The editor does not load such scripts either.
        for name in ("latin1.gd", "utf16.gd"):
            self.assertEqual(self.error("view_script", script_path="res://" + name),
                             "Error: This file does not load as a script (a .gd file, for example): res://" + name)

    def test_edit_refuses_zero_or_several_occurrences_and_non_scripts(self):
        self.assertIn("does not occur in the file", self.error("edit_file", file_path="res://player.gd", old_text="Speed",
                                                               new_text="x"))
        self.assertIn("occurs more than once", self.error("edit_file", file_path="res://player.gd", old_text="\n\n",
                                                          new_text="\n"))
        self.assertEqual(self.project.read("player.gd"), PLAYER)
        self.assertEqual(self.error("edit_file", file_path="res://notes.txt", old_text="not", new_text="now"),
                         "Error: This file does not load as a script, so it cannot be changed through the script editor: "
                         "res://notes.txt")
        self.assertEqual(self.project.read("notes.txt"), "not a script\n")
        self.assertEqual(self.error("edit_file", file_path="res://gone.gd", old_text="a", new_text="b"),
                         "Error: File not found: res://gone.gd")
        self.assertEqual(self.ok("get_open_scripts"), "No script is open in the script editor.")

    def test_scene_saves_name_the_scripts_with_unsaved_edits_they_write(self):
        self.ok("open_scene", scene_path="res://main.tscn")
        self.ok("view_script", script_path="res://player.gd")
        self.set_editor_text("extends Node2D\n# draft\n")
        self.assertEqual(self.ok("update_property", node_path="Label", property_path="text", value='"one"'),
                         "Property set and the scene saved. The editor's save also wrote the edits that were not yet "
                         "saved in the script editor to these scripts: res://player.gd.")
        self.assertEqual(self.project.read("player.gd"), "extends Node2D\n# draft\n")
        self.assertEqual(self.ok("update_property", node_path="Label", property_path="text", value='"two"'),
                         "Property set and the scene saved.")

    # ------------------------------------------------------------------ editor scripts

    def test_editor_scripts_return_values_as_text(self):
        for code, expected in (
                ("func run():\n\treturn 6 * 7", "42"),
                ("func run():\n\treturn \"text\"", "text"),
                ("func run():\n\treturn [1, \"a\", Vector2(1, 2)]", '[1, "a", (1, 2)]'),
                ("func run():\n\treturn {\"k\": [true, null]}", '{ "k": [true, <null>] }'),
                ("func run():\n\tpass", "<null>"),
                ("func run() -> int:\n\treturn helper(2)\n\nfunc helper(x):\n\treturn x + LIMIT\n\nconst LIMIT = 3", "5"),
                ("func run():\n\treturn [name, get_parent().get_class(), get_tree() != null]",
                 '[&"QUORLEditorScriptRunner", "QUORLMCPEditorPlugin", true]')):
            self.assertEqual(self.run_code(code), expected, code)
        # Each call's runner is gone by the next call: the plugin holds one runner at a time.
        counts = [self.run_code("func run():\n\treturn get_parent().get_child_count()") for _ in range(2)]
        self.assertEqual(counts[0], counts[1])

    def test_editor_scripts_that_await_are_answered_when_run_returns(self):
        runners = self.run_code(RUNNER_COUNT)
        code = "func run():\n\tawait get_tree().process_frame\n" + WRITE_AFTER_AWAIT + "\treturn 3"
        self.assertEqual(self.run_code(code), "3")
        self.assertEqual(self.project.read("after_await.txt"), "ran")
        for code, expected in (
                # A coroutine of its own awaited, itself awaiting twice; a value and a plain function awaited.
                ("func run():\n\tvar r = await helper()\n\treturn r + 1\n\nfunc helper():\n"
                 "\tawait get_tree().process_frame\n\tawait get_tree().process_frame\n\treturn 10", "11"),
                ("func run():\n\treturn [await 5, await plain()]\n\nfunc plain():\n\treturn 4", "[5, 4]"),
                ("func run():\n\tvar wait = func():\n\t\tawait get_tree().process_frame\n\t\treturn 7\n"
                 "\treturn await wait.call()", "7"),
                # A signal's values: none gives null, one gives it, more give an array of them.
                ("func run():\n\tget_tree().process_frame.connect(emit_both, CONNECT_ONE_SHOT)\n"
                 "\tvar values = [await one, await two, await get_tree().process_frame]\n\treturn values\n\n"
                 "signal one(value)\nsignal two(a, b)\n\nfunc emit_both():\n\tone.emit(1)\n"
                 "\tget_tree().process_frame.connect(func(): two.emit(2, \"b\"), CONNECT_ONE_SHOT)",
                 '[1, [2, "b"], <null>]'),
                # An error after the await stops run() with null, as one before it does.
                ("func run():\n\tawait get_tree().process_frame\n\tvar d = {}\n\treturn d.missing", "<null>"),
                # A coroutine called without await runs to its first await, and run() goes on at once.
                ("func run():\n\thelper()\n\treturn 1\n\nfunc helper():\n\tawait get_tree().process_frame\n\treturn 10", "1")):
            self.assertEqual(self.run_code(code), expected, code)
        self.assertIn("Invalid get index 'missing' (on base: 'Dictionary').", self.ok("get_godot_errors", line_count=20))
        # A coroutine's value taken without await does not compile.
        answer = self.error("execute_editor_script", code="func run():\n\tvar x = helper()\n\treturn x\n\n"
                            "func helper():\n\tawait get_tree().process_frame\n\treturn 10")
        self.assertTrue(answer.endswith(": Parse error(43)"), answer)
        self.assertEqual(self.run_code(RUNNER_COUNT), runners)

    def test_editor_script_that_waits_too_long_is_stopped(self):
        runners = self.run_code(RUNNER_COUNT)
        code = "func run():\n\tawait get_tree().create_timer(3600).timeout\n" + WRITE_AFTER_AWAIT + "\treturn 3"
        reply = call_tool("execute_editor_script", {"code": code}, timeout=90)
        self.assertTrue(reply["isError"], reply)
        self.assertEqual(reply["content"], "Error: run() did not return within 30 seconds: it still waited at an await. "
                                           "It was stopped there; the rest of it did not run (changes it made before are kept).")
        self.assertFalse(self.project.file("after_await.txt").exists())
        self.assertEqual(self.run_code(RUNNER_COUNT), runners)

    def test_editor_script_that_frees_its_node_before_an_await_is_reported(self):
        code = "func run():\n\tqueue_free()\n\tawait get_tree().process_frame\n" + WRITE_AFTER_AWAIT + "\treturn 3"
        self.assertEqual(self.error("execute_editor_script", code=code),
                         "Error: The temporary node that run() ran on was freed while run() waited at an await, so the "
                         "rest of run() did not run (changes it made before are kept).")
        self.assertFalse(self.project.file("after_await.txt").exists())

    def test_editor_scripts_reach_the_editor_and_the_system(self):
        for code, expected in (
                ("func run():\n\tEditorInterface.popup_dialog_centered(AcceptDialog.new())\n\treturn true", "true"),
                ("func run():\n\tvar start = Time.get_ticks_msec()\n\tOS.delay_msec(10)\n"
                 "\treturn Time.get_ticks_msec() - start >= 10", "true"),
                # Labels (outside the editor's own controls) are as wide as the default font's glyphs, without
                # kerning pairs, rounded up.
                ("func run():\n\tvar widths = []\n\tfor text in [\"c\", \"AV\", \"Hello World\", \"ffi\"]:\n"
                 "\t\tvar label = Label.new()\n\t\tlabel.text = text\n"
                 "\t\twidths.append(label.get_minimum_size().x)\n\t\tlabel.free()\n\treturn widths", "[8, 21, 91, 17]")):
            self.assertEqual(self.run_code(code), expected, code)

    def test_editor_scripts_change_the_edited_scene(self):
        self.ok("open_scene", scene_path="res://main.tscn")
        code = ("func run():\n\tvar root = EditorInterface.get_edited_scene_root()\n\tvar sprite = Sprite2D.new()\n"
                "\tsprite.name = \"Added\"\n\troot.add_child(sprite)\n\tsprite.owner = root\n\treturn root.get_child_count()")
        self.assertEqual(self.run_code(code), "2")
        self.assertIn("Added", self.ok("get_scene_tree"))

    def test_editor_script_refusals_and_runtime_errors(self):
        self.assertIn('must begin with "func run()"', self.error("execute_editor_script", code="\nfunc run():\n\treturn 1"))
        self.assertIn('must begin with "func run()"', self.error("execute_editor_script", code="return 1"))
        answer = self.error("execute_editor_script", code="func run():\n\treturn 1 +")
        self.assertTrue(answer.startswith("Error: The code does not compile"), answer)
        self.assertTrue(answer.endswith(": Parse error(43)"), answer)
        self.assertEqual(self.run_code("func run():\n\tvar d = {}\n\treturn d.missing"), "<null>")
        self.assertIn("Invalid get index 'missing' (on base: 'Dictionary').", self.ok("get_godot_errors", line_count=20))

    def test_editor_script_cannot_free_the_node_it_runs_on(self):
        # The editor refuses to free an object while its own call runs: the code stops there with an
        # error, and the tool frees the node itself afterwards.
        count = "func run():\n\treturn get_parent().get_child_count()"
        before = self.run_code(count)
        self.assertEqual(self.run_code("func run():\n\tfree()\n\treturn 1"), "<null>")
        errors = self.ok("get_godot_errors", line_count=20)
        self.assertIn("Object is locked and can't be freed.", errors)
        self.assertIn("- Attempted to free a locked object (calling or emitting).", errors)
        self.assertEqual(self.run_code(count), before)


if __name__ == "__main__":
    unittest.main()

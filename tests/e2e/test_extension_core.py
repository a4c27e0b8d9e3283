"""The extension loaded by the engine host: entry point, registration, editor plugin, unload."""

import os
import signal
import subprocess
import time
import unittest

from quorl_e2e import (ENTRY_SYMBOL, GDEXTENSION_FILE, HOST, HOST_COMMAND, QUIT_CODE, REAL_GODOT, WINDOWS,
                       QuorlTestCase, post_json, standin_only)

GDEXTENSION_RES = "res://" + GDEXTENSION_FILE
# Under Wine SIGINT is a console Ctrl+C event: the editor ends at once, with code 0 where Windows gives
# STATUS_CONTROL_C_EXIT.
WINE_CTRL_C = "a limit of Wine, not of Windows: SIGINT ends the editor as a console Ctrl+C with code 0"

# Every scene-level class in the order of registration, with its parent.
SCENE_CLASS_ORDER = [
    ("QUORLLogger", "RefCounted"),
    ("QUORLToolCallResult", "RefCounted"),
    ("QUORLToolParameter", "RefCounted"),
    ("QUORLBaseTool", "RefCounted"),
    ("QUORLToolManager", "RefCounted"),
    ("QUORLToolGetSceneTree", "QUORLBaseTool"),
    ("QUORLToolGetGodotErrors", "QUORLBaseTool"),
    ("QUORLToolGetFilesystemTree", "QUORLBaseTool"),
    ("QUORLToolGetProjectInfo", "QUORLBaseTool"),
    ("QUORLToolGetSceneFileContent", "QUORLBaseTool"),
    ("QUORLToolSearchFiles", "QUORLToolGetFilesystemTree"),
    ("QUORLToolGetOpenScripts", "QUORLBaseTool"),
    ("QUORLToolViewScript", "QUORLBaseTool"),
    ("QUORLToolGetEditorScreenshot", "QUORLBaseTool"),
    ("QUORLToolGetRunningSceneScreenshot", "QUORLBaseTool"),
    ("QUORLToolUIDToProjectPath", "QUORLBaseTool"),
    ("QUORLToolProjectPathToUID", "QUORLBaseTool"),
    ("QUORLToolAddNode", "QUORLBaseTool"),
    ("QUORLToolAddResource", "QUORLBaseTool"),
    ("QUORLToolAddScene", "QUORLBaseTool"),
    ("QUORLToolCreateScript", "QUORLBaseTool"),
    ("QUORLToolAttachScript", "QUORLBaseTool"),
    ("QUORLToolCreateScene", "QUORLBaseTool"),
    ("QUORLToolEditFile", "QUORLBaseTool"),
    ("QUORLToolOpenScene", "QUORLBaseTool"),
    ("QUORLToolUpdateProperty", "QUORLBaseTool"),
    ("QUORLToolDeleteNode", "QUORLBaseTool"),
    ("QUORLToolDeleteScene", "QUORLBaseTool"),
    ("QUORLToolPlayScene", "QUORLBaseTool"),
    ("QUORLToolExecuteEditorScript", "QUORLBaseTool"),
    ("QUORLToolClearOutputLogs", "QUORLBaseTool"),
    ("QUORLToolStopRunningScene", "QUORLBaseTool"),
    ("QUORLToolSetAnchorPreset", "QUORLBaseTool"),
    ("QUORLToolSetAnchorValues", "QUORLBaseTool"),
    ("QUORLToolDuplicateNode", "QUORLBaseTool"),
    ("QUORLToolMoveNode", "QUORLBaseTool"),
    ("QUORLEvent", "Node"),
    ("QUORLReceivedHTTPRequest", "RefCounted"),
    ("QUORLHTTPServer", "Node"),
    ("QUORLMCPServer", "QUORLHTTPServer"),
    ("QUORLRuntimeServer", "Node"),
    ("QUORLMCPDock", "Control"),
]
EXPOSED = {"QUORLRuntimeServer"}
PLUGIN_CLASS = "QUORLMCPEditorPlugin"
# What the plugin puts under itself, in order.
PLUGIN_CHILD_CLASSES = ["QUORLEvent", "QUORLMCPServer"]

REFUSED_41 = "Cannot load a GDExtension built for Godot 4.2.0 using an older version of Godot (4.1.3)."
REFUSED_40 = "Cannot load a GDExtension built for Godot 4.1+ in Godot 4.0."
ENTRY_FAILED = "GDExtension initialization function '%s' returned an error." % ENTRY_SYMBOL


def library_entry(dump):
    libraries = [lib for lib in dump["libraries"] if lib["config"] == GDEXTENSION_RES]
    if len(libraries) != 1:
        raise AssertionError("expected the extension loaded once: %r" % dump["libraries"])
    return libraries[0]


class ExtensionCoreTest(QuorlTestCase):

    def assert_scene_classes(self, classes):
        """The scene-level classes: exactly the table's, in its order, with its parents and exposed flags, level 2."""
        scene = [(c["name"], c["parent"], c["exposed"]) for c in classes if c["level"] == 2]
        self.assertEqual(scene, [(name, parent, name in EXPOSED) for name, parent in SCENE_CLASS_ORDER])

    # ---------------------------------------------------------------- editor

    def test_editor_loads_registers_and_adds_one_plugin(self):
        host = self.run_host("--quit-after", "30", editor=True)
        self.assertEqual(host.returncode, QUIT_CODE, host.describe())
        # The editor's file-system scan records the project's extensions; the plugin's server logs its start.
        self.assertEqual(self.project.read(".godot/extension_list.cfg"), GDEXTENSION_RES + "\n")
        self.assertIn("MCP server listening on 127.0.0.1:3571", self.project.read_log())
        dump = host.dump()
        self.assertTrue(dump["editor_hint"])
        self.assertEqual(dump["frames"], 30)

        library = library_entry(dump)
        self.assertEqual(library["initialized_level"], 3)
        classes = library["classes"]
        self.assert_scene_classes(classes)
        editor_classes = [c for c in classes if c["level"] == 3]
        self.assertEqual(editor_classes, [{"name": PLUGIN_CLASS, "parent": "EditorPlugin", "exposed": False, "level": 3}])
        self.assertEqual(classes[-1]["name"], PLUGIN_CLASS)

        self.assertEqual(len(dump["editor_plugins"]), 1, dump["editor_plugins"])
        plugin = dump["editor_plugins"][0]
        self.assertEqual(plugin["class"], PLUGIN_CLASS)
        self.assertEqual(plugin["plugin_name"], "QUORL MCP Server")
        self.assertEqual([child["class"] for child in plugin["children"]], PLUGIN_CHILD_CLASSES)

        tabs = [(tab["title"], tab["control_class"]) for tab in dump["bottom_panel"]]
        self.assertEqual(tabs[0], ("Output", "EditorLog"))
        self.assertIn("QUORLMCPDock", [cls for _, cls in tabs])

    def test_plugin_start_archives_the_log_of_an_earlier_day(self):
        log = self.project.log_path
        log.parent.mkdir(parents=True, exist_ok=True)
        log.write_text("2020-01-02T03:04:05.006 INFO [old] line of an earlier day\n", encoding="utf-8")
        yesterday = time.time() - 86400 * 2
        os.utime(log, (yesterday, yesterday))
        day = time.strftime("%Y-%m-%d", time.gmtime(yesterday))

        host = self.run_host("--quit-after", "5", editor=True)
        self.assertEqual(host.returncode, QUIT_CODE, host.describe())
        archive = log.with_name("%s-%s%s" % (log.stem, day, log.suffix))
        self.assertTrue(archive.exists(), "no archive %s; folder holds %s" % (archive, sorted(os.listdir(log.parent))))
        self.assertEqual(archive.read_text(encoding="utf-8"), "2020-01-02T03:04:05.006 INFO [old] line of an earlier day\n")
        self.assertNotIn("earlier day", log.read_text(encoding="utf-8"))

    def test_plugin_keeps_a_log_that_it_cannot_read(self):
        # Creating the log anew would empty it: a log that may be written but not read keeps its lines.
        log = self.project.log_path
        log.parent.mkdir(parents=True, exist_ok=True)
        log.write_text("earlier line\n", encoding="utf-8")
        log.chmod(0o200)
        try:
            host = self.start_server(permission_bits_hold=True)
            # A line for the log, echoed to the output just before the log is opened.
            post_json("/initialize", {"name": "log-check"})
            host.wait_for_output("MCP client connected: log-check")
            host.stop()
        finally:
            log.chmod(0o600)
        self.assertEqual(log.read_text(encoding="utf-8"), "earlier line\n")

    def test_sigterm_and_sigint_end_the_editor_at_once(self):
        # The engine installs no handler for them: the process dies by the signal.
        for stop_signal in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(signal=stop_signal.name):
                host = self.start_editor()
                code = host.stop(stop_signal=stop_signal)
                if WINDOWS and stop_signal == signal.SIGINT:
                    self.skipTest(WINE_CTRL_C)
                self.assertEqual(code, -stop_signal, host.describe())

    # ---------------------------------------------------------------- game

    def test_game_has_no_editor_level_and_no_plugin(self):
        self.project.write_extension_list()
        host = self.run_host("--quit-after", "10", editor=False)
        self.assertEqual(host.returncode, QUIT_CODE, host.describe())
        dump = host.dump()
        self.assertFalse(dump["editor_hint"])
        library = library_entry(dump)
        # The engine's editor build initialises the editor level in a game too; the library registers
        # nothing there because the engine does not run as the editor.
        self.assertEqual(library["initialized_level"], 3)
        self.assert_scene_classes(library["classes"])
        self.assertEqual([c["name"] for c in library["classes"] if c["level"] != 2], [])
        self.assertNotIn(PLUGIN_CLASS, [c["name"] for c in library["classes"]])
        self.assertEqual(dump["editor_plugins"], [])
        self.assertEqual(dump["bottom_panel"], [])
        self.assertEqual(library["classes_left_after_unload"], [])

    def test_game_runs_the_scene_given_or_the_main_scene(self):
        cases = [
            # (scene argument, main scene setting kept, exit code, error printed)
            ("res://main.tscn", True, QUIT_CODE, None),
            ("main.tscn", True, QUIT_CODE, None),
            ("res://missing.tscn", True, 1, "Failed loading scene: res://missing.tscn"),
            (None, False, 255, "Error: Can't run project: no main scene defined in the project.\n"),
        ]
        settings = self.project.read("project.godot")
        self.project.write_extension_list()
        for scene, keep_main, code, error in cases:
            with self.subTest(scene=scene, main_scene=keep_main):
                self.project.write("project.godot", settings)
                if not keep_main:
                    self.project.remove_main_scene()
                args = ([scene] if scene else []) + ["--quit-after", "3"]
                host = self.run_host(*args, editor=False)
                self.assertEqual(host.returncode, code, host.describe())
                if error:
                    self.assertIn(error, host.output)
                # The library is loaded and unloaded either way.
                self.assertEqual(library_entry(host.dump())["classes_left_after_unload"], [])

    def test_game_reads_the_projects_extension_list(self):
        # A list written by the editor names the extensions a game loads; one naming nothing usable loads nothing.
        self.project.write(".godot/extension_list.cfg", "res://addons/missing/missing.gdextension\n")
        host = self.run_host("--quit-after", "3", editor=False)
        self.assertEqual(host.returncode, QUIT_CODE, host.describe())
        self.assertEqual(host.dump()["libraries"], [])
        self.assertIn("Error loading extension: res://addons/missing/missing.gdextension", host.stderr)

    # ---------------------------------------------------------------- refusal and configuration

    def test_older_engines_are_refused_by_the_binding(self):
        cases = [
            # (reported engine version, compatibility_minimum in the configuration, expected lines)
            ("4.1.3", "4.1", [REFUSED_41, ENTRY_FAILED]),
            ("4.0.2", "4.2", [REFUSED_40, ENTRY_FAILED]),
            ("4.1.3", "4.2", ["GDExtension only compatible with Godot version 4.2.0 or later: " + GDEXTENSION_RES]),
        ]
        for version, minimum, expected in cases:
            with self.subTest(version=version, minimum=minimum):
                self.project.write_gdextension(compatibility_minimum=minimum)
                host = self.run_host("--quit-after", "3", editor=True, engine_version=version)
                self.assertEqual(host.returncode, QUIT_CODE, host.describe())
                for line in expected:
                    self.assertIn(line, host.stderr)
                self.assertIn("Error loading extension: " + GDEXTENSION_RES, host.stderr)
                dump = host.dump()
                self.assertEqual(dump["libraries"], [])
                self.assertEqual(dump["editor_plugins"], [])
                self.assertEqual([tab["title"] for tab in dump["bottom_panel"]], ["Output", "Debugger"])

    def test_library_entry_is_chosen_by_feature_tags(self):
        real = str(self.project.extension)
        missing = str(self.project.path / "nowhere.so")
        cases = [
            # The entry whose tags all hold and that has the most tags wins.
            ({"linux.x86_64": missing, "linux.debug.x86_64": real}, True, None),
            ({"linux": missing, "linux.x86_64": real, "linux.release.x86_64": missing}, True, None),
            ({"windows.x86_64": real, "macos": real}, False,
             "No GDExtension library found for current OS and architecture (linux.x86_64) in configuration file: "
             + GDEXTENSION_RES),
            ({"linux.x86_64": missing}, False, "GDExtension dynamic library not found: " + missing),
            # A custom feature tag of the process counts like the built-in ones.
            ({"linux.x86_64": missing, "linux.x86_64.quorl_probe": real}, True, None),
        ]
        for libraries, loads, message in cases:
            with self.subTest(libraries=libraries):
                self.project.write_gdextension(libraries=libraries)
                self.project.write_extension_list()
                host = self.run_host("--quit-after", "2", editor=False, features=["quorl_probe"])
                self.assertEqual(host.returncode, QUIT_CODE, host.describe())
                self.assertEqual(len(host.dump()["libraries"]), 1 if loads else 0, host.describe())
                if message:
                    self.assertIn(message, host.stderr)

    def test_game_without_the_editors_list_loads_no_extension(self):
        host = self.run_host("--quit-after", "3", editor=False)
        self.assertEqual(host.returncode, QUIT_CODE, host.describe())
        self.assertNotIn("Error loading extension", host.output)
        self.assertFalse(self.project.log_path.exists(), "the extension ran in a project never opened in the editor")
        self.assertEqual(host.dump()["libraries"], [])

    def test_missing_entry_symbol_is_reported(self):
        self.project.write_gdextension(entry_symbol="no_such_entry")
        self.project.write_extension_list()
        host = self.run_host("--quit-after", "2", editor=False)
        self.assertEqual(host.returncode, QUIT_CODE, host.describe())
        self.assertIn("GDExtension entry point 'no_such_entry' not found in library", host.stderr)
        self.assertEqual(host.dump()["libraries"], [])

    # ---------------------------------------------------------------- command line

    def test_version_line(self):
        for version, expected in ((None, "4.2.3.rc.custom_build.d3cb560e1"),
                                  ("4.1.3", "4.1.3.stable.custom_build.d3cb560e1")):
            with self.subTest(version=version):
                if version and REAL_GODOT:
                    self.skipTest("needs the stand-in's GODOT_STANDIN_VERSION, which a real Godot lacks")
                env = dict(os.environ) if self.project.wine is None else self.project.wine.environment()
                env.pop("GODOT_STANDIN_VERSION", None)
                if version:
                    env["GODOT_STANDIN_VERSION"] = version
                # Read as text, a Windows console's line ends are the same.
                result = subprocess.run(HOST_COMMAND + ["--version"], env=env, capture_output=True, text=True,
                                        timeout=30)
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stdout, expected + "\n")

    def test_quit_after_counts_frames_at_the_editor_pace(self):
        started = time.monotonic()
        host = self.run_host("--quit-after", "100", editor=True)
        elapsed = time.monotonic() - started
        self.assertEqual(host.returncode, QUIT_CODE, host.describe())
        self.assertEqual(host.dump()["frames"], 100)
        # About 6.9 ms of sleep per frame.
        self.assertGreater(elapsed, 0.6)

    @standin_only("refusal of a folder without a project (a real editor build opens the project manager)")
    def test_folder_without_project_is_refused(self):
        empty = self.tmp / "empty"
        empty.mkdir()
        env = dict(os.environ, XDG_DATA_HOME=str(self.tmp / "xdg-empty"))
        result = subprocess.run([str(HOST), "--headless", "--path", str(empty), "--quit-after", "1"],
                                env=env, capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 255)
        self.assertIn("Couldn't load project data at path", result.stderr)


if __name__ == "__main__":
    unittest.main()

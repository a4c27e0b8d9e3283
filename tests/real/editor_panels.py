"""The editor panels in a real Godot 4.2 editor: the dock in the bottom panel, the errors tool reading
the Output and Debugger panels (a game's errors included), the clear tool, the file tree and search.

python3 tests/real/editor_panels.py GODOT_EDITOR_BINARY LIBRARY_BUILT_AGAINST_GODOT_CPP
Run it in a network namespace of its own (tests/e2e/run_isolated.sh): port 3571 must be free.
A Windows editor (.exe) runs under Wine with the Windows library, in a Wine prefix of its own copied
from the template prefix QUORL_WINE_TEMPLATE.
"""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from wine_prefix import WINE, WinePrefix, windows_path  # noqa: E402

LIBRARY_FILES = {
    "linux": "libquorl-mcp-plugin-godot.linux.template_release.x86_64.so",
    "windows": "libquorl-mcp-plugin-godot.windows.template_release.x86_64.dll",
}

PROJECT = """config_version=5

[application]

config/name="Panels check"
run/main_scene="res://main.tscn"

[editor_plugins]

enabled=PackedStringArray("res://addons/check/plugin.cfg")
"""

PLUGIN_CFG = """[plugin]
name="check"
description=""
author=""
version="1"
script="check.gd"
"""

# Once the editor runs: presses the dock's server button to stop the server, to start it while the
# port is taken and to start it again, printing the button's caption and the status after each; then
# prints whether the dock is in the editor's bottom panel.
PLUGIN_SCRIPT = """@tool
extends EditorPlugin

var frames := 0

func _state(dock):
\tvar button = dock.find_children("*", "Button", true, false)[0]
\tvar status = dock.find_children("*", "RichTextLabel", true, false)[0]
\treturn button.text + " | " + status.get_parsed_text()

func _press_and_print(dock, step):
\tdock.find_children("*", "Button", true, false)[0].pressed.emit()
\tprint("CHECK: " + step + ": " + _state(dock))

func _process(_delta):
\tframes += 1
\tif frames == 30:
\t\tvar dock = EditorInterface.get_base_control().find_child("*QUORLMCPDock*", true, false)
\t\tif dock != null:
\t\t\tprint("CHECK: started: " + _state(dock))
\t\t\t_press_and_print(dock, "stopped")
\t\t\tvar squatter = TCPServer.new()
\t\t\tsquatter.listen(3571, "127.0.0.1")
\t\t\t_press_and_print(dock, "port taken")
\t\t\tsquatter.stop()
\t\t\t_press_and_print(dock, "started again")
\t\tprint("CHECK: dock " + ("found" if dock != null else "missing"))
"""

GAME_SCRIPT = """extends Node

func _ready():
\tprint("GAME: hello")
\tpush_error("GAME: boom")
"""

MAIN_SCENE = """[gd_scene load_steps=2 format=3]

[ext_resource type="Script" path="res://game.gd" id="1_game"]

[node name="Main" type="Node"]
script = ExtResource("1_game")
"""


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(text)


CLEARED_OUTPUT = "=== Last lines of the Output panel ===\n\n=== End of the Output panel ==="


def call(tool, **arguments):
    body = json.dumps({"name": tool, "arguments": arguments}).encode()
    request = urllib.request.Request("http://127.0.0.1:3571/tools/call", data=body, method="POST")
    with urllib.request.urlopen(request, timeout=60) as reply:
        return json.load(reply)


def errors_holding(*texts, **arguments):
    """The errors tool's answer when it holds every text, else None."""
    errors = call("get_godot_errors", **arguments)["content"]
    return errors if all(text in errors for text in texts) else None


def wait(condition, what, seconds=120):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.3)
    raise AssertionError("timed out waiting for " + what)


def main():
    godot, library = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp()
    editor = None
    wine = None
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    try:
        project = os.path.join(work, "project")
        write(os.path.join(project, "project.godot"), PROJECT)
        write(os.path.join(project, "addons", "check", "plugin.cfg"), PLUGIN_CFG)
        write(os.path.join(project, "addons", "check", "check.gd"), PLUGIN_SCRIPT)
        write(os.path.join(project, "game.gd"), GAME_SCRIPT)
        write(os.path.join(project, "main.tscn"), MAIN_SCENE)
        addon = os.path.join(project, "addons", "quorl_mcp")
        platform = "windows" if godot.lower().endswith(".exe") else "linux"
        os.makedirs(os.path.join(addon, "bin", platform))
        shutil.copy(os.path.join(ROOT, "demo", "addons", "quorl_mcp", "quorl_mcp.gdextension"), addon)
        shutil.copy(library, os.path.join(addon, "bin", platform, LIBRARY_FILES[platform]))

        log_path = os.path.join(work, "editor.log")
        env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_DATA_HOME=os.path.join(work, "data"))
        # A game started from the editor needs a display: Xvfb's.
        command = [godot, "--editor", "--path", project]
        if platform == "windows":
            wine = WinePrefix(os.path.join(work, "wine"), os.environ["QUORL_WINE_TEMPLATE"])
            env = wine.environment(env)
            command = [WINE, godot, "--editor", "--path", windows_path(project)]
        command = ["xvfb-run", "-a", "-s", "-screen 0 1600x900x24"] + command + ["--rendering-driver", "opengl3"]
        editor = subprocess.Popen(command, start_new_session=True,
                                  stdout=open(log_path, "w"), stderr=subprocess.STDOUT, env=env)

        def healthy():
            try:
                return urllib.request.urlopen("http://127.0.0.1:3571/health", timeout=2).read() == b"OK"
            except OSError:
                return False

        wait(healthy, "the server")
        if wine is not None:
            # The editor's sockets are its wineserver's: that server must run in this namespace.
            own = os.readlink("/proc/self/ns/net")
            check(wine.server_namespaces() == {own}, "the wineserver runs in another network namespace")
        wait(lambda: re.search(r"CHECK: dock (found|missing)\n", open(log_path).read()), "the check plugin")
        check("CHECK: dock found" in open(log_path).read(), "the dock is not in the editor")
        # The button's caption follows the server at every change, a start that failed included.
        for step, state in (("started", "Stop server | Running"), ("stopped", "Start server | Stopped"),
                            ("port taken", "Start server | Stopped"), ("started again", "Stop server | Running")):
            check("CHECK: %s: %s" % (step, state) in open(log_path).read(), "the dock after '%s'" % step)
        wait(healthy, "the server after the dock's presses")

        # The check plugin's line is in the Output panel.
        errors = wait(lambda: errors_holding("CHECK: dock found\n", line_count=5), "the check in the Output panel")
        check("=== Debugger: Session 1 ===" in errors, "no debugger part:\n" + errors)
        check("CHECK: dock found\n=== End of the Output panel ===" in errors, "no output part:\n" + errors)

        check(call("clear_output_logs")["isError"] is False, "clear failed")
        errors = wait(lambda: errors_holding(CLEARED_OUTPUT), "the Output panel cleared")

        tree = call("get_filesystem_tree", excluded_directories=["res://addons"])["content"]
        # The left-out addons folder was the last entry: no entry carries the last connector.
        check(tree == "├── game.gd\n├── main.tscn\n├── project.godot\n", "tree:\n" + tree)
        found = call("search_files", query="gmae")["content"]
        check("- res://game.gd\n" in found, "search:\n" + found)

        call("play_scene", mode="main")
        errors = wait(lambda: errors_holding("GAME: boom", "GAME: hello"), "the game's error and print")
        check("  - game.gd:5 @ _ready(): GAME: boom\n" in errors, "game error:\n" + errors)
        call("stop_running_scene")
    except AssertionError as error:
        failures.append(str(error))

        failures.append("The errors tool's answer:\n" + call("get_godot_errors")["content"])
    finally:
        if editor is not None and editor.poll() is None:
            os.killpg(editor.pid, signal.SIGTERM)
            try:
                editor.wait(timeout=30)
            except subprocess.TimeoutExpired:
                os.killpg(editor.pid, signal.SIGKILL)
        if wine is not None:
            wine.end_server()
        log_text = open(log_path).read()[-2500:] if os.path.exists(log_path) else ""
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("\n".join(failures))
        print("The editor's output:\n" + log_text)
        sys.exit(1)
    print("The editor panels work in the real editor.")


if __name__ == "__main__":
    main()

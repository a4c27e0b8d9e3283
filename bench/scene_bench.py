"""Wall time of the scene tools on a scene of 10,001 nodes (a Node2D root, 100 Node2D, 99 Sprite2D under
each): get_scene_tree, and a saving update_property beside the editor's own save of the same scene,
timed inside the editor by an editor script (EditorInterface.save_scene()). Starts an editor (the
stand-in, or a real Godot with --real) over a project in a temporary folder with the scene open.

python3 bench/scene_bench.py --editor build/bin/godot-standin --library bin/linux/lib....so
python3 bench/scene_bench.py --real --editor /path/to/godot --library /path/to/real/lib....so
Run it in a network namespace of its own (tests/e2e/run_isolated.sh) so that port 3571 is free.
"""

import argparse
import os
import re
import sys
import time

from bench_editor import call_tool, make_project as make_extension_project, median, running_editor, work_folder

GROUPS = 100
SPRITES = 99
SCENE = "big.tscn"
EDITOR_SAVE_SCRIPT = """func run():
	var start = Time.get_ticks_usec()
	EditorInterface.save_scene()
	return Time.get_ticks_usec() - start
"""


def scene_text():
    lines = ['[gd_scene format=3]', '', '[node name="Root" type="Node2D"]', '']
    for group in range(GROUPS):
        lines += ['[node name="Group%03d" type="Node2D" parent="."]' % group, 'position = Vector2(%d, 1)' % (group * 10), '']
        for sprite in range(SPRITES):
            lines += ['[node name="Sprite%02d" type="Sprite2D" parent="Group%03d"]' % (sprite, group),
                      'position = Vector2(%d, %d)' % (sprite, group + 1), '']
    return "\n".join(lines)


def make_project(path, library):
    make_extension_project(path, library, "Scene bench")
    with open(os.path.join(path, SCENE), "w") as out:
        out.write(scene_text())


def call(tool, arguments):
    elapsed, payload = call_tool(tool, arguments, timeout=900)
    if payload.get("isError"):
        raise SystemExit("%s failed: %s" % (tool, payload))
    return elapsed * 1000, payload["content"]


def scene_open():
    return "Group099" in call("get_scene_tree", {})[1]


def measure(editor, library, real, calls=3):
    """Starts the editor over the scene and returns the figures in ms: the editor's own save (the floor of a
    saving call), the saving call and get_scene_tree, each as a list of calls."""
    with work_folder() as project:
        make_project(project, library)
        started = time.perf_counter()
        with running_editor(editor, project, scene_open, extra_arguments=["res://" + SCENE], stop_timeout=60):
            print("%s: %d nodes open after %.1f s" % ("real Godot 4.2" if real else "stand-in",
                                                      1 + GROUPS * (1 + SPRITES), time.perf_counter() - started),
                  file=sys.stderr)
            tree = [call("get_scene_tree", {})[0] for _ in range(calls)]
            saving = []
            own_save = []
            for index in range(calls):
                arguments = {"node_path": "Group050/Sprite50", "property_path": "position",
                             "value": "Vector2(%d, 7)" % index}
                saving.append(call("update_property", arguments)[0])
                answer = call("execute_editor_script", {"code": EDITOR_SAVE_SCRIPT})[1]
                own_save.append(int(re.search(r"-?\d+", answer).group(0)) / 1000)
            return {"own_save": own_save, "saving": saving, "tree": tree}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--editor", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--real", action="store_true")
    parser.add_argument("--calls", type=int, default=5)
    options = parser.parse_args()
    figures = measure(options.editor, options.library, options.real, options.calls)
    own_save, saving, tree = figures["own_save"], figures["saving"], figures["tree"]
    floor = median(own_save)
    print("| work | calls | median ms | min ms | max ms | median / the editor's own save |")
    print("|---|---|---|---|---|---|")
    print("| the editor's own `save_scene()`, timed inside the editor | %d | %.0f | %.0f | %.0f | 1.00 |" % (
        options.calls, floor, min(own_save), max(own_save)))
    print("| saving `update_property` | %d | %.0f | %.0f | %.0f | %.2f |" % (
        options.calls, median(saving), min(saving), max(saving), median(saving) / floor))
    print("| `get_scene_tree` | %d | %.0f | %.0f | %.0f | |" % (options.calls, median(tree), min(tree), max(tree)))


if __name__ == "__main__":
    main()

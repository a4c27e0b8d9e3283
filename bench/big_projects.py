"""Every big-project figure of both editors beside its floor, in one run: the file tree and the file search on
50,000 files beside a plain walk of the same tree (bench/files_bench.py), and a saving call on a scene of
10,001 nodes beside the editor's own save of it (bench/scene_bench.py); the stand-in's own save is also set
beside the real editor's. Prints one table with both lanes side by side.

python3 bench/big_projects.py --standin build/bin/godot-standin --standin-library bin/linux/lib....so \\
    --real /path/to/godot --real-library /path/to/real/lib....so
Run it in a network namespace of its own (tests/e2e/run_isolated.sh) so that port 3571 is free.
"""

import argparse
import json

import files_bench
import scene_bench
from bench_editor import median


def lane(editor, library, real, calls):
    floor, results = files_bench.measure(editor, library, real, calls)
    scene = scene_bench.measure(editor, library, real, calls)
    return {"walk": floor, "files": results, "scene": {key: median(values) for key, values in scene.items()}}


def cell(value, floor):
    return "%.0f ms | %.2f" % (value, value / floor) if floor else "%.0f ms | " % value


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--standin", required=True)
    parser.add_argument("--standin-library", required=True)
    parser.add_argument("--real", required=True)
    parser.add_argument("--real-library", required=True)
    # A save's own time varies by a tenth from call to call: fewer calls let the ratio of two medians wander.
    parser.add_argument("--calls", type=int, default=9)
    options = parser.parse_args()
    lanes = [lane(options.standin, options.standin_library, False, options.calls),
             lane(options.real, options.real_library, True, options.calls)]

    print("| work | stand-in: median | ratio to its floor | real 4.2 editor: median | ratio to its floor |")
    print("|---|---|---|---|---|")
    print("| plain walk of the 50,000 files (`find`), the floor of the walks | %s | %s |" % tuple(
        cell(figures["walk"], figures["walk"]) for figures in lanes))
    for index, (tool, arguments) in enumerate(files_bench.RUNS):
        print("| `%s` `%s` | %s | %s |" % (tool, json.dumps(arguments), *(
            cell(median(figures["files"][index]["times"]), figures["walk"]) for figures in lanes)))
    rows = [("the editor's own `save_scene()` of 10,001 nodes, the floor of a saving call", "own_save"),
            ("saving `update_property` on that scene", "saving"), ("`get_scene_tree` on that scene", "tree")]
    for title, key in rows:
        floors = [figures["scene"]["own_save"] if key != "tree" else 0 for figures in lanes]
        print("| %s | %s | %s |" % (title, *(cell(figures["scene"][key], floor) for figures, floor in zip(lanes, floors))))
    standin_save, real_save = (figures["scene"]["own_save"] for figures in lanes)
    print("| the stand-in's own save beside the real editor's own save | %.0f ms | %.2f | %.0f ms | 1.00 |" % (
        standin_save, standin_save / real_save, real_save))


if __name__ == "__main__":
    main()

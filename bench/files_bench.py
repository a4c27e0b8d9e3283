"""Wall time and peak memory of the file tree and file search tools over a generated project of
50,000 files in 2,000 folders. Starts an editor (the stand-in, or a real Godot with --real) over
the project in a temporary folder, waits for the server and calls each tool several times.

python3 bench/files_bench.py --editor build/bin/godot-standin --library bin/linux/lib....so
python3 bench/files_bench.py --real --editor /path/to/godot --library /path/to/real/lib....so
Run it in a network namespace of its own (tests/e2e/run_isolated.sh) so that port 3571 is free.
"""

import argparse
import json
import os
import subprocess
import sys
import time
import urllib.request

from bench_editor import call_tool, make_project as make_extension_project, median, running_editor, work_folder

TOP_FOLDERS = 50
SUBFOLDERS = 39  # 50 + 50 * 39 = 2,000 folders
FILES_PER_FOLDER = 25  # 2,000 * 25 = 50,000 files
EXTENSIONS = [".gd", ".txt", ".md", ".cfg", ".tscn"]


def make_project(path, library):
    make_extension_project(path, library, "Files bench")
    count = 0
    for top in range(TOP_FOLDERS):
        folders = [os.path.join(path, "area_%02d" % top)]
        folders += [os.path.join(folders[0], "part_%02d" % sub) for sub in range(SUBFOLDERS)]
        for folder in folders:
            os.makedirs(folder, exist_ok=True)
            for index in range(FILES_PER_FOLDER):
                extension = EXTENSIONS[index % len(EXTENSIONS)]
                name = "item_%02d_%05d%s" % (index, count, extension)
                with open(os.path.join(folder, name), "w") as out:
                    out.write('[gd_scene format=3]\n\n[node name="N" type="Node"]\n' if extension == ".tscn" else "x\n")
                count += 1
    return count


def plain_walk_ms(path, runs=5):
    """The median wall time of `find` listing the same tree: the disk's own pace, the floor of a walk."""
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(["find", path], stdout=subprocess.DEVNULL, check=True)
        times.append((time.perf_counter() - start) * 1000)
    times.sort()
    return times[len(times) // 2]


def memory(pid, key):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(key + ":"):
                return int(line.split()[1]) // 1024  # MiB
    return 0


def reset_peak(pid):
    with open("/proc/%d/clear_refs" % pid, "w") as out:
        out.write("5")


RUNS = [
    ("get_filesystem_tree", {}),
    ("get_filesystem_tree", {"category": "scripts"}),
    ("search_files", {"query": "item_07_01234"}),
    ("search_files", {"query": "item", "category": "scenes"}),
    ("search_files", {"query": "item_24_4", "excluded_directories": ["res://area_07"]}),
    ("get_filesystem_tree", {"category": "scenes", "excluded_directories": ["res://area_03/part_05"]}),
]


def server_answers():
    urllib.request.urlopen("http://127.0.0.1:3571/health", timeout=2).read()
    return True


def measure(editor, library, real, calls=5):
    """Starts the editor over the generated project and returns the plain walk's median in ms and, for each of
    RUNS, the call times in ms, the memory before and at the peak, and the last answer."""
    with work_folder() as project:
        files = make_project(project, library)
        started = time.perf_counter()
        with running_editor(editor, project, server_answers) as process:
            print("%s: %d files; editor ready after %.1f s" % ("real Godot 4.2" if real else "stand-in", files,
                                                               time.perf_counter() - started), file=sys.stderr)
            results = []
            floor = plain_walk_ms(project)
            for tool, arguments in RUNS:
                rss = memory(process.pid, "VmRSS")
                reset_peak(process.pid)
                times = []
                for _ in range(calls):
                    elapsed, payload = call_tool(tool, arguments, timeout=600)
                    if payload.get("isError"):
                        raise SystemExit("%s failed: %s" % (tool, payload))
                    times.append(elapsed * 1000)
                results.append({"tool": tool, "arguments": arguments, "times": times, "rss": rss,
                                "peak": memory(process.pid, "VmHWM"), "answer": payload})
            return floor, results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--editor", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--real", action="store_true")
    parser.add_argument("--calls", type=int, default=5)
    parser.add_argument("--answers", help="write each call's answer to this JSON file, to compare two builds")
    options = parser.parse_args()
    floor, results = measure(options.editor, options.library, options.real, options.calls)
    print("plain walk of the same tree (find): median %.0f ms" % floor)
    print("| tool | arguments | calls | median ms | min ms | max ms | median / plain walk | RSS before MiB | peak during MiB | answer KiB |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for result in results:
        times = result["times"]
        print("| `%s` | `%s` | %d | %.0f | %.0f | %.0f | %.2f | %d | %d | %.0f |" % (
            result["tool"], json.dumps(result["arguments"]), options.calls, median(times), min(times), max(times),
            median(times) / floor, result["rss"], result["peak"], len(result["answer"]["content"].encode()) / 1024))
    if options.answers:
        with open(options.answers, "w") as out:
            json.dump([[r["tool"], r["arguments"], r["answer"]] for r in results], out, ensure_ascii=False, indent=0)


if __name__ == "__main__":
    main()

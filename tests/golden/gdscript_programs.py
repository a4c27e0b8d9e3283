#!/usr/bin/env python3
"""The table of GDScript programs in gdscript_programs.txt, and its check against a real Godot.

Run as a program with the path of a Godot 4.2 binary: each program runs in that Godot (headless) and
every outcome is compared with the table; differences are listed and the exit status is 1.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gdscript_programs.txt")
# What the runner puts before every program.
HEADER = "@tool\nextends Node\n\n"

RUNNER = """extends SceneTree

func _initialize():
	var programs = JSON.parse_string(FileAccess.get_file_as_string("res://programs.json"))
	for i in programs.size():
		var script = GDScript.new()
		script.source_code = programs[i]
		var code = script.reload()
		if code != OK:
			print("ROW %d CODE %d" % [i, code])
			continue
		var node = Node.new()
		node.name = "Runner"
		root.add_child(node)
		node.set_script(script)
		var value = node.call("run")
		print("ROW %d VALUE %s" % [i, JSON.stringify(str(value))])
		node.free()
	print("ROWS DONE")
	quit()
"""


def load_table(path=TABLE):
    """The programs: dicts with name, source (without the header), value, code and errors."""
    programs = []
    current = None
    for line in open(path, encoding="utf-8").read().split("\n"):
        if line.startswith("## "):
            current = {"name": line[3:], "body": [], "value": None, "code": None, "errors": []}
            programs.append(current)
        elif current is None or line.startswith("#"):
            continue
        elif line.startswith("-> "):
            current["value"] = line[3:]
        elif line.startswith("!> "):
            current["code"] = int(line[3:])
        elif line.startswith("!! "):
            current["errors"].append(line[3:])
        elif current["value"] is None and current["code"] is None:
            current["body"].append(line)
    for program in programs:
        program["source"] = "\n".join(program.pop("body")).rstrip("\n") + "\n"
    return programs


def run_in_godot(godot, programs):
    """Runs every program; returns (values by row, codes by row, script error lines by row)."""
    with tempfile.TemporaryDirectory() as project:
        open(os.path.join(project, "project.godot"), "w").write("config_version=5\n")
        open(os.path.join(project, "runner.gd"), "w").write(RUNNER)
        with open(os.path.join(project, "programs.json"), "w") as f:
            json.dump([HEADER + p["source"] for p in programs], f)
        out = subprocess.run([godot, "--headless", "--path", project, "--script", "res://runner.gd"],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300).stdout.decode()
    values, codes, errors = {}, {}, {}
    pending = []
    for line in out.split("\n"):
        m = re.match(r"ROW (\d+) (VALUE|CODE) (.*)$", line)
        if m:
            row = int(m.group(1))
            if m.group(2) == "VALUE":
                values[row] = json.loads(m.group(3))
            else:
                codes[row] = int(m.group(3))
            errors[row] = [e for e in pending if not e.startswith("Parse Error")]
            pending = []
        elif line.startswith("SCRIPT ERROR: "):
            pending.append(line[len("SCRIPT ERROR: "):])
    return values, codes, errors


def main():
    programs = load_table()
    values, codes, errors = run_in_godot(sys.argv[1], programs)
    failures = 0
    for i, program in enumerate(programs):
        got = ("code", codes[i]) if i in codes else ("value", values.get(i))
        want = ("code", program["code"]) if program["code"] is not None else ("value", program["value"])
        if got != want or errors.get(i, []) != program["errors"]:
            failures += 1
            print(f"{program['name']}:\n  want {want} {program['errors']}\n  got  {got} {errors.get(i)}")
    print(f"{len(programs) - failures} of {len(programs)} programs agree")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

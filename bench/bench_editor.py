"""What the big-project benches share: a project folder that loads the built extension, an editor started over it
(stopped when the bench is done), tool calls over HTTP and the median of a list of figures."""

import contextlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOLS_CALL_URL = "http://127.0.0.1:3571/tools/call"
READY_TIMEOUT_SECONDS = 900


def make_project(path, library, name):
    """A project folder named `name` whose addon folder loads `library`."""
    os.makedirs(os.path.join(path, "addons", "quorl_mcp", "bin", "linux"))
    shutil.copy(os.path.join(ROOT, "demo", "addons", "quorl_mcp", "quorl_mcp.gdextension"),
                os.path.join(path, "addons", "quorl_mcp"))
    os.symlink(os.path.abspath(library),
               os.path.join(path, "addons", "quorl_mcp", "bin", "linux", os.path.basename(library)))
    with open(os.path.join(path, "project.godot"), "w") as out:
        out.write('config_version=5\n\n[application]\n\nconfig/name="%s"\n' % name)


def call_tool(tool, arguments, timeout):
    """Calls a tool; returns the wall time in seconds and the decoded answer."""
    body = json.dumps({"name": tool, "arguments": arguments}).encode()
    request = urllib.request.Request(TOOLS_CALL_URL, data=body, method="POST")
    start = time.perf_counter()
    with urllib.request.urlopen(request, timeout=timeout) as reply:
        payload = json.load(reply)
    return time.perf_counter() - start, payload


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


@contextlib.contextmanager
def running_editor(editor, project, is_ready, extra_arguments=(), stop_timeout=30):
    """Starts `editor` over `project` with a home and data folder of its own, waits until `is_ready()` is true
    (an OSError counts as not yet), yields the process and stops it at the end."""
    work = os.path.dirname(project)
    command = [editor, "--editor", "--headless", "--path", project, *extra_arguments]
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "data"), HOME=os.path.join(work, "home"))
    log_path = os.path.join(work, "editor.log")
    with open(log_path, "w") as log:
        process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, env=env)
    try:
        started = time.perf_counter()
        while not ready(is_ready):
            if process.poll() is not None or time.perf_counter() - started > READY_TIMEOUT_SECONDS:
                with open(log_path) as log:
                    print(log.read(), file=sys.stderr)
                raise SystemExit("the editor did not get ready")
            time.sleep(0.2)
        yield process
    finally:
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=stop_timeout)
            except subprocess.TimeoutExpired:
                process.kill()


def ready(is_ready):
    try:
        return is_ready()
    except OSError:
        return False


@contextlib.contextmanager
def work_folder():
    """A temporary folder, removed at the end; the project goes in its `project` folder."""
    work = tempfile.mkdtemp()
    try:
        yield os.path.join(work, "project")
    finally:
        shutil.rmtree(work, ignore_errors=True)

"""End-to-end harness: runs the engine host with the built extension over a copy of a fixture project.

Environment:
  GODOT_STANDIN    the host program (default: <repo>/build/bin/godot-standin)
  QUORL_GODOT      a real Godot 4.2 editor binary: when set, it is the host in place of the stand-in
                   (the real-engine lane); a Windows editor (.exe) runs under Wine (the Windows lane)
  QUORL_EXTENSION  the built extension library (default: <repo>/bin/linux/<library>.so); in the
                   real-engine lane, the library built against the real godot-cpp
  QUORL_REPO       the source tree (default: two folders above this file)
  QUORL_KEEP_TMP   when set, temporary projects are kept (their paths are printed)
  QUORL_WINE_TEMPLATE  the Windows lane's template Wine prefix, made on first use (default:
                   <repo>/build/wine-prefix); every project gets a copy of its own

Only the host's command line, files and loopback HTTP are used, so the same tests drive a real
Godot binary. The stand-in's test hooks (the options named --standin-*, GODOT_STANDIN_VERSION,
GODOT_STANDIN_FEATURES) do not exist there: tests that need one are marked with standin_only and
skipped in the real-engine lane.

Under Wine, the editor sees the project on drive Z:, keeps user:// in the project's Wine prefix, and
starts its games in that prefix; tests that meet a limit of Wine itself are marked with wine_limit.
"""

import configparser
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from wine_prefix import WINE, WinePrefix, windows_path

REPO = Path(os.environ.get("QUORL_REPO") or Path(__file__).resolve().parents[2])
LIBRARY_NAME = "libquorl-mcp-plugin-godot.linux.template_release.x86_64.so"
REAL_GODOT = os.environ.get("QUORL_GODOT") or None
HOST = Path(REAL_GODOT or os.environ.get("GODOT_STANDIN") or REPO / "build" / "bin" / "godot-standin")
EXTENSION = Path(os.environ.get("QUORL_EXTENSION") or REPO / "bin" / "linux" / LIBRARY_NAME)
# The Windows editor under Wine: the command that runs it, and the library entries it reads.
WINDOWS = REAL_GODOT is not None and REAL_GODOT.lower().endswith(".exe")
HOST_COMMAND = [WINE, str(HOST)] if WINDOWS else [str(HOST)]
LIBRARY_PLATFORM = "windows" if WINDOWS else "linux"
# The exit code of a run that ends by itself (--quit-after): Godot 4.2 marks success on Linux only; for
# Windows it keeps its initial failure code.
QUIT_CODE = 1 if WINDOWS else 0
# Windows' C runtime buffers stderr when it is a file: the error lines a running editor prints reach
# the test only when it ends (its Output panel shows them at once).
STDERR_HELD_BACK = WINDOWS
WINE_TEMPLATE = Path(os.environ.get("QUORL_WINE_TEMPLATE") or REPO / "build" / "wine-prefix")
FIXTURES = Path(__file__).resolve().parent / "fixtures"

PORT = 3571
CALL_PATH = "/tools/call"
# How every message of a tool that failed begins.
ERROR_PREFIX = "Error: "
ENTRY_SYMBOL = "quorl_mcp_plugin_library_init"
GDEXTENSION_FILE = "addons/quorl_mcp/quorl_mcp.gdextension"
# The usage collector's host name. No usage event leaves the machine: every stand-in host sends it
# to a closed loopback port unless a test maps it to a collector of its own (a real Godot runs in a
# network namespace without a way out).
COLLECTOR_HOST = "usage.quorl.dev"
COLLECTOR_NOWHERE = COLLECTOR_HOST + "=127.0.0.1:9"
# Where the extension keeps its log, inside user://.
LOG_FILE = "quorl_mcp/quorl_mcp.log"

# Runs a program without root's rights to read and write every file (which root has, in a user namespace
# over the files it owns there): a file's permission bits then hold for the program as for any user.
WITHOUT_FILE_OVERRIDE = ["setpriv", "--inh-caps=-dac_override,-dac_read_search",
                         "--bounding-set=-dac_override,-dac_read_search", "--"]

DEFAULT_TIMEOUT = 30.0
# The extension's log lines once its server listens, or could not.
SERVER_LISTENING = "MCP server listening on"
SERVER_STARTED = re.compile(r"MCP server listening on|Cannot start the MCP server")
# The real editor imports a fresh project before its first frame: allow for that once per run.
REAL_START_TIMEOUT = 90.0
# How long the real editor may take, once its server runs, to open the project's main scene.
MAIN_SCENE_TIMEOUT = 15.0


def plugin_version():
    """The plugin's version text as the build makes it from the top-level CMakeLists.txt: the
    project's version, then "-" and the stage when there is one."""
    text = (REPO / "CMakeLists.txt").read_text(encoding="utf-8")
    number = re.search(r"^project\(\S+ VERSION ([0-9.]+)", text, re.M).group(1)
    stage = re.search(r'^set\(QUORL_VERSION_STAGE "([^"]*)"\)', text, re.M).group(1)
    return number + ("-" + stage if stage else "")


def only_loopback_network():
    """Whether this process's network namespace has no interface but loopback."""
    with open("/proc/self/net/dev") as devices:
        names = [line.split(":")[0].strip() for line in devices.readlines()[2:]]
    return names == ["lo"]


def standin_only(hook):
    """Marks a test (or a test class) that needs a test hook of the engine stand-in, named by hook;
    the real-engine lane skips it."""
    return unittest.skipIf(REAL_GODOT is not None, "needs the stand-in's %s, which a real Godot lacks" % hook)


def stand_in_differs(difference):
    """Marks a test whose expectation the real editor does not meet because the stand-in behaves
    otherwise (difference says how); the real-engine lane skips it until the stand-in follows."""
    return unittest.skipIf(REAL_GODOT is not None, "the stand-in differs from the real editor: %s" % difference)


def fails_on_real_engine(fault):
    """Marks a test that shows a known fault of the extension in the real editor (fault says which);
    the real-engine lane skips it until the fault is mended."""
    return unittest.skipIf(REAL_GODOT is not None, "known fault in the real editor: %s" % fault)


def wine_limit(limit):
    """Marks a test that meets a limit of Wine itself, not of Windows (limit says which); the Windows
    lane skips it."""
    return unittest.skipIf(WINDOWS, "a limit of Wine, not of Windows: %s" % limit)


def host_path(path):
    """A file's path as the host program sees it."""
    return windows_path(path) if WINDOWS else str(path)


def _safe_dir_name(name):
    name = name.strip()
    for bad in (":", "*", "?", '"', "<", ">", "|", "/", "\\"):
        name = name.replace(bad, "-")
    return name



def _end_with_parent():
    """In the child: the host gets SIGTERM if the test process dies, so no run is left behind."""
    try:
        import ctypes
        libc = ctypes.CDLL(None, use_errno=True)
        PR_SET_PDEATHSIG = 1
        libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    except (OSError, AttributeError):
        pass

class Project:
    """A fixture project copied into a temporary folder, with its own user:// (XDG_DATA_HOME, or
    under Wine a prefix of its own)."""

    def __init__(self, root, fixture="minimal", extension=EXTENSION):
        self.root = Path(root)
        self.path = self.root / "project"
        self.xdg = self.root / "xdg"
        shutil.copytree(FIXTURES / fixture, self.path, symlinks=True)
        for sub in ("data", "config", "cache"):
            (self.xdg / sub).mkdir(parents=True, exist_ok=True)
        self.extension = Path(extension)
        self.wine = WinePrefix(self.root / "wine", WINE_TEMPLATE) if WINDOWS else None
        if (self.path / GDEXTENSION_FILE).exists():
            self.link_library()

    # ---------------------------------------------------------------- files

    def file(self, relative):
        """Absolute path of a project file given as res://... or relative to the project."""
        relative = str(relative)
        if relative.startswith("res://"):
            relative = relative[len("res://"):]
        return self.path / relative

    def read(self, relative):
        return self.file(relative).read_text(encoding="utf-8")

    def write(self, relative, text):
        target = self.file(relative)
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(text, encoding="utf-8")
        return target

    @property
    def name(self):
        match = re.search(r'^config/name="(.*)"\s*$', self.read("project.godot"), re.M)
        return match.group(1) if match else ""

    @property
    def main_scene(self):
        """The project's main scene when it is set and its file exists (the editor opens it at start)."""
        match = re.search(r'^run/main_scene="(.*)"\s*$', self.read("project.godot"), re.M)
        return match.group(1) if match and self.file(match.group(1)).exists() else None

    def remove_main_scene(self):
        """Removes the project's main scene setting: the editor then opens no scene at its start."""
        self.write("project.godot", re.sub(r"^run/main_scene=.*\n", "", self.read("project.godot"), flags=re.M))

    @property
    def data_home(self):
        """The folder under which the engine keeps its data (XDG_DATA_HOME, or under Wine the Roaming
        application data folder of the project's prefix)."""
        return self.wine.app_data if self.wine is not None else self.xdg / "data"

    @property
    def user_dir(self):
        """The project's user:// folder as the engine places it on Linux, or on Windows."""
        name = _safe_dir_name(self.name) or "[unnamed project]"
        return self.data_home / ("Godot" if self.wine is not None else "godot") / "app_userdata" / name

    @property
    def log_path(self):
        """The extension's log file."""
        return self.user_dir / LOG_FILE

    def read_log(self):
        return self.log_path.read_text(encoding="utf-8") if self.log_path.exists() else ""

    # ---------------------------------------------------------------- the extension configuration

    def link_library(self, gdextension=GDEXTENSION_FILE):
        """Makes every relative library path of the configuration for the host's platform reach the
        built library."""
        config = self.file(gdextension)
        for key, value in self.gdextension_libraries(gdextension).items():
            if not key.startswith(LIBRARY_PLATFORM) or value.startswith("res://") or value.startswith("/"):
                continue
            target = config.parent / value
            target.parent.mkdir(parents=True, exist_ok=True)
            if target.is_symlink() or target.exists():
                target.unlink()
            target.symlink_to(self.extension)

    def write_extension_list(self, gdextension=GDEXTENSION_FILE):
        """Writes the project's list of extensions as the editor's first scan does; a game loads the
        extensions listed there and no others."""
        self.write(".godot/extension_list.cfg", "res://%s\n" % gdextension)

    def gdextension_libraries(self, gdextension=GDEXTENSION_FILE):
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read_string(self.read(gdextension))
        if not parser.has_section("libraries"):
            return {}
        return {key: value.strip().strip('"') for key, value in parser.items("libraries")}

    def write_gdextension(self, entry_symbol=ENTRY_SYMBOL, compatibility_minimum="4.2", libraries=None,
                          gdextension=GDEXTENSION_FILE):
        """Rewrites the extension configuration; libraries default to the built library for the host's
        platform."""
        if libraries is None:
            libraries = {LIBRARY_PLATFORM + ".x86_64": host_path(self.extension)}
        lines = ["[configuration]", ""]
        if entry_symbol is not None:
            lines.append('entry_symbol = "%s"' % entry_symbol)
        if compatibility_minimum is not None:
            lines.append('compatibility_minimum = "%s"' % compatibility_minimum)
        lines += ["", "[libraries]", ""]
        lines += ['%s = "%s"' % (key, value) for key, value in libraries.items()]
        self.write(gdextension, "\n".join(lines) + "\n")


class VirtualDisplay:
    """An X server without a screen (Xvfb) for a real Godot that draws; the display is ready once Xvfb
    has written its number."""

    # Windows keeps a window within the screen: there the screen leaves room for a 1920x1080 editor.
    SCREEN = "2560x1440x24" if WINDOWS else "1600x900x24"

    def __init__(self):
        self.process = None

    def start(self, timeout=DEFAULT_TIMEOUT):
        read_end, write_end = os.pipe()
        try:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.SCREEN, "-nolisten", "tcp"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL, start_new_session=True, preexec_fn=_end_with_parent)
        finally:
            os.close(write_end)
        number = b""
        deadline = time.monotonic() + timeout
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                piece = pipe.read(1)
                if not piece:
                    break
                number += piece
        if not number.strip().isdigit():
            self.stop()
            raise AssertionError("Xvfb did not start (is the xvfb package installed?)")
        return ":" + number.decode().strip()

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Host:
    """One run of the host program over a project. Output goes to files, so nothing blocks on pipes."""

    def __init__(self, project, args=(), editor=True, env=None, dump_state=True, ready_file=True,
                 engine_version=None, features=None, headless=True, permission_bits_hold=False, wrapper=()):
        self.project = project
        run_id = "%d-%d" % (os.getpid(), Host._counter)
        Host._counter += 1
        self.run_dir = project.root / ("run-" + run_id)
        self.run_dir.mkdir(parents=True)
        self.stdout_path = self.run_dir / "stdout.txt"
        self.stderr_path = self.run_dir / "stderr.txt"
        if REAL_GODOT is not None:
            if not only_loopback_network():
                raise unittest.SkipTest("a real Godot would post usage events to the collector: run it in a "
                                        "network namespace of its own (run_isolated.sh)")
            if engine_version or features:
                raise unittest.SkipTest("a real Godot cannot pretend another version or feature tags")
            dump_state = ready_file = False
        self.dump_path = self.run_dir / "state.json" if dump_state else None
        self.ready_path = self.run_dir / "ready" if ready_file else None
        self.editor = editor
        self.scene_arg = next((str(a) for a in args if str(a).endswith((".tscn", ".scn"))), None)

        # The wrapper runs the host program (in a namespace of its own, or under limits).
        command = [str(part) for part in wrapper]
        command += WITHOUT_FILE_OVERRIDE if permission_bits_hold and os.geteuid() == 0 else []
        command += HOST_COMMAND
        # A real Godot draws only with a display: a run that needs pictures gets a virtual one
        # (Xvfb, Mesa's software OpenGL) and the Compatibility renderer.
        self.display = None
        if headless:
            command.append("--headless")
        elif REAL_GODOT is not None:
            self.display = VirtualDisplay()
            command += ["--rendering-driver", "opengl3"]
            if WINDOWS and editor:
                # The editor starts maximized unless asked for a window: on Windows it would fill the
                # screen (X11 without a window manager keeps the size asked for).
                command.append("--windowed")
        if editor:
            command.append("--editor")
        command += ["--path", host_path(project.path)]
        if self.dump_path:
            command += ["--standin-dump-state", str(self.dump_path)]
        if self.ready_path:
            command += ["--standin-ready-file", str(self.ready_path)]
        if REAL_GODOT is None:
            command += ["--standin-map-host", COLLECTOR_NOWHERE]
        command += [str(a) for a in args]
        self.command = command

        self.env = dict(os.environ)
        self.env.update({
            "XDG_DATA_HOME": str(project.xdg / "data"),
            "XDG_CONFIG_HOME": str(project.xdg / "config"),
            "XDG_CACHE_HOME": str(project.xdg / "cache"),
        })
        self.env.pop("GODOT_STANDIN_VERSION", None)
        self.env.pop("GODOT_STANDIN_FEATURES", None)
        if engine_version:
            self.env["GODOT_STANDIN_VERSION"] = engine_version
        if features:
            self.env["GODOT_STANDIN_FEATURES"] = ",".join(features)
        if env:
            self.env.update(env)
        if project.wine is not None:
            self.env = project.wine.environment(self.env)
        self.process = None
        self._stdout_file = None
        self._stderr_file = None

    _counter = 0

    # ---------------------------------------------------------------- life cycle

    def start(self):
        if self.display is not None:
            self.env["DISPLAY"] = self.display.start()
        self._stdout_file = open(self.stdout_path, "wb")
        self._stderr_file = open(self.stderr_path, "wb")
        self.process = subprocess.Popen(self.command, cwd=str(self.project.path), env=self.env,
                                        stdin=subprocess.DEVNULL, stdout=self._stdout_file,
                                        stderr=self._stderr_file, start_new_session=True,
                                        preexec_fn=_end_with_parent)
        return self

    @property
    def running(self):
        return self.process is not None and self.process.poll() is None

    @property
    def returncode(self):
        return None if self.process is None else self.process.poll()

    def wait_ready(self, timeout=None, port=None):
        """Waits until the host has run its first frame (or, with port, until the port accepts).

        A real Godot has no ready file: the editor is ready when the extension has logged its server's
        start (or why it could not) and the scene named on the command line, or else the project's
        main scene, is the edited scene (the first run over a project imports it first); a game when
        the engine has printed its banner."""
        if REAL_GODOT is not None and port is None:
            self._wait_real_ready(timeout or REAL_START_TIMEOUT)
            self._check_traffic_stays_in()
            return self
        deadline = time.monotonic() + (timeout or DEFAULT_TIMEOUT)
        while time.monotonic() < deadline:
            if port is not None:
                if port_open(port):
                    return self
            elif self.ready_path is not None and self.ready_path.exists():
                return self
            if not self.running:
                raise AssertionError("host exited (%s) before it was ready\n%s" % (self.returncode, self.describe()))
            time.sleep(0.02)
        raise AssertionError("host not ready after %.0f s\n%s" % (timeout, self.describe()))

    def _wait_real_ready(self, timeout):
        deadline = time.monotonic() + timeout
        if not self.editor:
            self.wait_for_output("Godot Engine v", timeout=timeout)
            return self
        # The log line, or the port answering where the log lies out of reach (another mount namespace).
        self.wait_until(lambda: SERVER_STARTED.search(self.project.read_log()) or port_open(PORT), deadline,
                        "start of the extension's server")
        if SERVER_LISTENING not in self.project.read_log():
            return self
        if self.scene_arg:
            scene = self.scene_arg if self.scene_arg.startswith("res://") else "res://" + self.scene_arg
            self.wait_until(lambda: "Scene file: %s\n" % scene in _edited_scene_tree(), deadline,
                            "%s open in the editor" % scene)
        elif self.project.main_scene:
            # The main scene opens unless it cannot load (a broken one): then the editor goes on without.
            scene = self.project.main_scene
            scene = scene if scene.startswith("res://") else "res://" + scene
            opened = time.monotonic() + MAIN_SCENE_TIMEOUT
            while time.monotonic() < min(opened, deadline) and "Scene file: %s\n" % scene not in _edited_scene_tree():
                time.sleep(0.05)
        return self

    def _check_traffic_stays_in(self):
        """Under Wine the editor's sockets live in its prefix's wineserver: that server must run in this
        test's network namespace (loopback only), or the editor would listen and post usage events
        elsewhere."""
        wine = self.project.wine
        if wine is None:
            return
        # The editor may count as ready before its server runs (the port answers when a test holds it).
        namespaces = set()
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while not namespaces and self.running and time.monotonic() < deadline:
            namespaces = wine.server_namespaces()
            time.sleep(0 if namespaces else 0.05)
        if self.running and not namespaces:
            raise AssertionError("no wineserver of %s found while the editor runs\n%s" % (wine.path, self.describe()))
        own = os.readlink("/proc/self/ns/net")
        if namespaces - {own}:
            raise AssertionError("the wineserver of %s runs in another network namespace (%s, this test: %s): the "
                                 "editor's traffic would not stay in\n%s"
                                 % (wine.path, ", ".join(sorted(namespaces - {own})), own, self.describe()))

    def wait_until(self, condition, deadline, what):
        while time.monotonic() < deadline:
            if condition():
                return
            if not self.running:
                raise AssertionError("host exited (%s) before %s\n%s" % (self.returncode, what, self.describe()))
            time.sleep(0.05)
        raise AssertionError("no %s in time\n%s" % (what, self.describe()))

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the host to end by itself; returns its exit code."""
        try:
            self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise AssertionError("host still running after %.0f s\n%s" % (timeout, self.describe()))
        finally:
            self._close_files()
        return self.process.returncode

    def stop(self, timeout=DEFAULT_TIMEOUT, stop_signal=signal.SIGTERM):
        """Asks the host to quit (SIGTERM, or the signal given) and waits; kills it if it does not end.
        Returns the exit code."""
        if self.process is None:
            return None
        if self.process.poll() is None:
            try:
                self.process.send_signal(stop_signal)
            except ProcessLookupError:
                pass
            try:
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                self.kill()
                self._close_files()
                raise AssertionError("host ignored %s for %.0f s\n%s" % (signal.Signals(stop_signal).name, timeout,
                                                                          self.describe()))
        self._reap_group()
        self._close_files()
        return self.process.returncode

    def kill(self):
        """Ends the host and everything it started, at once."""
        if self.display is not None and self.process is None:
            self.display.stop()
        if self.process is None:
            return
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            pass
        if self.project.wine is not None:
            self.project.wine.end_server()
        self._close_files()

    def _reap_group(self):
        # Games started by the editor live in the host's session (under Wine, in its prefix); none may
        # outlive it.
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        if self.project.wine is not None:
            self.project.wine.end_server()
        if self.display is not None:
            self.display.stop()

    def _close_files(self):
        for f in (self._stdout_file, self._stderr_file):
            if f is not None and not f.closed:
                f.close()

    # ---------------------------------------------------------------- what it wrote

    @property
    def stdout(self):
        return self.stdout_path.read_text(encoding="utf-8", errors="replace") if self.stdout_path.exists() else ""

    @property
    def stderr(self):
        return self.stderr_path.read_text(encoding="utf-8", errors="replace") if self.stderr_path.exists() else ""

    @property
    def output(self):
        return self.stdout + self.stderr

    @property
    def log_path(self):
        return self.project.log_path

    def wait_for_output(self, text, timeout=DEFAULT_TIMEOUT, stream="output"):
        """Waits until text (a string or a compiled regex) appears in stdout, stderr or both."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            content = getattr(self, stream)
            if (text.search(content) if hasattr(text, "search") else text in content):
                return content
            if not self.running:
                content = getattr(self, stream)
                if (text.search(content) if hasattr(text, "search") else text in content):
                    return content
                raise AssertionError("host exited before printing %r\n%s" % (text, self.describe()))
            time.sleep(0.02)
        raise AssertionError("%r not printed after %.0f s\n%s" % (text, timeout, self.describe()))

    def wait_for_log(self, text, timeout=DEFAULT_TIMEOUT):
        """Waits until text (a string or a compiled regex) is in the extension's log, which gets each
        line just after the line is echoed to the output; returns the log."""
        deadline = time.monotonic() + timeout
        while True:
            log = self.project.read_log()
            if text.search(log) if hasattr(text, "search") else text in log:
                return log
            if time.monotonic() >= deadline:
                raise AssertionError("%r not in the log after %.0f s\n%s" % (text, timeout, self.describe()))
            time.sleep(0.02)

    def dump(self):
        """The state the host wrote at exit (--standin-dump-state). A real Godot has no such hook: in
        the real-engine lane the test ends here as skipped, once its earlier checks have run."""
        if REAL_GODOT is not None:
            raise unittest.SkipTest("the rest needs the stand-in's state dump (--standin-dump-state)")
        if self.dump_path is None or not self.dump_path.exists():
            raise AssertionError("no state dump\n%s" % self.describe())
        return json.loads(self.dump_path.read_text(encoding="utf-8"))

    def describe(self):
        return "command: %s\nexit code: %s\n--- stdout ---\n%s\n--- stderr ---\n%s" % (
            " ".join(self.command), self.returncode, self.stdout[-6000:], self.stderr[-6000:])


# -------------------------------------------------------------------- loopback HTTP


def port_open(port=PORT, host="127.0.0.1"):
    try:
        with socket.create_connection((host, port), timeout=0.2):
            return True
    except OSError:
        return False


def wait_for_port(port=PORT, timeout=DEFAULT_TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if port_open(port):
            return
        time.sleep(0.02)
    raise AssertionError("nothing listens on port %d after %.0f s" % (port, timeout))


def send_raw(data, port=PORT, timeout=10.0, pause=0.05, read=True, shutdown_write=False):
    """Sends bytes (or a list of byte chunks, written separately with a pause between them) and
    returns everything the server sends until it closes the connection (or the timeout)."""
    chunks = [data] if isinstance(data, (bytes, bytearray)) else list(data)
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as sock:
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        for i, chunk in enumerate(chunks):
            if i:
                time.sleep(pause)
            sock.sendall(chunk)
        if shutdown_write:
            sock.shutdown(socket.SHUT_WR)
        if not read:
            return b""
        received = bytearray()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                piece = sock.recv(65536)
            except socket.timeout:
                break
            except ConnectionResetError:
                break
            if not piece:
                break
            received += piece
        return bytes(received)


def read_until_closed(sock, timeout):
    """Everything the server sends on a connection until it closes or resets it; socket.timeout when
    nothing comes for timeout seconds before that."""
    sock.settimeout(timeout)
    received = bytearray()
    try:
        while True:
            piece = sock.recv(65536)
            if not piece:
                break
            received += piece
    except ConnectionResetError:
        pass
    return bytes(received)


def _edited_scene_tree():
    """The edited scene's tree as the extension's tool reports it ("" while the server is not up)."""
    try:
        return tool_call_response("get_scene_tree", timeout=5.0).json().get("content", "")
    except (OSError, ValueError):
        return ""


class Response:
    def __init__(self, raw):
        self.raw = raw
        head, _, self.body = raw.partition(b"\r\n\r\n")
        lines = head.decode("iso-8859-1").split("\r\n")
        self.status_line = lines[0] if lines else ""
        parts = self.status_line.split(" ", 2)
        self.status = int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else None
        self.headers = {}
        for line in lines[1:]:
            name, sep, value = line.partition(":")
            if sep:
                self.headers[name.strip().lower()] = value.strip()

    @property
    def text(self):
        return self.body.decode("utf-8", errors="replace")

    def json(self):
        return json.loads(self.text)

    def __repr__(self):
        return "Response(%r, %r)" % (self.status_line, self.body[:200])


def request_bytes(method, path, body=None, headers=None, port=PORT):
    """The bytes of one HTTP/1.1 request made for a connection of its own."""
    if isinstance(body, str):
        body = body.encode("utf-8")
    all_headers = {"Host": "127.0.0.1:%d" % port, "Connection": "close"}
    if body is not None:
        all_headers["Content-Length"] = str(len(body))
    all_headers.update(headers or {})
    head = "%s %s HTTP/1.1\r\n" % (method, path)
    head += "".join("%s: %s\r\n" % item for item in all_headers.items()) + "\r\n"
    return head.encode("utf-8") + (body or b"")


def http_request(method, path, body=None, headers=None, port=PORT, timeout=10.0):
    """One HTTP/1.1 request on its own connection; returns a Response."""
    return Response(send_raw(request_bytes(method, path, body, headers, port), port=port, timeout=timeout))


def get_json(path, port=PORT, timeout=10.0):
    """GET; returns (status, parsed JSON body)."""
    response = http_request("GET", path, port=port, timeout=timeout)
    return response.status, response.json()


def post_json(path, payload, port=PORT, timeout=10.0):
    """POST a JSON body; returns (status, parsed JSON body)."""
    response = http_request("POST", path, body=json.dumps(payload), port=port, timeout=timeout,
                            headers={"Content-Type": "application/json"})
    return response.status, response.json()


def tool_call_request(name, arguments=None):
    """The bytes of a POST /tools/call with a tool's name and arguments."""
    body = json.dumps({"name": name, "arguments": {} if arguments is None else arguments})
    return request_bytes("POST", CALL_PATH, body, {"Content-Type": "application/json"})


def tool_call_response(name, arguments=None, timeout=10.0):
    """POST /tools/call with a tool's name and arguments; returns the Response as it came."""
    return Response(send_raw(tool_call_request(name, arguments), timeout=timeout))


def call_tool(name, arguments=None, timeout=10.0):
    """POST /tools/call with a tool's name and arguments; returns the parsed reply (status 200)."""
    response = tool_call_response(name, arguments, timeout)
    if response.status != 200:
        raise AssertionError("%s answered with %r" % (name, response))
    return response.json()


# -------------------------------------------------------------------- test case base


class QuorlTestCase(unittest.TestCase):
    """Gives each test a fresh copy of a fixture project and stops every host it started."""

    fixture = "minimal"

    def setUp(self):
        for what, path in (("host program", HOST), ("extension library", EXTENSION)):
            if not path.exists():
                self.fail("%s not found: %s (build first, or set GODOT_STANDIN / QUORL_EXTENSION)" % (what, path))
        self.tmp = Path(tempfile.mkdtemp(prefix="quorl-e2e-"))
        self.hosts = []
        self.project = Project(self.tmp, self.fixture)

    def tearDown(self):
        for host in self.hosts:
            try:
                host.stop(timeout=10)
            except AssertionError:
                host.kill()
        if os.environ.get("QUORL_KEEP_TMP"):
            print("kept %s" % self.tmp, file=sys.stderr)
        else:
            shutil.rmtree(self.tmp, ignore_errors=True)

    def host(self, *args, project=None, **kwargs):
        """A host over the test's project (not started)."""
        host = Host(project or self.project, args=args, **kwargs)
        self.hosts.append(host)
        return host

    def start_editor(self, *args, wait=True, **kwargs):
        host = self.host(*args, editor=True, **kwargs).start()
        if wait:
            host.wait_ready()
        return host

    def start_server(self, *args, **kwargs):
        """Starts an editor and waits until its server accepts connections."""
        host = self.start_editor(*args, **kwargs)
        wait_for_port()
        return host

    def start_game(self, *args, wait=True, **kwargs):
        host = self.host(*args, editor=False, **kwargs).start()
        if wait:
            host.wait_ready()
        return host

    def wait_for_output_panel(self, text, timeout=DEFAULT_TIMEOUT):
        """Waits until the editor's Output panel shows text (read through the errors tool); returns
        the panel's last lines."""
        deadline = time.monotonic() + timeout
        while True:
            shown = self.call("get_godot_errors", line_count=200)["content"]
            if text in shown or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        self.assertIn(text, shown)
        return shown

    def call(self, tool, **arguments):
        """Calls a tool; returns the parsed reply."""
        return call_tool(tool, arguments)

    def ok(self, tool, **arguments):
        """Calls a tool that must succeed; returns its answer."""
        reply = self.call(tool, **arguments)
        self.assertFalse(reply["isError"], (tool, arguments, reply))
        return reply["content"]

    def error(self, tool, *pieces, **arguments):
        """Calls a tool that must fail with a message that begins with "Error: " and holds every piece given;
        returns the message."""
        reply = self.call(tool, **arguments)
        self.assertTrue(reply["isError"], (tool, arguments, reply))
        message = reply["content"]
        self.assertTrue(message.startswith(ERROR_PREFIX), message)
        for piece in pieces:
            self.assertIn(piece, message)
        return message

    def run_host(self, *args, timeout=None, **kwargs):
        """Runs the host to its end (give it --quit-after N); returns the finished Host."""
        host = self.host(*args, **kwargs).start()
        host.wait_exit(timeout or (REAL_START_TIMEOUT if REAL_GODOT else DEFAULT_TIMEOUT))
        return host

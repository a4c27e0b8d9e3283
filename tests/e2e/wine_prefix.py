"""Wine prefixes for the Windows Godot editor run under Wine.

Every project gets a prefix of its own, copied from one template prefix per build (made once, under a
file lock, by the first test that needs it): the template's programs and libraries are hard links, its
registry, settings and user folders are copies. A prefix of its own gives a project its own user://
(inside the prefix, as on Windows) and its own wineserver. Wine creates a program's sockets in the
prefix's wineserver, so a server started in another network namespace would carry the editor's
traffic there: the server of a fresh prefix starts in the namespace of the test that starts the
editor, and server_namespaces() lets the test check that it did.
"""

import fcntl
import os
import shutil
import subprocess
from pathlib import Path

WINE = "wine"
WINESERVER = "wineserver"
# No Mono or Gecko installers, no debug channels.
ENVIRONMENT = {"WINEDLLOVERRIDES": "mscoree,mshtml=", "WINEDEBUG": "-all"}
# The editor settings the Windows editor needs under Wine: with safe save on, the 4.2 editor opens
# files with a share flag Wine's C runtime refuses, so no file could be written.
EDITOR_SETTINGS = """[gd_resource type="EditorSettings" format=3]

[resource]
filesystem/on_save/safe_save_on_backup_then_rename = false
"""
EDITOR_SETTINGS_FILE = "editor_settings-4.tres"
# Files Wine never changes in place: a prefix shares them with the template.
SHARED_SUFFIXES = {".dll", ".exe", ".drv", ".sys", ".nls", ".ocx", ".cpl", ".acm", ".tlb"}
READY_MARK = ".quorl-ready"
TIMEOUT = 120


def windows_path(path):
    """A Linux path as Wine shows it to a Windows program: on drive Z:."""
    return "Z:" + os.path.abspath(str(path))


def _environment(prefix):
    env = dict(os.environ)
    env.update(ENVIRONMENT)
    env["WINEPREFIX"] = str(prefix)
    return env


def _make_template(template):
    """Makes the template prefix and waits for its wineserver to end."""
    env = _environment(template)
    subprocess.run([WINE, "wineboot", "--init"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=TIMEOUT, check=True)
    subprocess.run([WINESERVER, "-w"], env=env, timeout=TIMEOUT, check=True)
    # Wine links the user's folders (Desktop, Documents, ...) to the home folder: they become folders of
    # the prefix, so that nothing a test runs writes outside it.
    for link in list((template / "drive_c" / "users").rglob("*")):
        if link.is_symlink():
            link.unlink()
            link.mkdir()
    (template / READY_MARK).write_text(_wine_version())


def _wine_version():
    return subprocess.run([WINE, "--version"], capture_output=True, text=True, timeout=TIMEOUT, check=True).stdout


def copy_template(template, path):
    """Copies the template prefix to path; the template is made on first use and again for another
    Wine (which would update the prefix's programs in place, in every copy). Concurrent callers wait
    for each other."""
    template = Path(template)
    template.parent.mkdir(parents=True, exist_ok=True)
    mark = template / READY_MARK
    with open(str(template) + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not mark.exists() or mark.read_text() != _wine_version():
            shutil.rmtree(template, ignore_errors=True)
            _make_template(template)
        # The file naming the template's server folder is left out: the copy gets one of its own.
        shutil.copytree(template, path, symlinks=True, copy_function=_link_or_copy,
                        ignore=lambda folder, names: ["wineserver", READY_MARK] if Path(folder) == template else [])


def _link_or_copy(source, target):
    if Path(source).suffix.lower() in SHARED_SUFFIXES:
        os.link(source, target)
    else:
        shutil.copy2(source, target)


class WinePrefix:
    """One project's Wine prefix."""

    def __init__(self, path, template):
        self.path = Path(path)
        copy_template(template, self.path)
        self.user = next(entry.name for entry in (self.path / "drive_c" / "users").iterdir() if entry.name != "Public")
        self.write_editor_settings()

    @property
    def app_data(self):
        """The Roaming application data folder, where the Windows editor keeps its settings and user://."""
        return self.path / "drive_c" / "users" / self.user / "AppData" / "Roaming"

    def write_editor_settings(self):
        folder = self.app_data / "Godot"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / EDITOR_SETTINGS_FILE).write_text(EDITOR_SETTINGS)

    def environment(self, base=None):
        env = dict(base if base is not None else os.environ)
        env.update(ENVIRONMENT)
        env["WINEPREFIX"] = str(self.path)
        return env

    def end_server(self):
        """Ends every program of the prefix and its wineserver."""
        env = self.environment()
        subprocess.run([WINESERVER, "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=TIMEOUT)
        subprocess.run([WINESERVER, "-w"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=TIMEOUT)

    def runs(self, pid):
        """Whether the process pid is a program of this prefix."""
        with open("/proc/%d/environ" % pid, "rb") as environ:
            return ("WINEPREFIX=%s" % self.path).encode() in environ.read().split(b"\0")

    def server_namespaces(self):
        """The network namespaces of the processes working in the prefix's server folder (the
        wineserver): its folder is named after the prefix's device and inode."""
        status = os.stat(self.path)
        folder_name = "server-%x-%x" % (status.st_dev, status.st_ino)
        namespaces = set()
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                if os.path.basename(os.readlink("/proc/%s/cwd" % pid)) == folder_name:
                    namespaces.add(os.readlink("/proc/%s/ns/net" % pid))
            except OSError:
                continue
        return namespaces

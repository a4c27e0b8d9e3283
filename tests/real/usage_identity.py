"""Usage identity files between the two engines: a file written by a real Godot's own encrypted file
access is read by the extension in the stand-in editor, a file the extension wrote in the stand-in is
read by the real Godot, and a file that cannot be read for lack of permission is left as it is (in
the stand-in and in the real editor).

Environment: QUORL_REAL_GODOT (a Godot 4.2 editor binary), GODOT_STANDIN and QUORL_EXTENSION (the
stand-in host and the extension built against it), QUORL_REAL_EXTENSION (the extension built against
godot-cpp). Run as python3 tests/real/usage_identity.py: the tests run again in a network namespace of
their own (loopback only), where no usage event can leave the machine, and without root's rights to
read and write every file; the unreadable files are made beforehand (as root, owned by another user).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
E2E = HERE.parent / "e2e"
sys.path.insert(0, str(E2E))

from quorl_e2e import (PORT, WITHOUT_FILE_OVERRIDE, Project, only_loopback_network, port_open, post_json,  # noqa: E402
                       wait_for_port)
from test_usage_events import UUID_V7, CollectorTestCase  # noqa: E402

REAL_GODOT = os.environ.get("QUORL_REAL_GODOT", "")
REAL_EXTENSION = os.environ.get("QUORL_REAL_EXTENSION", "")
# Set by the outer run for the one inside the namespace: a folder of files no one there can read.
UNREADABLE_DIR = os.environ.get("QUORL_UNREADABLE_DIR", "")
INSIDE = "QUORL_IDENTITY_INSIDE"
NOBODY = 65534

USER_ID_FILE = "quorl_mcp/usage_user_id.dat"
INSTALL_ID_FILE = "quorl_mcp/usage_install_id.dat"
DEFAULT_PASS_PHRASE = "quorl-mcp-usage-identity"
PASS_PHRASE_SETTING = "[quorl_mcp]\n\nusage/identity_pass_phrase=\"%s\"\n"
KNOWN_USER_ID = "0193a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b"
KNOWN_INSTALL_ID = "0193a1b2-c3d4-7a00-9b11-223344556677"
# The real editor imports a fresh project before its server starts.
REAL_EDITOR_TIMEOUT = 120.0

# Writes or reads one identity file with the engine's encrypted file access:
#   -- write PATH PASS_PHRASE TEXT   prints "WROTE PATH"
#   -- read PATH PASS_PHRASE         prints "ID PATH <text>", or "UNREADABLE PATH <error>"
IDENTITY_SCRIPT = """extends SceneTree

func _init():
\tvar args := OS.get_cmdline_user_args()
\tvar path: String = args[1]
\tif args[0] == "write":
\t\tDirAccess.make_dir_recursive_absolute(ProjectSettings.globalize_path(path.get_base_dir()))
\t\tvar file := FileAccess.open_encrypted_with_pass(path, FileAccess.WRITE, args[2])
\t\tfile.store_string(args[3])
\t\tfile.close()
\t\tprint("WROTE " + path)
\telse:
\t\tvar file := FileAccess.open_encrypted_with_pass(path, FileAccess.READ, args[2])
\t\tif file == null:
\t\t\tprint("UNREADABLE %s %d" % [path, FileAccess.get_open_error()])
\t\telse:
\t\t\tprint("ID %s <%s>" % [path, file.get_as_text()])
\tquit()
"""


def file_state(path):
    """What would change if the file were rewritten or replaced."""
    status = os.stat(path)
    return (status.st_ino, status.st_size, status.st_mtime_ns, status.st_uid, status.st_mode)


class IdentityTestCase(CollectorTestCase):
    """Runs the real Godot and the stand-in editor over one project's user:// folder."""

    def setUp(self):
        if not REAL_GODOT:
            self.skipTest("QUORL_REAL_GODOT is not set")
        if not only_loopback_network():
            self.skipTest("a real Godot runs only in a network namespace with nothing but loopback")
        super().setUp()

    # ---------------------------------------------------------------- the real Godot's side

    def run_identity_script(self, *args):
        """Runs the identity script in the real Godot over a project of the same name, and so the same
        user:// folder, as the extension's; returns its output."""
        scripted = self.tmp / "scripted"
        scripted.mkdir(exist_ok=True)
        shutil.copy(self.project.path / "project.godot", scripted / "project.godot")
        (scripted / "identity.gd").write_text(IDENTITY_SCRIPT, encoding="utf-8")
        env = dict(os.environ, XDG_DATA_HOME=str(self.project.xdg / "data"),
                   XDG_CONFIG_HOME=str(self.project.xdg / "config"), XDG_CACHE_HOME=str(self.project.xdg / "cache"))
        done = subprocess.run([REAL_GODOT, "--headless", "--path", str(scripted), "--script", "res://identity.gd",
                               "--"] + list(args), env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=120)
        return done.stdout + done.stderr

    def godot_writes(self, relative, pass_phrase, text):
        output = self.run_identity_script("write", "user://" + relative, pass_phrase, text)
        self.assertIn("WROTE user://" + relative, output)
        self.assertEqual((self.project.user_dir / relative).read_bytes()[:4], b"GDEC")

    def godot_reads(self, relative, pass_phrase):
        output = self.run_identity_script("read", "user://" + relative, pass_phrase)
        for line in output.splitlines():
            if line.startswith(("ID user://" + relative + " <", "UNREADABLE user://" + relative + " ")):
                return line.split(" ", 2)[2]
        self.fail("the real Godot printed no result for %s:\n%s" % (relative, output))

    # ---------------------------------------------------------------- the stand-in's side

    def identifiers_posted(self):
        """Runs the stand-in editor until it posts a batch; returns the batch's user and install ids."""
        collector = self.collector(200)
        host = self.start_with(collector)
        self.call_tools(9)  # with the start-up event, 10 wait: posted at the next flush
        collector.wait_posts(1)
        host.stop()
        properties = collector.batches()[0]["events"][-1]["properties"]
        return properties["user_id"], properties["install_id"]



class IdentityAcrossEnginesTest(IdentityTestCase):
    def test_the_stand_in_reads_identity_files_written_by_godot(self):
        phrase = "a phrase of this project"
        with open(self.project.path / "project.godot", "a", encoding="utf-8") as project:
            project.write("\n" + PASS_PHRASE_SETTING % phrase)
        self.godot_writes(USER_ID_FILE, phrase, KNOWN_USER_ID)
        self.godot_writes(INSTALL_ID_FILE, phrase, KNOWN_INSTALL_ID)
        before = [(self.project.user_dir / name).read_bytes() for name in (USER_ID_FILE, INSTALL_ID_FILE)]

        self.assertEqual(self.identifiers_posted(), (KNOWN_USER_ID, KNOWN_INSTALL_ID))
        after = [(self.project.user_dir / name).read_bytes() for name in (USER_ID_FILE, INSTALL_ID_FILE)]
        self.assertEqual(after, before)

    def test_godot_reads_identity_files_written_by_the_stand_in(self):
        user_id, install_id = self.identifiers_posted()
        self.assertRegex(user_id, UUID_V7)
        self.assertRegex(install_id, UUID_V7)

        self.assertEqual(self.godot_reads(USER_ID_FILE, DEFAULT_PASS_PHRASE), "<%s>" % user_id)
        self.assertEqual(self.godot_reads(INSTALL_ID_FILE, DEFAULT_PASS_PHRASE), "<%s>" % install_id)
        # The check sum is Godot's: another phrase does not open the file (ERR_FILE_CORRUPT).
        self.assertEqual(self.godot_reads(USER_ID_FILE, "another phrase"), "16")


@unittest.skipUnless(UNREADABLE_DIR, "needs the files that the outer run makes")
class UnreadableIdentityFileTest(IdentityTestCase):
    def place_unreadable(self, name, project):
        """Moves a prepared unreadable file (a readable identity for its owner) to the user id's place."""
        target = project.user_dir / USER_ID_FILE
        target.parent.mkdir(parents=True, exist_ok=True)
        os.rename(Path(UNREADABLE_DIR) / name, target)
        with self.assertRaises(PermissionError):
            target.read_bytes()
        return target, file_state(target)

    def test_the_stand_in_leaves_an_unreadable_file_alone(self):
        target, before = self.place_unreadable("stand-in.dat", self.project)
        user_id, install_id = self.identifiers_posted()
        self.assertRegex(user_id, UUID_V7)
        self.assertNotEqual(user_id, KNOWN_USER_ID)
        self.assertEqual(file_state(target), before)
        # The other file is kept as usual.
        self.assertEqual(self.godot_reads(INSTALL_ID_FILE, DEFAULT_PASS_PHRASE), "<%s>" % install_id)

    def test_the_real_editor_leaves_an_unreadable_file_alone(self):
        if not REAL_EXTENSION:
            self.skipTest("QUORL_REAL_EXTENSION is not set")
        project = Project(self.tmp / "real", extension=REAL_EXTENSION)
        target, before = self.place_unreadable("real.dat", project)
        env = dict(os.environ, XDG_DATA_HOME=str(project.xdg / "data"), XDG_CONFIG_HOME=str(project.xdg / "config"),
                   XDG_CACHE_HOME=str(project.xdg / "cache"))
        with open(self.tmp / "real-editor.txt", "wb") as output:
            editor = subprocess.Popen([REAL_GODOT, "--headless", "--editor", "--path", str(project.path)], env=env,
                                      stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                                      start_new_session=True)
            try:
                wait_for_port(timeout=REAL_EDITOR_TIMEOUT)
                status, reply = post_json("/tools/call", {"name": "get_project_info", "arguments": {}})
                self.assertEqual(status, 200, reply)
                self.assertIs(reply["isError"], False, reply)
            finally:
                editor.terminate()
                try:
                    editor.wait(30)
                except subprocess.TimeoutExpired:
                    editor.kill()
                    editor.wait()
        self.assertFalse(port_open(PORT))
        self.assertEqual(file_state(target), before, (self.tmp / "real-editor.txt").read_text(errors="replace"))
        self.assertEqual((project.user_dir / INSTALL_ID_FILE).read_bytes()[:4], b"GDEC")


def make_unreadable_files(folder):
    """Identity files that the tests inside the namespace cannot read or write: readable for their
    owner, another user, where this run may give them away; otherwise readable for no one."""
    source = Path(__file__).resolve().parents[1] / "golden" / "encrypted" / "sample.bin"
    for name in ("stand-in.dat", "real.dat"):
        shutil.copy(source, folder / name)
        try:
            os.chown(folder / name, NOBODY, NOBODY)
            os.chmod(folder / name, 0o600)
        except PermissionError:
            os.chmod(folder / name, 0)


def run_inside_namespace():
    """Runs this file's tests again in a loopback-only network namespace, without root's rights over
    every file there; returns the exit code."""
    env = dict(os.environ, **{INSIDE: "1"})
    with tempfile.TemporaryDirectory(prefix="quorl-unreadable-") as folder:
        make_unreadable_files(Path(folder))
        env["QUORL_UNREADABLE_DIR"] = folder
        return subprocess.call([str(E2E / "run_isolated.sh")] + WITHOUT_FILE_OVERRIDE +
                               [sys.executable, str(Path(__file__).resolve())] + sys.argv[1:], env=env)


if __name__ == "__main__":
    if not os.environ.get(INSIDE):
        sys.exit(run_inside_namespace())
    unittest.main(verbosity=2)

"""The log on a full disk: user:// lies on a small tmpfs of the editor's own mount namespace (read
back through /proc/<pid>/root), so that the archive copy and log lines run out of space for real."""

import os
import re
import shutil
import subprocess
import time
import unittest
from pathlib import Path

from quorl_e2e import STDERR_HELD_BACK, QuorlTestCase, http_request

LOG_ENTRY = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} (INFO|ERROR) \[[^\]]*\] ")
# Mounts a tmpfs over $0, copies the seed $1 into it, then runs the rest of the command line.
MOUNT_SCRIPT = 'mount -t tmpfs -o size="$QUORL_TMPFS_SIZE" tmpfs "$0" && cp -a "$1"/. "$0"/ && shift && exec "$@"'


def can_mount_tmpfs():
    return subprocess.run(["unshare", "-m", "sh", "-c", "mount -t tmpfs tmpfs /mnt"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


@unittest.skipUnless(can_mount_tmpfs(), "needs a mount namespace (unshare -m) to mount a small tmpfs")
class LogOnAFullDiskTest(QuorlTestCase):
    def start_on_small_disk(self, size, log_content, log_mtime):
        # The seed holds what the data folder held (under Wine, the editor settings) and the log.
        seed = self.tmp / "seed"
        data = self.project.data_home
        shutil.copytree(data, seed)
        log = seed / self.project.log_path.relative_to(data)
        log.parent.mkdir(parents=True, exist_ok=True)
        log.write_bytes(log_content)
        os.utime(log, (log_mtime, log_mtime))
        return self.start_server(env={"QUORL_TMPFS_SIZE": size},
                                 wrapper=["unshare", "-m", "sh", "-c", MOUNT_SCRIPT, data, seed])

    def inside(self, host, path):
        """A path of the editor's file system as this process reaches it."""
        return Path("/proc/%d/root%s" % (host.process.pid, path))

    def test_rotation_keeps_the_log_when_the_archive_is_cut_short(self):
        old_lines = b"".join(b"2000-01-01T00:00:00.000 INFO [MCPServer] line %06d of yesterday\n" % i for i in range(11000))
        yesterday = time.time() - 86400
        host = self.start_on_small_disk("1m", old_lines, yesterday)
        log = self.inside(host, self.project.log_path)
        folder = log.parent
        # The log kept every line, and no short archive is left to block the next start's retry.
        self.assertEqual(sorted(p.name for p in folder.iterdir() if p.name.startswith("quorl_mcp")), ["quorl_mcp.log"])
        self.assertTrue(log.read_bytes().startswith(old_lines))
        if STDERR_HELD_BACK:
            shown = self.wait_for_output_panel("the log was not archived")
        else:
            shown = host.wait_for_output("the log was not archived")
        self.assertEqual(shown.count("the log was not archived"), 1)

    def test_an_entry_cut_by_a_full_disk_is_followed_by_a_new_line(self):
        host = self.start_on_small_disk("64k", b"", time.time())
        log = self.inside(host, self.project.log_path)
        filler = log.parent / "filler"
        with open(filler, "wb", buffering=0) as out:
            try:
                while True:
                    out.write(b"\0" * 4096)
            except OSError:
                pass
        # Lines of about 300 bytes until one no longer fits.
        for i in range(40):
            http_request("POST", "/tools/call", body='{"name": "no_such_tool_%02d", "arguments": {"a": "%s"}}' % (i, "x" * 190))
        filler.unlink()
        self.assertEqual(http_request("GET", "/health").text, "OK")
        lines = log.read_text(encoding="utf-8").split("\n")
        self.assertEqual(lines[-1], "")
        whole_calls = [line for line in lines if LOG_ENTRY.match(line) and "Tool call no_such_tool_" in line and line.endswith("}")]
        self.assertLess(len(whole_calls), 40, "the disk did not fill")
        self.assertRegex(lines[-2], LOG_ENTRY.pattern + r"Health check$")


if __name__ == "__main__":
    unittest.main()

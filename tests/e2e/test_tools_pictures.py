"""End to end: editor and running-game screenshots, playing and stopping the game, the game's screenshot service."""

import base64
import os
import signal
import struct
import threading
import time
import unittest
import zlib

from quorl_e2e import QuorlTestCase, call_tool, standin_only

SCREENSHOT_FILE = "quorl_mcp/running_scene_screenshot.png"
GAME_WINDOW = (1152, 648)
BOX_COLOR = (230, 77, 51)  # Color(0.9, 0.3, 0.2)
BACK_COLOR = (26, 51, 153)  # Color(0.1, 0.2, 0.6)
# How long a game (a new process, on a busy machine) may take to show or end; waits end sooner.
GAME_TIMEOUT = 60.0


# ---------------------------------------------------------------- image headers and PNG pixels


def image_size(data, mime_type):
    """(width, height) read from the encoded bytes' own header."""
    if mime_type == "image/png":
        assert data[:8] == b"\x89PNG\r\n\x1a\n", data[:8]
        return struct.unpack(">II", data[16:24])
    if mime_type == "image/jpeg":
        assert data[:2] == b"\xff\xd8", data[:2]
        pos = 2
        while pos < len(data):
            marker, length = data[pos + 1], struct.unpack(">H", data[pos + 2:pos + 4])[0]
            if marker in (0xC0, 0xC1, 0xC2):
                height, width = struct.unpack(">HH", data[pos + 5:pos + 9])
                return width, height
            pos += 2 + length
        raise AssertionError("no JPEG frame header")
    if mime_type == "image/webp":
        assert data[:4] == b"RIFF" and data[8:12] == b"WEBP", data[:16]
        chunk = data[12:16]
        if chunk == b"VP8L":
            assert data[20] == 0x2F
            bits = int.from_bytes(data[21:25], "little")
            return (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1
        if chunk == b"VP8X":
            return int.from_bytes(data[24:27], "little") + 1, int.from_bytes(data[27:30], "little") + 1
        raise AssertionError("unexpected WebP chunk %r" % chunk)
    raise AssertionError("unknown MIME type %s" % mime_type)


def png_pixels(data):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG."""
    width, height = struct.unpack(">II", data[16:24])
    depth, color_type = data[24], data[25]
    assert depth == 8 and color_type in (2, 6), (depth, color_type)
    channels = 3 if color_type == 2 else 4
    pos, idat = 8, b""
    while pos < len(data):
        length = struct.unpack(">I", data[pos:pos + 4])[0]
        kind = data[pos + 4:pos + 8]
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def float32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def scaled(size, scale):
    """A window size times a scale, as the tools compute it: in single precision, truncated."""
    return tuple(int(float32(float32(side) * float32(scale))) for side in size)


def near(color, expected, tolerance=6):
    return all(abs(a - b) <= tolerance for a, b in zip(color, expected))


def image_reply(test, reply, mime_type):
    test.assertFalse(reply["isError"], reply)
    test.assertEqual(reply["type"], "image")
    test.assertEqual(reply["mimeType"], mime_type)
    return base64.b64decode(reply["content"], validate=True)


def game_children(editor):
    """(pid, command line) of the games the editor runs: its running child processes, or under Wine,
    where a started program is no child of the one that started it, the running programs of the
    editor's prefix started with --remote-debug."""
    children = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            if fields[0] == "Z":
                continue
            if editor.project.wine is None and int(fields[1]) != editor.process.pid:
                continue
            if editor.project.wine is not None and not editor.project.wine.runs(int(entry)):
                continue
            with open("/proc/%s/cmdline" % entry, "rb") as cmdline:
                # Wine pads a program's command line with empty arguments.
                argv = cmdline.read().rstrip(b"\0").split(b"\0") + [b""]
            if editor.project.wine is None or b"--remote-debug" in argv:
                children.append((int(entry), argv))
        except (OSError, IndexError, ValueError):
            continue
    return children


class EditorScreenshotTest(QuorlTestCase):
    fixture = "pictures"

    def setUp(self):
        super().setUp()
        # Pictures need a display (in a real Godot, --headless draws nothing).
        self.editor = self.start_server("--resolution", "1920x1080", "res://main.tscn", headless=False)

    def test_formats_and_scales(self):
        data = image_reply(self, call_tool("get_editor_screenshot", {"scale": 1}), "image/png")
        window = image_size(data, "image/png")
        self.assertEqual(window, (1920, 1080))
        self.assertEqual(scaled(window, 0.8), (1536, 864))
        cases = [
            ({}, "image/png", 0.8),
            ({"format": "jpg", "scale": 0.5}, "image/jpeg", 0.5),
            ({"format": "webp", "scale": 1}, "image/webp", 1),
            ({"format": "png", "scale": 2}, "image/png", 2),
            ({"format": "png", "scale": 0.333}, "image/png", 0.333),
        ]
        for arguments, mime_type, scale in cases:
            with self.subTest(arguments=arguments):
                data = image_reply(self, call_tool("get_editor_screenshot", arguments), mime_type)
                self.assertEqual(image_size(data, mime_type), scaled(window, scale))

    def test_picture_shows_the_editor_and_the_edited_scene(self):
        data = image_reply(self, call_tool("get_editor_screenshot", {"scale": 1}), "image/png")
        width, height, rows = png_pixels(data)
        box = sum(1 for row in rows for color in row if near(color, BOX_COLOR))
        self.assertGreater(box, 150 * 100, "the edited scene's box is in the 2D view")
        self.assertTrue(near(rows[2][width // 2], (29, 34, 41)), "the editor's dark title bar")
        # A scene open in the editor does not run its screenshot service.
        time.sleep(1.0)
        self.assertFalse((self.project.user_dir / SCREENSHOT_FILE).exists())

    def test_bad_format_and_scale(self):
        self.error("get_editor_screenshot", "jpg, webp or png", format="PNG")
        for scale in (0, -2):
            with self.subTest(scale=scale):
                data = image_reply(self, call_tool("get_editor_screenshot", {"scale": scale}), "image/png")
                default = image_reply(self, call_tool("get_editor_screenshot"), "image/png")
                self.assertEqual(image_size(data, "image/png"), image_size(default, "image/png"))
        self.assertEqual(self.project.read_log().count("using the default scale 0.8\n"), 2)

    def test_scales_outside_the_picture_bounds(self):
        # Each side of the 1920x1080 picture must come out from 1 to 4096 pixels.
        refusal = ("Error: A scale of %s cannot be honoured for the 1920x1080 picture: the scaled picture must be 1 to "
                   "4096 pixels wide and 1 to 4096 pixels high, so give a scale from 0.001 to 2.1333.")
        for scale, shown in ((1e10, "1e+10"), (1e300, "1e+300"), (1e-4, "0.0001"), (8, "8"), (2.134, "2.134"),
                             (0.0009, "0.0009")):
            with self.subTest(scale=scale):
                reply = call_tool("get_editor_screenshot", {"scale": scale})
                self.assertEqual(reply, {"content": refusal % shown, "isError": True, "type": "text"})
        for scale, size in ((2.1333, (4095, 2303)), (0.001, (1, 1))):
            with self.subTest(scale=scale):
                data = image_reply(self, call_tool("get_editor_screenshot", {"scale": scale}), "image/png")
                self.assertEqual(image_size(data, "image/png"), size)


class RunningGameTest(QuorlTestCase):
    fixture = "pictures"

    def setUp(self):
        super().setUp()
        self.editor = self.start_server(headless=False)

    def test_play_picture_stop(self):
        reply = call_tool("play_scene", {"mode": "main"})
        self.assertEqual(reply, {"content": "Game started (mode: main).", "isError": False, "type": "text"})
        games = game_children(self.editor)
        self.assertEqual(len(games), 1)
        self.assertIn(b"--remote-debug", games[0][1])
        self.assertEqual(games[0][1][-2], b"res://main.tscn")

        # A game's very first capture may precede its first drawn frame: the scene shows within a few.
        deadline = time.monotonic() + GAME_TIMEOUT
        while True:
            data = image_reply(self, call_tool("get_running_scene_screenshot", {"scale": 1}, timeout=30), "image/png")
            width, height, rows = png_pixels(data)
            self.assertEqual((width, height), GAME_WINDOW)
            if near(rows[175][200], BOX_COLOR) or time.monotonic() > deadline:
                break
            time.sleep(0.5)
        self.assertTrue(near(rows[175][200], BOX_COLOR), rows[175][200])
        self.assertTrue(near(rows[400][600], BACK_COLOR), rows[400][600])

        self.error("get_running_scene_screenshot", "A scale of 1e+10 cannot be honoured for the %dx%d picture" % GAME_WINDOW,
                   scale=1e10)

        # The service keeps the file fresh: the next call answers at its first poll, with no retry.
        retries = self.project.read_log().count("Running-game screenshot: retry")
        data = image_reply(self, call_tool("get_running_scene_screenshot", {"format": "jpg"}), "image/jpeg")
        self.assertEqual(image_size(data, "image/jpeg"), scaled(GAME_WINDOW, 0.8))
        self.assertEqual(self.project.read_log().count("Running-game screenshot: retry"), retries)

        reply = call_tool("stop_running_scene")
        self.assertEqual(reply, {"content": "Game stopped.", "isError": False, "type": "text"})
        self.assertEqual(game_children(self.editor), [])
        reply = call_tool("stop_running_scene")
        self.assertEqual(reply, {"content": "Error: No game is running.", "isError": True, "type": "text"})

    def test_play_modes(self):
        self.assertEqual(self.error("play_scene", mode="Main"), "Error: Unknown mode: send mode as current or main.")

        self.assertFalse(call_tool("open_scene", {"scene_path": "res://plain.tscn"})["isError"])
        self.assertEqual(call_tool("play_scene", {"mode": "current"})["content"], "Game started (mode: current).")
        first = game_children(self.editor)
        self.assertEqual([argv[-2] for _, argv in first], [b"res://plain.tscn"])
        # A second start replaces the running game.
        self.assertFalse(call_tool("play_scene", {"mode": "main"})["isError"])
        second = game_children(self.editor)
        self.assertEqual([argv[-2] for _, argv in second], [b"res://main.tscn"])

    def test_game_ending_by_itself_stops_playing(self):
        # A game that cannot load its scene ends at once; the editor notices within a frame or so.
        start = {"code": "func run():\n\tEditorInterface.play_custom_scene(\"res://missing.tscn\")\n"
                         "\treturn EditorInterface.is_playing_scene()"}
        self.assertEqual(call_tool("execute_editor_script", start)["content"], "Result: true")
        playing = {"code": "func run():\n\treturn EditorInterface.is_playing_scene()"}
        deadline = time.monotonic() + GAME_TIMEOUT
        while time.monotonic() < deadline and call_tool("execute_editor_script", playing)["content"] == "Result: true":
            time.sleep(0.05)
        self.assertEqual(call_tool("execute_editor_script", playing)["content"], "Result: false")
        self.assertEqual(game_children(self.editor), [])
        self.assertEqual(call_tool("stop_running_scene")["content"], "Error: No game is running.")

    def test_game_ends_with_the_editor(self):
        self.assertFalse(call_tool("play_scene", {"mode": "main"})["isError"])
        games = game_children(self.editor)
        self.assertEqual(len(games), 1)
        self.assertEqual(self.editor.stop(), -signal.SIGTERM)
        deadline = time.monotonic() + GAME_TIMEOUT
        while time.monotonic() < deadline and os.path.exists("/proc/%d/cmdline" % games[0][0]):
            time.sleep(0.05)
        self.assertFalse(os.path.exists("/proc/%d/cmdline" % games[0][0]), "the game outlived the editor")

    def test_waiting_call_picks_up_a_game_started_meanwhile(self):
        results = []
        waiting = threading.Thread(target=lambda: results.append(call_tool("get_running_scene_screenshot", timeout=30)))
        waiting.start()
        log = self.editor.wait_for_log("Running-game screenshot: retry 2 in seconds: 1\n")
        self.assertIn("No game is running yet; waiting for one.", log)
        self.assertIn("Running-game screenshot: retry 1 in seconds: 0.5\n", log)
        self.assertFalse(results)
        self.assertFalse(call_tool("play_scene", {"mode": "main"})["isError"])
        waiting.join(30)
        self.assertEqual(len(results), 1)
        data = image_reply(self, results[0], "image/png")
        self.assertEqual(image_size(data, "image/png"), scaled(GAME_WINDOW, 0.8))

    def test_bad_arguments_answer_at_once(self):
        self.assertEqual(self.error("get_running_scene_screenshot", scale=0),
                         "Error: The scale must be above 0 (for example 0.5, or 1 for the window's own size).")
        self.assertIn("Refused a scale of zero or less; the default scale is 0.8\n", self.project.read_log())
        self.error("get_running_scene_screenshot", format="gif")
        self.assertNotIn("retry", self.project.read_log())


class NoMainSceneTest(QuorlTestCase):
    fixture = "pictures"

    def test_a_game_that_cannot_start_is_reported(self):
        self.project.remove_main_scene()
        editor = self.start_server(headless=False)
        self.error("play_scene", "The project has no main scene", mode="main")
        self.assertEqual(game_children(editor), [])
        self.assertEqual(call_tool("stop_running_scene")["content"], "Error: No game is running.")

    def test_a_deleted_main_scene_is_not_run(self):
        editor = self.start_server()
        self.project.file("main.tscn").unlink()
        self.assertEqual(self.error("play_scene", mode="main"),
                         "Error: The project's main scene res://main.tscn does not exist (the project setting "
                         "application/run/main_scene names it), so no game was started. Set another main scene in the "
                         "editor's Project Settings, or run the open scene with mode current.")
        # The editor itself runs no main scene whose file is missing.
        code = "func run():\n\tEditorInterface.play_main_scene()\n\treturn EditorInterface.is_playing_scene()"
        self.assertEqual(call_tool("execute_editor_script", {"code": code})["content"], "Result: false")
        self.assertEqual(game_children(editor), [])
        self.assertFalse(self.project.file("main.tscn").exists())


class GameScreenshotServiceTest(QuorlTestCase):
    fixture = "pictures"

    def setUp(self):
        super().setUp()
        # A game loads the extensions that the editor listed for the project.
        self.project.write_extension_list()

    def screenshot(self):
        return self.project.user_dir / SCREENSHOT_FILE

    def wait_for_writes(self, count, timeout=10.0):
        """Modification times of the first count distinct writes of the screenshot file."""
        seen, deadline = [], time.monotonic() + timeout
        while len(seen) < count and time.monotonic() < deadline:
            try:
                mtime = self.screenshot().stat().st_mtime_ns
            except FileNotFoundError:
                mtime = None
            if mtime is not None and (not seen or seen[-1] != mtime):
                seen.append(mtime)
            time.sleep(0.02)
        return seen

    def test_service_saves_the_view_until_it_leaves(self):
        game = self.start_game(headless=False)
        writes = self.wait_for_writes(3, timeout=GAME_TIMEOUT)
        self.assertEqual(len(writes), 3, "the file is rewritten about twice a second")
        # Not at every frame: about six writes in three seconds (a loaded machine bunches a few).
        self.assertLess(len(self.wait_for_writes(100, timeout=3.0)), 10)
        with open(self.screenshot(), "rb") as picture:
            width, height, rows = png_pixels(picture.read())
        self.assertEqual((width, height), GAME_WINDOW)
        self.assertTrue(near(rows[175][200], BOX_COLOR))
        self.assertEqual(self.project.read_log().count("screenshot service started"), 1)

        started = time.monotonic()
        self.assertEqual(game.stop(), -signal.SIGTERM)
        self.assertLess(time.monotonic() - started, 10.0)
        last = self.screenshot().stat().st_mtime_ns
        time.sleep(1.0)
        self.assertEqual(self.screenshot().stat().st_mtime_ns, last)
        # A game killed in the middle of a save may leave its temporary file behind; the picture
        # itself is only ever replaced whole.
        names = sorted(p.name for p in self.screenshot().parent.iterdir() if "screenshot" in p.name)
        self.assertIn(names, (["running_scene_screenshot.png"],
                              ["running_scene_screenshot.png", "running_scene_screenshot.tmp.png"]))
        with open(self.screenshot(), "rb") as picture:
            self.assertEqual(png_pixels(picture.read())[:2], GAME_WINDOW)

    @standin_only("GODOT_STANDIN_EXPORT_TEMPLATE (a game run as an export template)")
    def test_exported_game_writes_nothing(self):
        self.start_game(env={"GODOT_STANDIN_EXPORT_TEMPLATE": "1"}, headless=False)
        time.sleep(1.5)
        self.assertFalse(self.screenshot().exists())
        self.assertNotIn("screenshot service", self.project.read_log())


if __name__ == "__main__":
    unittest.main()

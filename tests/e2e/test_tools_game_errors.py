"""End to end: a game started from the editor reports to the editor's debugger, whose Errors page
the errors tool reads."""

import time
import unittest

from quorl_e2e import QuorlTestCase

# The game reports the missing texture when it loads its main scene.
MAIN_SCENE = """[gd_scene load_steps=2 format=3]

[ext_resource type="Texture2D" path="res://missing.png" id="1_tex"]

[node name="Main" type="Sprite2D"]
texture = ExtResource("1_tex")
"""

# What the game reports, as Godot 4.2 words it.
MISSING_TEXTURE = "  - _load: Resource file not found: res://missing.png (expected type: Texture2D)"
MISSING_DEPENDENCY = ("  - _parse_ext_resource: res://main.tscn:6 - Parse Error: [ext_resource] referenced "
                      "non-existent resource at: res://missing.png")
OUTPUT_HEADING = "=== Last lines of the Output panel ==="
# How long a game started from the editor (a new process, on a busy machine) may take to report.
GAME_TIMEOUT = 120.0


class GameErrorsTest(QuorlTestCase):
    def setUp(self):
        super().setUp()
        self.project.write("main.tscn", MAIN_SCENE)
        # The game started from the editor opens a window: it needs a display.
        self.start_server(headless=False)

    def wait_for(self, *texts, debugger_only=False):
        """Asks for the errors until the answer (or its debugger's part) holds every text (the game's
        lines arrive one by one); returns the whole answer."""
        deadline = time.monotonic() + GAME_TIMEOUT
        answer = ""
        while time.monotonic() < deadline:
            answer = self.ok("get_godot_errors")
            searched = answer.split(OUTPUT_HEADING)[0] if debugger_only else answer
            if all(text in searched for text in texts):
                return answer
            time.sleep(0.2)
        self.fail("%r never all appeared in:\n%s" % (texts, answer))

    def test_game_errors_reach_the_debugger_panel(self):
        # The editor opens the main scene at start and prints its broken dependency itself.
        self.ok("clear_output_logs")
        self.assertIn("=== Debugger: Session 1 ===\n(nothing to show)", self.ok("get_godot_errors"))
        self.ok("play_scene", mode="main")
        answer = self.wait_for(MISSING_TEXTURE, MISSING_DEPENDENCY, debugger_only=True)
        self.assertIn("=== Debugger: Session 1 ===\n\nErrors and warnings of the running game:\n", answer)
        self.assertNotIn(MISSING_TEXTURE, answer.split(OUTPUT_HEADING)[1])

        self.ok("stop_running_scene")
        answer = self.wait_for("--- Debugging process stopped ---")
        # The game's errors stay listed after it stopped; the session's own status is not reported.
        self.assertIn(MISSING_TEXTURE, answer)
        self.assertNotIn("Status:", answer)


if __name__ == "__main__":
    unittest.main()

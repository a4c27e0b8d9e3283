"""End to end: a game started from the editor reports to the editor's debugger, whose Errors page
the errors tool reads."""

import time
import unittest

from quorl_e2e import QuorlTestCase, wait_for_port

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


class GameErrorsTest(QuorlTestCase):
    def setUp(self):
        super().setUp()
        self.project.write("main.tscn", MAIN_SCENE)
        # The game started from the editor opens a window: it needs a display.
        self.start_editor(headless=False)
        wait_for_port()

    def wait_for(self, text, **arguments):
        deadline = time.time() + 20
        answer = ""
        while time.time() < deadline:
            answer = self.ok("get_godot_errors", **arguments)
            if text in answer:
                return answer
            time.sleep(0.2)
        self.fail("%r never appeared in:\n%s" % (text, answer))

    def test_game_errors_reach_the_debugger_panel(self):
        # The editor opens the main scene at start and prints its broken dependency itself.
        self.ok("clear_output_logs")
        self.assertIn("=== Debugger: Session 1 ===\n(nothing to show)", self.ok("get_godot_errors"))
        self.ok("play_scene", mode="main")
        answer = self.wait_for("Errors and warnings of the running game:")
        self.assertIn("=== Debugger: Session 1 ===\n\nErrors and warnings of the running game:\n", answer)
        self.assertIn(MISSING_TEXTURE, answer)
        self.assertIn(MISSING_DEPENDENCY, answer)
        self.assertNotIn(MISSING_TEXTURE, answer.split("=== Last lines of the Output panel ===")[1])

        self.ok("stop_running_scene")
        answer = self.wait_for("--- Debugging process stopped ---")
        # The game's errors stay listed after it stopped; the session's own status is not reported.
        self.assertIn(MISSING_TEXTURE, answer)
        self.assertNotIn("Status:", answer)


if __name__ == "__main__":
    unittest.main()

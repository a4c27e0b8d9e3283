"""End to end: scenes that the editor opens, changes through the tools and saves come out as the Godot 4.2 editor
wrote them (tests/golden/editor_saves: each scene, and the file the editor saved after the same change)."""

import re
import unittest

from quorl_e2e import REPO, QuorlTestCase

GOLDEN = REPO / "tests" / "golden" / "editor_saves"


def normalized(text):
    """The scene text with the uid that a save gives a scene without one replaced by a marker."""
    return re.sub(r'^(\[gd_scene [^\n]*)uid="uid://[a-y0-8]+"', r'\1uid="uid://*"', text)


class EditorSavesTest(QuorlTestCase):
    maxDiff = None

    def setUp(self):
        super().setUp()
        for source in GOLDEN.iterdir():
            if not source.name.endswith(".saved.tscn"):
                self.project.write(source.name, source.read_text(encoding="utf-8"))
        self.project.remove_main_scene()
        self.start_server()

    def assertSavedAsTheEditor(self, scene):
        expected = (GOLDEN / (scene + ".saved.tscn")).read_text(encoding="utf-8")
        self.assertEqual(normalized(self.project.read(scene + ".tscn")), normalized(expected))

    def test_connection_of_a_signal_that_a_script_declares_is_kept(self):
        self.ok("open_scene", scene_path="res://signals.tscn")
        self.ok("update_property", node_path="Player", property_path="position", value="Vector2(3, 4)")
        self.assertSavedAsTheEditor("signals")

    def test_copy_of_an_editable_instance_holds_the_nodes_added_inside_it(self):
        self.ok("open_scene", scene_path="res://holder.tscn")
        self.assertTrue(self.ok("duplicate_node", node_path="Holder", new_name="Holder2").endswith("Holder2"))
        self.assertSavedAsTheEditor("holder")

    def test_scene_with_a_shader_material_of_a_shader_file_opens_and_saves(self):
        self.ok("open_scene", scene_path="res://shader.tscn")
        self.ok("update_property", node_path="Sprite", property_path="position", value="Vector2(3, 4)")
        self.assertSavedAsTheEditor("shader")


if __name__ == "__main__":
    unittest.main()

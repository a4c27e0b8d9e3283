"""End to end: a scene built only through the tools is saved as the Godot 4.2 editor saved the same scene."""

import re
import struct
import unittest
import zlib

from quorl_e2e import REPO, QuorlTestCase

GOLDEN = REPO / "tests" / "golden" / "scenes"


def blank_png(width, height):
    """A fully transparent RGBA8 image, as Image.create(w, h, false, FORMAT_RGBA8).save_png writes its pixels."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + b"\x00" * (4 * width) for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def normalized(text):
    """The scene text with the parts that are random on every save replaced by markers."""
    text = re.sub(r'^(\[gd_scene [^\n]*)uid="uid://[a-y0-8]+"', r'\1uid="uid://*"', text)
    text = re.sub(r'"(\d+)_[a-z0-9]{5}"', r'"\1_*"', text)
    return re.sub(r'"([A-Za-z0-9]+)_[a-z0-9]{5}"', r'"\1_*"', text)


class GoldenSceneTest(QuorlTestCase):
    maxDiff = None
    def setUp(self):
        super().setUp()
        (self.project.path / "hero.png").write_bytes(blank_png(16, 16))
        self.project.write("hero.png.import", (GOLDEN / "hero.png.import").read_text(encoding="utf-8"))
        self.project.write("enemy_editor.tscn", (GOLDEN / "enemy_editor.tscn").read_text(encoding="utf-8"))
        self.project.write("logic.gd", "extends Node\n\n@export var speed := 5.0\n")
        self.start_server()

    def test_level_scene_matches_the_editor(self):
        self.ok("create_scene", scene_path="res://level_editor.tscn", root_node_type="Node2D", root_node_name="Level")
        self.ok("add_node", parent_path="Level", node_type="Sprite2D", node_name="Hero")
        self.ok("update_property", node_path="Hero", property_path="position", value="Vector2(10, 20)")
        self.ok("update_property", node_path="Hero", property_path="texture", value="load:res://hero.png")
        self.ok("add_node", parent_path="Level", node_type="CollisionShape2D", node_name="Body")
        self.ok("add_resource", node_path="Body", property_path="shape", resource="RectangleShape2D",
                resource_properties='{"size": "Vector2(32, 16)"}')
        self.ok("add_node", parent_path="Level", node_type="Control", node_name="Hud")
        self.ok("set_anchor_preset", node_path="Hud", preset="full_rect")
        self.ok("add_node", parent_path="Hud", node_type="Label", node_name="Label")
        self.ok("update_property", node_path="Hud/Label", property_path="text", value='"Hi\\n\\"quoted\\""')
        self.ok("add_node", parent_path="Level", node_type="Node", node_name="Logic")
        self.ok("update_property", node_path="Logic", property_path="script", value="load:res://logic.gd")
        self.ok("add_scene", parent_path="Level", scene_path="res://enemy_editor.tscn", node_name="Enemy")
        self.ok("update_property", node_path="Enemy", property_path="position", value="Vector2(100, 50)")

        # The instance as the editor instances a scene: linked to its file, which the editor's node line names alone.
        golden = (GOLDEN / "level_editor_linked.tscn").read_text(encoding="utf-8")
        self.assertEqual(normalized(self.project.read("level_editor.tscn")), normalized(golden))
        # Moving and deleting: the moved node becomes the last child, the deleted one and its section go.
        # (Keeping the global transform would write the Label's offsets from its size, which follows font metrics.)
        self.ok("move_node", node_path="Hud/Label", new_parent_path="Level", keep_global_transform=False)
        self.ok("delete_node", node_path="Hud")
        hud = golden[golden.index('[node name="Hud"'):golden.index('[node name="Logic"')]
        label = '\n[node name="Label" type="Label" parent="."]\ntext = "Hi\n\\"quoted\\""\n'
        self.assertEqual(normalized(self.project.read("level_editor.tscn")), normalized(golden.replace(hud, "") + label))

if __name__ == "__main__":
    unittest.main()

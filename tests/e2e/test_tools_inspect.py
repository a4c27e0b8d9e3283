"""End to end: the scene tree, scene file, project information and UID tools over HTTP."""

import re
import unittest

from quorl_e2e import QuorlTestCase


LEVEL_UID = "uid://b4rq2xqjvm0sa"
ENEMY_UID = "uid://c8w2tq3x4k5ae"

LEVEL_SCENE = """[gd_scene load_steps=3 format=3 uid="uid://b4rq2xqjvm0sa"]

[ext_resource type="PackedScene" uid="uid://c8w2tq3x4k5ae" path="res://enemy.tscn" id="1_enemy"]
[ext_resource type="Script" path="res://logic.gd" id="2_logic"]

[node name="Level" type="Node2D"]

[node name="World" type="Node3D" parent="."]
visible = false

[node name="Mesh" type="Node3D" parent="World"]

[node name="Enemy" parent="." instance=ExtResource("1_enemy")]

[node name="HUD" type="CanvasLayer" parent="."]
visible = false

[node name="Panel" type="Control" parent="HUD"]
layout_mode = 3
anchors_preset = 0

[node name="Logic" type="Node" parent="."]
script = ExtResource("2_logic")
"""

ENEMY_SCENE = """[gd_scene format=3 uid="uid://c8w2tq3x4k5ae"]

[node name="Enemy" type="Node2D"]

[node name="Look" type="Sprite2D" parent="."]
"""

LEVEL_TREE = """Scene file: res://level.tscn
Level (Node2D) [scene: res://level.tscn]
├── World (Node3D) [hidden]
│   └── Mesh (Node3D)
├── Enemy (Node2D) [scene: res://enemy.tscn]
│   └── Look (Sprite2D)
├── HUD (CanvasLayer) [hidden]
│   └── Panel (Control)
└── Logic (Node) [script: res://logic.gd]
"""

CRLF_SCENE = '[gd_scene format=3]\r\n\r\n[node name="Windows" type="Node"]\r\n'

# Digits of a UID text, most significant first.
UID_DIGITS = "abcdefghijklmnopqrstuvwxy012345678"


def uid_number(text):
    number = 0
    for digit in text[len("uid://"):]:
        number = number * len(UID_DIGITS) + UID_DIGITS.index(digit)
    return number


class ToolsInspectTest(QuorlTestCase):
    def setUp(self):
        super().setUp()
        self.project.write("level.tscn", LEVEL_SCENE)
        self.project.write("enemy.tscn", ENEMY_SCENE)
        self.project.write("logic.gd", "extends Node\n")
        (self.project.path / "crlf.tscn").write_bytes(CRLF_SCENE.encode("utf-8"))
        # The editor starts without an edited scene; each test opens what it needs.
        self.project.remove_main_scene()
        self.start_server()

    def open(self, path):
        self.ok("open_scene", scene_path=path)

    def test_without_an_open_scene(self):
        self.assertIn("No scene is open", self.error("get_scene_tree"))
        self.assertIn("No scene is open", self.error("get_scene_file_content"))
        info = self.ok("get_project_info")
        self.assertIn("\nEdited scene: (no scene open)\n\nContents of res://project.godot:\n", info)

    def test_scene_tree(self):
        self.open("res://level.tscn")
        self.assertEqual(self.ok("get_scene_tree"), LEVEL_TREE)
        # Arguments are not read.
        self.assertEqual(self.ok("get_scene_tree", anything="at all"), LEVEL_TREE)

    def test_scene_file_content_is_the_file_on_disk(self):
        self.open("res://level.tscn")
        self.assertEqual(self.ok("get_scene_file_content"), "Scene file: res://level.tscn\n\n" + LEVEL_SCENE)

        # The file as it is on disk now, not the live scene.
        changed = LEVEL_SCENE.replace("visible = false", "visible = true")
        self.project.write("level.tscn", changed)
        self.assertEqual(self.ok("get_scene_file_content"), "Scene file: res://level.tscn\n\n" + changed)
        self.assertIn("World (Node3D) [hidden]", self.ok("get_scene_tree"))

        self.open("res://crlf.tscn")
        self.assertEqual(self.ok("get_scene_file_content"), "Scene file: res://crlf.tscn\n\n" + CRLF_SCENE)

    def test_project_info(self):
        self.open("res://level.tscn")
        info = self.ok("get_project_info")
        match = re.match(r"Godot version: (\d+\.\d+\.\d+-\S+ \(\S+\))\nEdited scene: (.*)\n\nContents of res://project.godot:\n",
                         info)
        self.assertIsNotNone(match, info)
        self.assertEqual(match.group(2), "res://level.tscn")
        self.assertEqual(info[match.end():], self.project.read("project.godot"))

    def test_project_info_without_project_file(self):
        # The editor has read its settings; the tool reads the file again and reports that it is gone.
        self.project.file("project.godot").unlink()
        self.assertEqual(self.error("get_project_info"),
                         "Error: Could not open the project file res://project.godot for reading.")

    def test_uid_conversions(self):
        # A scene saved by the editor gets a UID of its own.
        self.ok("create_scene", scene_path="res://made.tscn", root_node_type="Node", root_node_name="Made")
        made_uid = re.search(r'uid="(uid://[a-y0-8]+)"', self.project.read("made.tscn")).group(1)
        for path, uid in (("res://made.tscn", made_uid), ("res://level.tscn", LEVEL_UID), ("res://enemy.tscn", ENEMY_UID)):
            self.assertEqual(self.ok("project_path_to_uid", project_path=path),
                             "UID: %s\nUID number: %d" % (uid, uid_number(uid)))
            self.assertEqual(self.ok("uid_to_project_path", uid=uid), "Project path: " + path)
        # The editor keeps a deleted file's UID registered: the file's absence is an error.
        self.ok("delete_scene", scene_path="res://level.tscn")
        self.assertEqual(self.error("uid_to_project_path", uid=LEVEL_UID),
                         "Error: This UID was registered for res://level.tscn, but that file no longer exists (it was "
                         "deleted or moved); project_path_to_uid gives the UID of an existing file.")

    def test_uid_errors_in_order(self):
        empty = self.error("uid_to_project_path", uid="uid://")
        unprefixed = self.error("uid_to_project_path", uid="b4rq2xqjvm0sa")
        self.assertNotEqual(empty, unprefixed)
        self.assertNotIn("b4rq2xqjvm0sa", unprefixed)
        self.assertEqual(self.error("uid_to_project_path", uid="uid://aaaaaaab"),
                         "Error: No resource of the project has this UID (it may be mistyped, or its file was deleted). "
                         "project_path_to_uid gives the UID of an existing file.")

        unprefixed_path = self.error("project_path_to_uid", project_path="level.tscn")
        self.assertIn("'level.tscn'", unprefixed_path)
        self.assertIn("project_path=level.tscn", unprefixed_path)
        self.assertNotEqual(self.error("project_path_to_uid", project_path="res://"), unprefixed_path)
        self.assertIn("'res://../level.tscn'", self.error("project_path_to_uid", project_path="res://../level.tscn"))
        no_uid = ("Error: No UID is known for this path: the file does not exist, or it is a kind of file that has no "
                  "UID (such as a script or a plain text file).")
        self.assertEqual(self.error("project_path_to_uid", project_path="res://missing.tscn"), no_uid)
        self.assertEqual(self.error("project_path_to_uid", project_path="res://logic.gd"), no_uid)


if __name__ == "__main__":
    unittest.main()

"""End to end: the anchor tools and the scene file tools over HTTP, with the saved files read back."""

import json
import os
import re
import struct
import subprocess
import unittest

from quorl_e2e import REPO, QuorlTestCase, get_json


ENEMY_UID = "uid://c8w2tq3x4k5ae"
ENEMY_SCENE = """[gd_scene format=3 uid="uid://c8w2tq3x4k5ae"]

[node name="Enemy" type="Node2D"]

[node name="Look" type="Sprite2D" parent="."]
"""

BROKEN_SCENE = """[gd_scene load_steps=2 format=3]

[ext_resource type="PackedScene" path="res://missing_base.tscn" id="1_base"]

[node name="Broken" instance=ExtResource("1_base")]
"""

LEVEL_UID = "uid://b7lvq3n0d4kfx"
LEVEL_SCENE = """[gd_scene format=3 uid="%s"]

[node name="Level" type="Node2D"]
""" % LEVEL_UID

# A scene whose root has values of its own.
BODY_SCENE = """[gd_scene load_steps=2 format=3]

[sub_resource type="RectangleShape2D" id="RectangleShape2D_1"]
size = Vector2(10, 10)

[node name="Sub" type="StaticBody2D"]
position = Vector2(5, 5)

[node name="Shape" type="CollisionShape2D" parent="."]
shape = SubResource("RectangleShape2D_1")
"""

# A 1152x648 root with one 100x40 panel at (10, 10) per case, as in the golden rows.
PANELS = ("Centered", "KeptBottomRight", "UnfittedFullRect", "Strip", "TopWide", "Swapped", "Whole")


def ui_scene():
    text = """[gd_scene format=3]

[node name="UI" type="Control"]
layout_mode = 3
anchors_preset = 0
offset_right = 1152.0
offset_bottom = 648.0
"""
    for name in PANELS:
        text += """
[node name="%s" type="Control" parent="."]
layout_mode = 0
offset_left = 10.0
offset_top = 10.0
offset_right = 110.0
offset_bottom = 50.0
""" % name
    text += """
[node name="Sprite" type="Node2D" parent="."]
"""
    return text


LAYOUT_KEYS = ("anchor_left", "anchor_top", "anchor_right", "anchor_bottom",
               "offset_left", "offset_top", "offset_right", "offset_bottom")


def node_layout(scene_text, name):
    """The anchors and offsets that a saved scene gives a node (absent properties are 0)."""
    match = re.search(r'^\[node name="%s"[^\n]*\]\n(.*?)(?=^\[|\Z)' % re.escape(name), scene_text, re.M | re.S)
    if match is None:
        raise AssertionError("node %s not in\n%s" % (name, scene_text))
    layout = dict.fromkeys(LAYOUT_KEYS, 0.0)
    for key, value in re.findall(r"^(\w+) = (.*)$", match.group(1), re.M):
        if key in layout:
            layout[key] = float(value)
    return layout


def golden_layout(case, preset):
    with open(REPO / "tests" / "golden" / "control.jsonl", encoding="utf-8") as rows:
        for line in rows:
            row = json.loads(line)
            if row["case"] == case and row.get("preset") == preset:
                return {key: row["state"][key] for key in LAYOUT_KEYS}
    raise AssertionError("no golden row %r for preset %d" % (case, preset))


def float32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def normalized(scene_text):
    """Scene text with the random parts (the scene's new UID, resource ids) replaced by markers."""
    text = re.sub(r'^(\[gd_scene [^\n]*)uid="uid://[a-y0-8]+"', r'\1uid="uid://*"', scene_text)
    return re.sub(r'"(\d+)_[a-z0-9]{5}"', r'"\1_*"', text)


class ToolsScenesTest(QuorlTestCase):
    def setUp(self):
        super().setUp()
        self.project.write("ui.tscn", ui_scene())
        self.project.write("enemy.tscn", ENEMY_SCENE)
        # An inherited scene whose base scene is gone: it loads, but instancing it gives no node.
        self.project.write("broken.tscn", BROKEN_SCENE)
        self.project.write("logic.gd", "extends Node\n")
        self.project.write("notes.txt", "not a scene\n")
        # The editor starts without an edited scene; each test opens what it needs.
        self.project.remove_main_scene()

    def test_links_that_lead_out_of_the_project_are_refused(self):
        outside = self.tmp / "outside"
        outside.mkdir()
        (outside / "victim.tscn").write_text(ENEMY_SCENE)
        os.symlink(outside, self.project.file("ext"))
        os.symlink(outside / "victim.tscn", self.project.file("link.tscn"))
        (self.project.path / "levels").mkdir()
        os.symlink(self.project.path / "levels", self.project.file("alias"))
        self.start_server()
        self.ok("open_scene", scene_path="res://enemy.tscn")
        for tool, arguments in (
                ("create_scene", {"scene_path": "res://ext/new.tscn", "root_node_type": "Node", "root_node_name": "N"}),
                ("create_scene", {"scene_path": "res://ext/deeper/new.tscn", "root_node_type": "Node",
                                  "root_node_name": "N"}),
                ("delete_scene", {"scene_path": "res://ext/victim.tscn"}),
                ("delete_scene", {"scene_path": "res://link.tscn"}),
                ("delete_scene", {"scene_path": "res://ext\\victim.tscn"}),
                ("open_scene", {"scene_path": "res://./ext//victim.tscn"}),
                ("open_scene", {"scene_path": "res://ext/victim.tscn"}),
                ("add_scene", {"parent_path": "Enemy", "scene_path": "res://link.tscn", "node_name": "V"})):
            self.assertIn("leads outside the project folder", self.error(tool, **arguments), tool)
        self.assertEqual(sorted(p.name for p in outside.iterdir()), ["victim.tscn"])
        self.assertEqual((outside / "victim.tscn").read_text(), ENEMY_SCENE)
        # A link that stays inside the project is a path of the project.
        self.ok("create_scene", scene_path="res://alias/new.tscn", root_node_type="Node", root_node_name="N")
        self.assertTrue((self.project.path / "levels" / "new.tscn").exists())

    def assertLayout(self, actual, expected, what):
        for key in LAYOUT_KEYS:
            self.assertAlmostEqual(actual[key], expected[key], places=2, msg="%s: %s" % (what, key))

    # ------------------------------------------------------------------ anchors

    def test_anchor_checks_come_in_order(self):
        self.start_server()
        names = ("top_left, center_top, top_right, center_left, center, center_right, bottom_left, center_bottom, "
                 "bottom_right, left_wide, top_wide, right_wide, bottom_wide, vcenter_wide, hcenter_wide, full_rect")
        # Argument checks come before the scene checks.
        self.assertEqual(self.error("set_anchor_preset", node_path="Nowhere", preset="Sideways"),
                         "Error: Unknown anchor preset 'sideways'. Use one of: " + names)
        self.assertEqual(self.error("set_anchor_preset", node_path="Nowhere", preset=""),
                         "Error: Unknown anchor preset ''. Use one of: " + names)
        self.assertIn("No scene is open", self.error("set_anchor_preset", node_path="Nowhere", preset="center"))
        self.assertIn("'anchor_top' must be between 0.0 and 1.0",
                      self.error("set_anchor_values", node_path="Nowhere", anchor_top=-0.01, anchor_bottom=1,
                                 anchor_left=0, anchor_right=1))
        # The first offending value in the order top, bottom, left, right.
        self.assertEqual(self.error("set_anchor_values", node_path="Nowhere", anchor_top=0, anchor_bottom=1.01,
                                    anchor_left=-5, anchor_right=1),
                         "Error: 'anchor_bottom' must be between 0.0 and 1.0 (a fraction of the parent's size); "
                         "received 1.00999999046326.")
        self.assertIn("No scene is open", self.error("set_anchor_values", node_path="Nowhere", anchor_top=0,
                                                     anchor_bottom=1, anchor_left=0, anchor_right=1))

        self.ok("open_scene", scene_path="res://ui.tscn")
        before = self.project.read("ui.tscn")
        self.assertIn("Nowhere", self.error("set_anchor_preset", node_path="Nowhere", preset="center"))
        not_control = self.error("set_anchor_preset", node_path="Sprite", preset="center")
        self.assertTrue(not_control.endswith("Its class: Node2D"), not_control)
        self.assertEqual(self.error("set_anchor_values", node_path="UI/Sprite", anchor_top=0, anchor_bottom=1,
                                    anchor_left=0, anchor_right=1), not_control)
        self.assertIn("Nowhere", self.error("set_anchor_values", node_path="Nowhere", anchor_top=0, anchor_bottom=1,
                                            anchor_left=0, anchor_right=1))
        self.assertEqual(self.project.read("ui.tscn"), before)

    def test_anchor_preset_description_says_what_the_tool_does(self):
        self.start_server()
        status, listing = get_json("/tools/list")
        self.assertEqual(status, 200)
        preset = next(tool for tool in listing["tools"] if tool["name"] == "set_anchor_preset")
        description = preset["description"]
        # The offsets are fitted to the node's minimum size (test_anchors_match_the_engine), which the editor's menu
        # does not do; the description says so and names the parameter that keeps the size.
        self.assertIn("minimum size", description)
        self.assertIn("does not keep the node's size", description)
        named = set(re.findall(r"\b[a-z]+_offsets\b", description))
        self.assertIn("fit_offsets", named)
        self.assertLessEqual(named, set(preset["inputSchema"]["properties"]))

    def test_anchors_match_the_engine(self):
        self.start_server()
        self.ok("open_scene", scene_path="res://ui.tscn")
        fitted = "Anchor preset applied, offsets fitted to it, and the scene saved."
        not_fitted = "Anchor preset applied (offsets not fitted to it) and the scene saved."
        self.assertEqual(self.ok("set_anchor_preset", node_path="Centered", preset="CENTER"), fitted)
        self.assertEqual(self.ok("set_anchor_preset", node_path="UI/KeptBottomRight", preset="Bottom_Right",
                                 keep_offsets=True, fit_offsets=False), not_fitted)
        self.assertEqual(self.ok("set_anchor_preset", node_path="/UI/UnfittedFullRect", preset="full_rect",
                                 fit_offsets=False), not_fitted)
        self.assertEqual(self.ok("set_anchor_preset", node_path="Strip", preset="hcenter_wide"), fitted)
        self.assertEqual(self.ok("set_anchor_preset", node_path="TopWide", preset="top_wide", keep_offsets=True),
                         fitted)
        self.assertEqual(self.ok("set_anchor_values", node_path="Swapped", anchor_top=0.8, anchor_bottom=0.2,
                                 anchor_left=0.1, anchor_right=0.9),
                         "Anchors set and the scene saved: top=0.20000000298023, bottom=0.80000001192093, "
                         "left=0.10000000149012, right=0.89999997615814")
        self.assertEqual(self.ok("set_anchor_values", node_path="Whole", anchor_top=0, anchor_bottom=1.0,
                                 anchor_left=0.0, anchor_right=1),
                         "Anchors set and the scene saved: top=0, bottom=1, left=0, right=1")

        saved = self.project.read("ui.tscn")
        minsize = "set_anchors_preset(p, false) then set_offsets_preset(p, PRESET_MODE_MINSIZE, 0)"
        self.assertLayout(node_layout(saved, "Centered"), golden_layout(minsize, 8), "center")
        self.assertLayout(node_layout(saved, "KeptBottomRight"),
                          golden_layout("set_anchors_preset(p, keep_offsets=true)", 3), "bottom right, kept")
        self.assertLayout(node_layout(saved, "UnfittedFullRect"),
                          golden_layout("set_anchors_preset(p, keep_offsets=false)", 15), "full rect, not fitted")
        self.assertLayout(node_layout(saved, "Strip"), golden_layout(minsize, 14), "hcenter wide")
        self.assertLayout(node_layout(saved, "TopWide"), golden_layout(minsize, 10), "top wide")

        # The panel keeps its place: each offset is its edge's position minus the anchor's share.
        anchors = {"anchor_top": float32(0.2), "anchor_bottom": float32(0.8), "anchor_left": float32(0.1),
                   "anchor_right": float32(0.9)}
        expected = dict(anchors)
        expected.update({
            "offset_top": 10 - anchors["anchor_top"] * 648, "offset_bottom": 50 - anchors["anchor_bottom"] * 648,
            "offset_left": 10 - anchors["anchor_left"] * 1152, "offset_right": 110 - anchors["anchor_right"] * 1152,
        })
        self.assertLayout(node_layout(saved, "Swapped"), expected, "values")
        whole = node_layout(saved, "Whole")
        self.assertEqual((whole["anchor_right"], whole["anchor_bottom"]), (1.0, 1.0))

    # ------------------------------------------------------------------ scene files

    def test_create_add_open_delete(self):
        self.start_server()
        # Paths are checked before the edited scene is looked at.
        self.assertIn("'enemy.tscn'", self.error("add_scene", parent_path="Level", scene_path="enemy.tscn",
                                                 node_name="Enemy"))
        self.assertIn("scene_path=enemy.tscn", self.error("add_scene", parent_path="Level", scene_path="enemy.tscn",
                                                          node_name="Enemy"))
        self.assertIn("res://ghost.tscn", self.error("add_scene", parent_path="Level", scene_path="res://ghost.tscn",
                                                     node_name="Enemy"))
        self.assertIn("No scene is open", self.error("add_scene", parent_path="Level", scene_path="res://enemy.tscn",
                                                     node_name="Enemy"))

        created = "Scene created, saved and opened in the editor."
        self.assertEqual(self.ok("create_scene", scene_path="res://levels/first/level.tscn", root_node_type="Node2D",
                                 root_node_name="Level"), created)
        self.assertEqual(normalized(self.project.read("levels/first/level.tscn")),
                         '[gd_scene format=3 uid="uid://*"]\n\n[node name="Level" type="Node2D"]\n')
        self.assertEqual(self.ok("get_scene_tree"),
                         "Scene file: res://levels/first/level.tscn\n"
                         "Level (Node2D) [scene: res://levels/first/level.tscn]\n")

        added = "Scene instance added and the scene saved."
        self.assertEqual(self.ok("add_scene", parent_path="Level", scene_path="res://enemy.tscn", node_name="Enemy"),
                         added)
        self.assertEqual(normalized(self.project.read("levels/first/level.tscn")),
                         '[gd_scene load_steps=2 format=3 uid="uid://*"]\n\n'
                         '[ext_resource type="PackedScene" uid="%s" path="res://enemy.tscn" id="1_*"]\n\n'
                         '[node name="Level" type="Node2D"]\n\n'
                         '[node name="Enemy" parent="." instance=ExtResource("1_*")]\n' % ENEMY_UID)
        tree = ("Scene file: res://levels/first/level.tscn\n"
                "Level (Node2D) [scene: res://levels/first/level.tscn]\n"
                "└── Enemy (Node2D) [scene: res://enemy.tscn]\n"
                "    └── Look (Sprite2D)\n")
        self.assertEqual(self.ok("get_scene_tree"), tree)

        # Refusals change nothing.
        saved = self.project.read("levels/first/level.tscn")
        clash = "Error: The parent already has a child with this name; choose another node_name."
        self.assertEqual(self.error("add_scene", parent_path="Level", scene_path="res://enemy.tscn",
                                    node_name="Enemy"), clash)
        self.assertEqual(self.error("add_scene", parent_path="/Level", scene_path="res://enemy.tscn",
                                    node_name="Enemy"), clash)
        self.assertIn("Nowhere", self.error("add_scene", parent_path="Nowhere", scene_path="res://enemy.tscn",
                                            node_name="Other"))
        self.assertIn("res://logic.gd", self.error("add_scene", parent_path="Level", scene_path="res://logic.gd",
                                                   node_name="Other"))
        self.assertEqual(self.error("add_scene", parent_path="Level", scene_path="res://broken.tscn",
                                    node_name="Other"),
                         "Error: The scene file loads but gives no node to instance (it may be empty, broken or "
                         "depend on missing files); nothing was changed. Give the scene_path of a scene that the editor "
                         "opens without errors, or repair this one first: res://broken.tscn")
        self.assertIn("'res://../enemy.tscn'", self.error("add_scene", parent_path="Level",
                                                          scene_path="res://../enemy.tscn", node_name="Other"))
        self.assertEqual(self.project.read("levels/first/level.tscn"), saved)
        self.assertEqual(self.ok("get_scene_tree"), tree)

        # Creating refuses bad paths, existing files and classes that make no node; no file is written.
        self.assertIn("path=levels/b.tscn", self.error("create_scene", scene_path="levels/b.tscn",
                                                       root_node_type="Node2D", root_node_name="B"))
        self.assertIn("res://enemy.tscn", self.error("create_scene", scene_path="res://enemy.tscn",
                                                     root_node_type="Node2D", root_node_name="B"))
        self.assertEqual(self.project.read("enemy.tscn"), ENEMY_SCENE)
        for root_type in ("Node2d", "CanvasItem", "StandardMaterial3D"):
            self.assertIn(root_type, self.error("create_scene", scene_path="res://b.tscn", root_node_type=root_type,
                                                root_node_name="B"))
        self.assertFalse(self.project.file("b.tscn").exists())

        # Opening checks the path and the file only.
        opened = "Scene opened in the editor."
        self.assertIn("path=ui.tscn", self.error("open_scene", scene_path="ui.tscn"))
        self.assertIn("res://ghost.tscn", self.error("open_scene", scene_path="res://ghost.tscn"))
        self.assertEqual(self.ok("open_scene", scene_path="res://ui.tscn"), opened)
        self.assertTrue(self.ok("get_scene_tree").startswith("Scene file: res://ui.tscn\nUI (Control)"))
        # A file that the editor does not open as the edited scene is an error; the edited scene stays.
        self.project.write("empty.tscn", "")
        self.project.write("cut.tscn", ENEMY_SCENE[:40])
        for path in ("res://notes.txt", "res://empty.tscn", "res://cut.tscn", "res://broken.tscn", "res://project.godot",
                     "res://addons/quorl_mcp/quorl_mcp.gdextension"):
            self.assertIn("The editor did not open %s" % path, self.error("open_scene", scene_path=path))
            self.assertTrue(self.ok("get_scene_tree").startswith("Scene file: res://ui.tscn\n"), path)
        self.assertEqual(self.ok("open_scene", scene_path="res://levels/first/level.tscn"), opened)
        self.assertEqual(self.ok("open_scene", scene_path="res://./levels/first/level.tscn"), opened)
        self.assertEqual(self.ok("get_scene_tree"), tree)

        # Deleting: existence first, then the ending; the open scene's file goes, its tab stays.
        self.assertIn("res://ghost.txt", self.error("delete_scene", scene_path="res://ghost.txt"))
        not_scene = "Error: Only scene files can be deleted with this tool: the path must end in .tscn, .scn or .escn."
        self.assertEqual(self.error("delete_scene", scene_path="res://notes.txt"), not_scene)
        self.project.write("upper.TSCN", ENEMY_SCENE)
        self.assertEqual(self.error("delete_scene", scene_path="res://upper.TSCN"), not_scene)
        self.assertTrue(self.project.file("notes.txt").exists() and self.project.file("upper.TSCN").exists())
        self.assertIn("'res://levels/../../outside.tscn'",
                      self.error("delete_scene", scene_path="res://levels/../../outside.tscn"))
        self.assertEqual(self.ok("delete_scene", scene_path="res://enemy.tscn"), "Scene file deleted.")
        self.assertFalse(self.project.file("enemy.tscn").exists())
        self.assertEqual(self.ok("get_scene_tree"), tree)
        self.assertIn("res://enemy.tscn", self.error("delete_scene", scene_path="res://enemy.tscn"))

    def test_added_instance_stays_linked_to_its_scene(self):
        # As the editor instances a scene (the text its save wrote): the node line names the file alone, and the
        # instance takes its type and values from it, so that a later change of the file reaches it.
        self.project.write("level.tscn", LEVEL_SCENE)
        self.project.write("body.tscn", BODY_SCENE)
        self.start_server()
        self.ok("open_scene", scene_path="res://level.tscn")
        self.ok("add_scene", parent_path="Level", scene_path="res://body.tscn", node_name="Plain")
        linked = ('[gd_scene load_steps=2 format=3 uid="uid://*"]\n\n'
                  '[ext_resource type="PackedScene" path="res://body.tscn" id="1_*"]\n\n'
                  '[node name="Level" type="Node2D"]\n\n'
                  '[node name="Plain" parent="." instance=ExtResource("1_*")]\n')
        self.assertEqual(normalized(self.project.read("level.tscn")), linked)
        # A value set on the instance is the one value that it holds apart from its file.
        self.ok("update_property", node_path="Plain", property_path="position", value="Vector2(100, 50)")
        self.assertEqual(normalized(self.project.read("level.tscn")), linked + "position = Vector2(100, 50)\n")

    def test_every_spelling_of_a_path_names_one_file(self):
        self.project.write("fx/level.tscn", LEVEL_SCENE)
        self.project.write("fx/player.gd", "extends Node\n")
        self.start_server()
        spellings = ("res://fx/level.tscn", "res://./fx/level.tscn", "res://fx//level.tscn", "res:///fx/level.tscn",
                     "res://fx/../fx/level.tscn", "res://fx\\level.tscn")
        # One tab, whatever the spelling: each edit goes to the scene that the next one sees.
        for index, spelling in enumerate(spellings):
            self.assertEqual(self.ok("open_scene", scene_path=spelling), "Scene opened in the editor.")
            self.assertTrue(self.ok("get_scene_tree").startswith("Scene file: res://fx/level.tscn\n"), spelling)
            self.ok("add_node", parent_path="Level", node_type="Node", node_name="N%d" % index)
            self.assertTrue(self.ok("project_path_to_uid", project_path=spelling).startswith("UID: %s\n" % LEVEL_UID))
        open_scenes = self.ok("execute_editor_script", code="func run():\n\treturn EditorInterface.get_open_scenes()")
        self.assertEqual(open_scenes.count("level.tscn"), 1, open_scenes)
        saved = self.project.read("fx/level.tscn")
        for index in range(len(spellings)):
            self.assertIn('[node name="N%d" type="Node" parent="."]' % index, saved)

        # Answers name the file as the editor does.
        self.assertEqual(self.error("open_scene", scene_path="res://fx\\.\\ghost.tscn"), "Error: File not found: res://fx/ghost.tscn")
        self.assertEqual(self.ok("view_script", script_path="res://fx\\player.gd"), "extends Node\n")
        self.ok("create_script", script_path="res://fx\\made.gd", content="extends Node2D\n")
        self.assertEqual(self.project.read("fx/made.gd"), "extends Node2D\n")
        self.ok("add_scene", parent_path="Level", scene_path="res://.//enemy.tscn", node_name="Enemy")
        self.assertIn('path="res://enemy.tscn"', self.project.read("fx/level.tscn"))
        # The engine's own file access reads a backslash as "/".
        code = 'func run():\n\treturn FileAccess.get_file_as_string("res://fx\\\\player.gd")'
        self.assertEqual(self.ok("execute_editor_script", code=code), "Result: extends Node\n")
        # A path that climbs out of the project is refused in every spelling.
        for spelling in ("res://fx/../../level.tscn", "res://fx\\..\\..\\level.tscn", "res://../fx/level.tscn"):
            self.assertIn("leads outside the project folder", self.error("open_scene", scene_path=spelling))
        self.assertEqual([path for path in self.project.path.rglob("*") if "\\" in path.name], [])

    def test_a_scene_open_in_the_editor_is_not_deleted(self):
        self.start_server()
        self.ok("create_scene", scene_path="res://fx/level.tscn", root_node_type="Node2D", root_node_name="Level")
        self.ok("open_scene", scene_path="res://enemy.tscn")
        # The tab would write the scene back at the next save or run: in a background tab or the current one.
        for path in ("res://fx/level.tscn", "res://fx//level.tscn", "res://enemy.tscn"):
            message = self.error("delete_scene", scene_path=path)
            self.assertIn("is open in the editor, which would write its tab back to the file", message)
            self.assertIn("Close its tab in the editor first", message)
        self.assertTrue(self.project.file("fx/level.tscn").exists())
        self.assertEqual(self.project.read("enemy.tscn"), ENEMY_SCENE)
        self.assertEqual(self.ok("delete_scene", scene_path="res://ui.tscn"), "Scene file deleted.")

        # A file deleted behind the editor's back: no new scene is made under the tab that still holds the old one.
        self.project.file("fx/level.tscn").unlink()
        message = self.error("create_scene", scene_path="res://fx/level.tscn", root_node_type="Node3D",
                             root_node_name="Other")
        self.assertIn("The editor still has a tab of the scene res://fx/level.tscn", message)
        self.assertFalse(self.project.file("fx/level.tscn").exists())

    def test_read_only_files(self):
        # The host runs in a mount namespace of its own where one folder is read-only.
        locked = self.project.file("locked")
        self.project.write("locked/ui.tscn", ui_scene())
        self.project.write("locked/old.tscn", ENEMY_SCENE)
        mount = 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1"'
        probe = subprocess.run(["unshare", "-m", "sh", "-c", mount + ' && ! touch "$1/probe" 2>/dev/null', "sh",
                                str(locked)], capture_output=True)
        if probe.returncode != 0:
            self.skipTest("no read-only bind mount here: %s" % probe.stderr.decode(errors="replace").strip())
        self.start_server(wrapper=["unshare", "-m", "sh", "-c", mount + ' && shift && exec "$@"', "sh", locked])

        # A change that cannot be saved is reported, and stays in the live scene only.
        self.ok("open_scene", scene_path="res://locked/ui.tscn")
        for tool, arguments in (
                ("set_anchor_preset", {"node_path": "Centered", "preset": "center"}),
                ("set_anchor_values", {"node_path": "Swapped", "anchor_top": 0.5, "anchor_bottom": 0.5,
                                       "anchor_left": 0.5, "anchor_right": 0.5}),
                ("add_scene", {"parent_path": "UI", "scene_path": "res://enemy.tscn", "node_name": "Enemy"})):
            message = self.error(tool, **arguments)
            self.assertIn("the live scene holds the change and the file on disk does not", message)
        self.assertEqual(self.project.read("locked/ui.tscn"), ui_scene())
        self.assertIn("└── Enemy (Node2D) [scene: res://enemy.tscn]", self.ok("get_scene_tree"))

        message = self.error("create_scene", scene_path="res://locked/new.tscn", root_node_type="Node",
                             root_node_name="New")
        self.assertTrue(message.startswith("Error: Could not save the scene to res://locked/new.tscn"), message)
        message = self.error("delete_scene", scene_path="res://locked/old.tscn")
        self.assertTrue(message.startswith("Error: Could not delete the scene file res://locked/old.tscn: "), message)
        self.assertTrue(message.endswith("The file is still there; check that it and its folder are writable, then try again."),
                        message)
        self.assertEqual(self.project.read("locked/ui.tscn"), ui_scene())
        self.assertEqual(self.project.read("locked/old.tscn"), ENEMY_SCENE)

if __name__ == "__main__":
    unittest.main()

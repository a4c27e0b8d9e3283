"""The node, property and resource tools over HTTP, against the editor host with a small scene."""

import json
import os
import unittest

from quorl_e2e import QuorlTestCase

SCENE = """[gd_scene format=3 uid="uid://cq1bnt8w2k4"]

[node name="Main" type="Node2D"]

[node name="Player" type="Node2D" parent="."]
position = Vector2(100, 50)

[node name="Sprite" type="Sprite2D" parent="Player"]
position = Vector2(10, 0)

[node name="Enemies" type="Node2D" parent="."]
position = Vector2(300, 0)

[node name="Label" type="Label" parent="."]
text = "fixture"
"""

MATERIAL_RESOURCE = """[gd_resource type="StandardMaterial3D" format=3 uid="uid://brdrtibswfhl5"]

[resource]
albedo_color = Color(1, 0.5, 0.25, 1)
"""

SHAPE_RESOURCE = """[gd_resource type="RectangleShape2D" format=3 uid="uid://b3kx7t2m4pq1"]

[resource]
size = Vector2(40, 20)
"""

ENEMY_SCENE = """[gd_scene format=3 uid="uid://c8w2tq3x4k5ae"]

[node name="Enemy" type="Node2D"]

[node name="Look" type="Sprite2D" parent="."]
"""

NO_SCENE_TEXT = "No scene is open in the editor"
MISSING_NODE_TEXT = "There is no node at this path in the edited scene"
NODE_NOT_FOUND_TEXT = "Node not found in the edited scene"
NOT_SAVED_TEXT = "the live scene holds the change and the file on disk does not"


class ToolsNodesCase(QuorlTestCase):
    """Starts the editor over the fixture project with main.tscn open."""

    open_scene = True
    scene = SCENE
    # Further project files: path -> text.
    extra_files = {}

    def setUp(self):
        super().setUp()
        self.project.write("main.tscn", self.scene)
        self.project.write("enemy.tscn", ENEMY_SCENE)
        self.project.write("shape.tres", SHAPE_RESOURCE)
        for path, text in self.extra_files.items():
            self.project.write(path, text)
        if not self.open_scene:
            # Without a scene named, the editor opens the project's main scene: there is none here.
            self.project.remove_main_scene()
        args = ["res://main.tscn"] if self.open_scene else []
        self.editor = self.start_server(*args)

    def scene_text(self):
        return self.project.read("main.tscn")


class NodeToolsTest(ToolsNodesCase):

    def test_add_node(self):
        self.ok("add_node", parent_path="Player", node_type="Sprite2D", node_name="Gun")
        self.assertIn('[node name="Gun" type="Sprite2D" parent="Player"]', self.scene_text())
        self.ok("add_node", parent_path="Main", node_type="Timer", node_name="Clock")
        self.assertIn('[node name="Clock" type="Timer" parent="."]', self.scene_text())

        saved = self.scene_text()
        self.error("add_node", MISSING_NODE_TEXT + " (get_scene_tree shows the node paths): Ghost",
                   parent_path="Ghost", node_type="Node", node_name="X")
        # Paths may not climb out of the edited scene into the editor around it.
        self.error("add_node", MISSING_NODE_TEXT, ": ..", parent_path="..", node_type="Node", node_name="X")
        self.error("add_node", MISSING_NODE_TEXT, parent_path="Main/..", node_type="Node", node_name="X")
        self.error("add_node", MISSING_NODE_TEXT, parent_path="//root", node_type="Node", node_name="X")
        clash = self.error("add_node", "already has a child with this name", parent_path="Player", node_type="Node2D",
                           node_name="Sprite")
        self.assertNotIn("Sprite", clash)
        self.error("add_node", "Unknown node type", "Sprit2D", parent_path="Player", node_type="Sprit2D", node_name="X")
        self.error("add_node", "cannot be created as a node", "CanvasItem", parent_path="Player", node_type="CanvasItem",
                   node_name="X")
        # A class that exists and can be made, but is no node.
        self.error("add_node", "cannot be created as a node", "BoxMesh", parent_path="Player", node_type="BoxMesh",
                   node_name="X")
        self.assertEqual(self.scene_text(), saved)

    def test_classes_that_only_the_editor_creates_are_refused(self):
        # A game refuses the editor's classes and loads a plain Node in their place; the plugin's editor side
        # would run inside the game.
        editor_class = "is a class of the Godot editor: a game cannot create it"
        plugin_side = "belongs to the editor side of the QUORL MCP plugin"
        saved = self.scene_text()
        for node_type, reason in (("EditorFileDialog", editor_class), ("EditorSpinSlider", editor_class),
                                  ("ScriptCreateDialog", editor_class), ("EditorPlugin", editor_class),
                                  ("QUORLMCPDock", plugin_side), ("QUORLMCPServer", plugin_side),
                                  ("QUORLMCPEditorPlugin", plugin_side)):
            self.error("add_node", node_type + " " + reason, parent_path="Player", node_type=node_type, node_name="X")
            self.error("create_scene", node_type + " " + reason, scene_path="res://new.tscn", root_node_type=node_type,
                       root_node_name="X")
        self.assertEqual(self.scene_text(), saved)
        self.assertFalse(self.project.file("new.tscn").exists())
        # The plugin's game-side service is meant for scenes.
        self.ok("add_node", parent_path="Main", node_type="QUORLRuntimeServer", node_name="Shots")
        self.assertIn('[node name="Shots" type="QUORLRuntimeServer" parent="."]', self.scene_text())

    def test_names_the_engine_would_change_are_refused(self):
        rule = 'a node name may not be empty or hold any of the characters . : @ / " %'
        saved = self.scene_text()
        for name in ("a/b", "a@b", "a.b", "a:b", "a%b", 'a"b', "..", ""):
            for tool, label, arguments in (
                    ("add_node", "node_name", {"parent_path": "Player", "node_type": "Node"}),
                    ("add_scene", "node_name", {"parent_path": "Player", "scene_path": "res://enemy.tscn"}),
                    ("duplicate_node", "new_name", {"node_path": "Player/Sprite"}),
                    ("create_scene", "root_node_name", {"scene_path": "res://new.tscn", "root_node_type": "Node"})):
                arguments[label] = name
                self.error(tool, rule, "Received %s=%s" % (label, name), **arguments)
        self.assertEqual(self.scene_text(), saved)
        self.assertFalse(self.project.file("new.tscn").exists())
        # Other characters are kept as given.
        self.ok("add_node", parent_path="Player", node_type="Node", node_name="Gun 2 ünï-_")
        self.assertIn('[node name="Gun 2 ünï-_" type="Node" parent="Player"]', self.scene_text())

    def test_delete_node(self):
        for root_path in ("Main", "/Main", "."):
            self.error("delete_node", "scene root cannot be deleted", node_path=root_path)
        self.error("delete_node", MISSING_NODE_TEXT + " (get_scene_tree shows the node paths): Ghost", node_path="Ghost")
        # "../Main" names the root again; ".." and what lies beside the root are outside the scene.
        self.error("delete_node", "scene root cannot be deleted", node_path="../Main")
        self.error("delete_node", MISSING_NODE_TEXT, node_path="..")
        self.error("delete_node", MISSING_NODE_TEXT, node_path="Player/../..")

        self.ok("delete_node", node_path="Label")
        # The saved scene no longer holds the node, though it is freed only at the end of the frame.
        self.assertEqual(self.scene_text(), SCENE[:SCENE.index('\n[node name="Label"')])
        self.ok("delete_node", node_path="Main/Player")
        text = self.scene_text()
        self.assertNotIn('name="Player"', text)
        self.assertNotIn('name="Sprite"', text)
        self.error("delete_node", MISSING_NODE_TEXT, node_path="Player")

    def test_duplicate_node(self):
        self.error("duplicate_node", "scene root cannot be duplicated", node_path="/Main", new_name="Copy")
        self.error("duplicate_node", NODE_NOT_FOUND_TEXT + " (get_scene_tree shows the node paths): Ghost", node_path="Ghost",
                   new_name="Copy")

        content = self.ok("duplicate_node", node_path="Player", new_name="Player2")
        self.assertTrue(content.endswith("The copy is named Player2"), content)
        text = self.scene_text()
        self.assertIn('[node name="Player2" type="Node2D" parent="."]\nposition = Vector2(100, 50)', text)
        # The copied child is saved with the copy.
        self.assertIn('[node name="Sprite" type="Sprite2D" parent="Player2"]\nposition = Vector2(10, 0)', text)

        # A taken name: the engine picks another, and the answer says which.
        content = self.ok("duplicate_node", node_path="Player/Sprite", new_name="Sprite")
        self.assertTrue(content.endswith("The copy is named Sprite2"), content)
        self.assertIn('[node name="Sprite2" type="Sprite2D" parent="Player"]', self.scene_text())

    def test_move_node(self):
        saved = self.scene_text()
        self.error("move_node", "scene root cannot be moved", node_path="Main", new_parent_path="Player")
        self.error("move_node", NODE_NOT_FOUND_TEXT + " (get_scene_tree shows the node paths): Ghost", node_path="Ghost",
                   new_parent_path="Player")
        self.error("move_node", MISSING_NODE_TEXT + " (get_scene_tree shows the node paths): Ghost", node_path="Label",
                   new_parent_path="Ghost")
        self.error("move_node", "cannot become its own parent", node_path="Player", new_parent_path="Player")
        self.error("move_node", "already a child of this parent", node_path="Player/Sprite", new_parent_path="Player")
        self.error("move_node", "already a child of this parent", node_path="Label", new_parent_path="Main")
        self.error("move_node", "under one of its own descendants", node_path="Player", new_parent_path="Player/Sprite")
        self.error("move_node", MISSING_NODE_TEXT, node_path="Label", new_parent_path="..")
        self.assertEqual(self.scene_text(), saved)

        # The global position stays: (100, 50) + (10, 0) seen from (300, 0).
        content = self.ok("move_node", node_path="Player/Sprite", new_parent_path="Enemies")
        self.assertTrue(content.endswith("Its new path is Enemies/Sprite"), content)
        self.assertIn('[node name="Sprite" type="Sprite2D" parent="Enemies"]\nposition = Vector2(-190, 50)', self.scene_text())

        # Without it, the local position stays; directly under the root the new path is the bare name.
        content = self.ok("move_node", node_path="Enemies/Sprite", new_parent_path="Main", keep_global_transform=False)
        self.assertTrue(content.endswith("Its new path is Sprite"), content)
        self.assertIn('[node name="Sprite" type="Sprite2D" parent="."]\nposition = Vector2(-190, 50)', self.scene_text())

        # The moved node and everything below it stay in the scene and its file.
        self.ok("add_node", parent_path="Sprite", node_type="Node2D", node_name="Eye")
        self.ok("move_node", node_path="Sprite", new_parent_path="Enemies")
        text = self.scene_text()
        self.assertIn('[node name="Sprite" type="Sprite2D" parent="Enemies"]', text)
        self.assertIn('[node name="Eye" type="Node2D" parent="Enemies/Sprite"]', text)
        self.ok("delete_node", node_path="Enemies/Sprite/Eye")

        # A Label keeps its place too: its offsets follow its size, which the default font gives ("c" is 8 px wide).
        self.ok("update_property", node_path="Label", property_path="text", value='"c"')
        self.ok("move_node", node_path="Label", new_parent_path="Enemies")
        self.assertIn('[node name="Label" type="Label" parent="Enemies"]\noffset_left = -300.0\noffset_right = -292.0\n'
                      'offset_bottom = 23.0\ntext = "c"\n', self.scene_text())


class PropertyToolTest(ToolsNodesCase):

    def test_update_property(self):
        # The refused fragment comes before every other check.
        self.error("update_property", "Object(", node_path="Ghost", property_path="script",
                   value='Object(GDScript,"script/source":"")')
        # So is a resource by path inside a value text: its path would escape the project-path check.
        self.error("update_property", "Resource(", node_path="Player", property_path="texture",
                   value='Resource("res://../outside.tres")')
        self.error("update_property", NODE_NOT_FOUND_TEXT + " (get_scene_tree shows the node paths): Ghost",
                   node_path="Ghost", property_path="position", value="Vector2(1, 2)")

        self.ok("update_property", node_path="Player", property_path="position", value="Vector2(5, 6)")
        self.assertIn('[node name="Player" type="Node2D" parent="."]\nposition = Vector2(5, 6)', self.scene_text())
        self.ok("update_property", node_path="Main/Label", property_path="text", value='"hello"')
        self.assertIn('text = "hello"', self.scene_text())
        # Property names with "/" are one name.
        self.ok("update_property", node_path="Label", property_path="theme_override_colors/font_color",
                value="Color(1, 0, 0, 1)")
        self.assertIn("theme_override_colors/font_color = Color(1, 0, 0, 1)", self.scene_text())

        saved = self.scene_text()
        self.error("update_property", "Property 'Position'", "case-sensitive", 'joined with ":", e.g. shape:size',
                   "on the node Player", node_path="Player", property_path="Position", value="Vector2(1, 2)")
        self.error("update_property", "Property 'position:x'", "Player", node_path="Player", property_path="position:x",
                   value="1.0")
        self.error("update_property", "hello", node_path="Label", property_path="text", value="hello")
        # null reads as no value: a property cannot be cleared through this tool.
        self.error("update_property", "Could not read the value", node_path="Label", property_path="text", value="null")
        self.error("update_property", "outside the project", node_path="Player/Sprite", property_path="texture",
                   value="load:res://../elsewhere.png")
        self.assertEqual(self.scene_text(), saved)

        # An integer for a float property is taken as the inspector takes it; a number that the engine keeps in
        # single precision reads back as sent.
        self.ok("update_property", node_path="Player", property_path="rotation", value="2")
        self.assertIn("rotation = 2.0", self.scene_text())
        self.ok("update_property", node_path="Player", property_path="rotation", value="0.3")
        self.assertIn("rotation = 0.3\n", self.scene_text())

    def test_values_of_another_type_and_protected_properties_change_nothing(self):
        saved = self.scene_text()
        for property_path, value, expected in (
                ("scale", "1", ["scale holds a Vector2", "is a int"]),
                ("position", '"10, 20"', ["position holds a Vector2", "is a String"]),
                ("texture", "load:res://shape.tres", ["texture holds a Texture2D", "is a RectangleShape2D"]),
                ("owner", "0", ["owner cannot be set"]),
                ("scene_file_path", '"/etc/hostname"', ["scene_file_path cannot be set"]),
                ("texture:resource_path", '"res://main.tscn"', ["resource_path cannot be set"])):
            self.error("update_property", *expected, node_path="Player/Sprite", property_path=property_path, value=value)
        self.error("update_property", "owner cannot be set", node_path="Player", property_path="owner", value="0")
        self.error("update_property", "scene_file_path cannot be set", node_path="Main", property_path="scene_file_path",
                   value='"/etc/hostname"')
        self.assertEqual(self.scene_text(), saved)
        content = self.ok("get_scene_file_content")
        self.assertIn("res://main.tscn", content)
        self.error("add_resource", "resource_path cannot be set", node_path="Player/Sprite", property_path="texture",
                   resource="PlaceholderTexture2D", resource_properties='{"resource_path": "\\"res://main.tscn\\""}')
        self.error("add_resource", "owner cannot be set", node_path="Player", property_path="owner", resource="Resource")
        self.assertEqual(self.scene_text(), saved)

    def test_nested_and_resource_values(self):
        self.ok("add_node", parent_path="Main", node_type="CollisionShape2D", node_name="Body")
        self.ok("update_property", node_path="Body", property_path="shape", value="load:res://shape.tres")
        self.assertIn('[ext_resource type="Shape2D" uid="uid://b3kx7t2m4pq1" path="res://shape.tres"',
                      self.scene_text())
        # A property of the node's resource: here a resource of the scene's own.
        self.ok("add_resource", node_path="Body", property_path="shape", resource="CircleShape2D")
        self.ok("update_property", node_path="Body", property_path="shape:radius", value="7.5")
        self.assertRegex(self.scene_text(), r'\[sub_resource type="CircleShape2D" id="CircleShape2D_\w+"\]\nradius = 7.5\n')
        self.error("update_property", "Property 'material:albedo_color'", "Body", node_path="Body",
                   property_path="material:albedo_color", value="Color(1, 1, 1, 1)")
        self.error("update_property", "Could not load", "res://missing.tres", node_path="Body", property_path="shape",
                   value="load:res://missing.tres")


class ResourceToolTest(ToolsNodesCase):

    def test_new_resource(self):
        self.ok("add_node", parent_path="Main", node_type="CollisionShape2D", node_name="Body")
        self.ok("add_resource", node_path="Body", property_path="shape", resource="CircleShape2D",
                resource_properties='{"radius": "12.5"}')
        text = self.scene_text()
        self.assertRegex(text, r'\[sub_resource type="CircleShape2D" id="CircleShape2D_\w+"\]\nradius = 12.5\n')
        self.assertRegex(text, r'\[node name="Body" type="CollisionShape2D" parent="."\]\nshape = SubResource\("CircleShape2D_\w+"\)')
        log = self.project.read_log()
        self.assertIn("New CircleShape2D: property radius = 12.5", log)
        self.assertIn("New resource assigned: node Body, property shape, class CircleShape2D", log)

        # Without properties the resource keeps its defaults; a nested property of the node's resource.
        self.ok("add_node", parent_path="Main", node_type="MeshInstance3D", node_name="Mesh")
        self.ok("add_resource", node_path="Mesh", property_path="mesh", resource="BoxMesh", resource_properties="{}")
        self.ok("add_resource", node_path="Mesh", property_path="mesh:material", resource="StandardMaterial3D",
                resource_properties='{"albedo_color": "Color(1, 0, 0, 1)"}')
        text = self.scene_text()
        self.assertRegex(text, r'\[sub_resource type="StandardMaterial3D" id="StandardMaterial3D_\w+"\]\nalbedo_color = Color\(1, 0, 0, 1\)')
        self.assertRegex(text, r'\[sub_resource type="BoxMesh" id="BoxMesh_\w+"\]\nmaterial = SubResource\("StandardMaterial3D_\w+"\)')

    def test_property_values_of_a_new_resource(self):
        self.project.write("mat.tres", MATERIAL_RESOURCE)
        self.ok("add_node", parent_path="Main", node_type="MeshInstance3D", node_name="Mesh")
        before = self.scene_text()
        # A value of another type, or one that does not parse, is refused and nothing is assigned.
        for properties, expected in (('{"radius": "round"}', "radius holds a float, and the value given is a Nil"),
                                     ('{"radius": "\\"wide\\""}', "radius holds a float, and the value given is a String"),
                                     ('{"material": "load:res://shape.tres"}', "is a RectangleShape2D")):
            self.error("add_resource", expected, node_path="Mesh", property_path="mesh", resource="SphereMesh",
                       resource_properties=properties)
        self.assertEqual(self.scene_text(), before)
        # An integer for a float is taken as the inspector takes it.
        self.ok("add_resource", node_path="Mesh", property_path="mesh", resource="SphereMesh",
                resource_properties='{"radius": "2", "material": "load:res://mat.tres", "height": "3.0"}')
        text = self.scene_text()
        self.assertIn('[ext_resource type="Material" uid="uid://brdrtibswfhl5" path="res://mat.tres"', text)
        self.assertRegex(text, r'\[sub_resource type="SphereMesh" id="SphereMesh_\w+"\]\n'
                               r'material = ExtResource\("1_\w+"\)\nradius = 2.0\nheight = 3.0\n\n')
        log = self.project.read_log()
        self.assertIn("New SphereMesh: property radius = 2.0", log)
        self.assertIn("New SphereMesh: property material set to a loaded StandardMaterial3D (res://mat.tres)", log)
        self.assertIn("New SphereMesh: property height = 3.0", log)

    def test_checks_in_order(self):
        # Each case fails the first check that it reaches: the properties argument is checked before the scene,
        # the node before its property, the property before the resource.
        cases = [
            # (node_path, property_path, resource, resource_properties, expected pieces)
            ("Ghost", "shape", "CircleShape2D", "not json", ["resource_properties must be"]),
            ("Ghost", "shape", "CircleShape2D", "[1, 2]", ["resource_properties must be"]),
            ("Ghost", "shape", "CircleShape2D", "3", ["resource_properties must be"]),
            ("Ghost", "shape", "CircleShape2D", '{"radius": "Object(Node)"}', ["Object("]),
            ("Ghost", "shape", "CircleShape2D", None,
             [NODE_NOT_FOUND_TEXT + " (get_scene_tree shows the node paths): Ghost"]),
            ("Player", "position:foo", "CircleShape2D", None, ["Property 'position:foo'", "Player"]),
            ("Player", "shape", "load:res://missing.tres", None, ["Could not load the resource", "res://missing.tres"]),
            ("Player", "shape", "load:res://../shape.tres", None, ["Could not load the resource", "res://../shape.tres"]),
            ("Player", "shape", "CircleShape", None, ["Unknown resource type", "CircleShape"]),
            ("Player", "shape", "Node2D", None, ["cannot be created as a resource", "Node2D"]),
            ("Player", "shape", "Shape2D", None, ["cannot be created as a resource", "Shape2D"]),
            ("Player/Sprite", "texture", "RectangleShape2D", '{"size": "load:res://gone.png"}',
             ["Could not load the resource", "res://gone.png"]),
        ]
        for node_path, property_path, resource, properties, expected in cases:
            arguments = {"node_path": node_path, "property_path": property_path, "resource": resource}
            if properties is not None:
                arguments["resource_properties"] = properties
            with self.subTest(**arguments):
                self.error("add_resource", *expected, **arguments)

    def test_property_that_does_not_exist_or_take(self):
        saved = self.scene_text()
        # A property the node does not have.
        self.error("add_resource", "Property 'shape'", "Player", node_path="Player", property_path="shape",
                   resource="CircleShape2D")
        # A property of another type: nothing is kept.
        self.error("add_resource", "did not take the resource", "texture on node Player/Sprite", node_path="Player/Sprite",
                   property_path="texture", resource="BoxMesh")
        self.error("add_resource", "did not take the resource", "texture on node Player/Sprite", node_path="Player/Sprite",
                   property_path="texture", resource="load:res://shape.tres")
        self.error("add_resource", "did not take the resource", "script on node Label", node_path="Label",
                   property_path="script", resource="BoxMesh")
        # A property that the new resource does not have (names are case-sensitive).
        for properties, name in (('{"sizee": "Vector2(50, 60)"}', "sizee"), ('{"size": "Vector2(5, 6)", "Size": "Vector2(1, 1)"}', "Size")):
            self.error("add_resource", "A RectangleShape2D has no property '%s'" % name, node_path="Player/Sprite",
                       property_path="texture", resource="RectangleShape2D", resource_properties=properties)
        self.assertEqual(self.scene_text(), saved)
        # The texture is still empty in the live scene: a later save writes no texture.
        self.ok("update_property", node_path="Player", property_path="position", value="Vector2(1, 1)")
        self.assertNotIn("texture", self.scene_text())

    def test_loaded_resource(self):
        self.ok("add_node", parent_path="Main", node_type="CollisionShape2D", node_name="Body")
        saved = self.scene_text()
        content = self.ok("add_resource", node_path="Body", property_path="shape", resource="load:res://shape.tres",
                          resource_properties='{"size": "Vector2(1, 1)"}')
        self.assertIn("not saved", content)
        self.assertEqual(self.scene_text(), saved)
        self.assertIn("Loaded resource assigned: node Body, property shape, from res://shape.tres", self.project.read_log())
        # The next save writes it, unchanged by the properties argument.
        self.ok("update_property", node_path="Player", property_path="position", value="Vector2(1, 1)")
        self.assertIn('path="res://shape.tres"', self.scene_text())
        self.assertIn("size = Vector2(40, 20)", self.project.read("shape.tres"))


# The fixture scene with an instance of ENEMY_SCENE under the root.
INSTANCED_SCENE = SCENE.replace(
    '[gd_scene format=3 uid="uid://cq1bnt8w2k4"]\n',
    '[gd_scene load_steps=2 format=3 uid="uid://cq1bnt8w2k4"]\n\n'
    '[ext_resource type="PackedScene" uid="uid://c8w2tq3x4k5ae" path="res://enemy.tscn" id="1_enemy"]\n') + """
[node name="Enemy" parent="." instance=ExtResource("1_enemy")]
"""

INSTANCED_TEXT = "This node lies inside an instanced scene, whose nodes the edited scene's file does not hold"


class InstancedSceneTest(ToolsNodesCase):
    """Nodes that come from an instanced scene are not saved with the edited scene."""

    scene = INSTANCED_SCENE

    def test_changes_inside_an_instance_are_refused(self):
        saved = self.scene_text()
        for tool, arguments, path in (
                ("update_property", {"node_path": "Enemy/Look", "property_path": "position", "value": "Vector2(1, 2)"},
                 "Enemy/Look"),
                ("add_resource", {"node_path": "Enemy/Look", "property_path": "material", "resource": "CanvasItemMaterial"},
                 "Enemy/Look"),
                ("add_node", {"parent_path": "Enemy/Look", "node_type": "Node", "node_name": "Extra"}, "Enemy/Look"),
                ("add_scene", {"parent_path": "Enemy/Look", "scene_path": "res://enemy.tscn", "node_name": "Inner"},
                 "Enemy/Look"),
                ("delete_node", {"node_path": "Enemy/Look"}, "Enemy/Look"),
                ("move_node", {"node_path": "Enemy/Look", "new_parent_path": "Main"}, "Enemy/Look"),
                ("move_node", {"node_path": "Label", "new_parent_path": "Enemy/Look"}, "Enemy/Look")):
            self.error(tool, INSTANCED_TEXT, "open it with open_scene", "give a node of the edited scene: " + path,
                       **arguments)
        self.assertEqual(self.scene_text(), saved)
        self.assertIn("└── Enemy (Node2D) [scene: res://enemy.tscn]\n    └── Look (Sprite2D)\n",
                      self.ok("get_scene_tree"))

        # The instance itself belongs to the edited scene; a copy of one of its nodes does too.
        self.ok("update_property", node_path="Enemy", property_path="position", value="Vector2(5, 5)")
        self.ok("duplicate_node", node_path="Enemy/Look", new_name="Look2")
        self.assertRegex(self.scene_text(), r'\[node name="Enemy" parent="." instance=ExtResource\("1_\w+"\)\]\nposition = Vector2\(5, 5\)\n')
        self.assertIn('[node name="Look2" type="Sprite2D" parent="Enemy"]', self.scene_text())

class EditableInstanceTest(ToolsNodesCase):
    """An instance whose children are editable saves what changes in them."""

    scene = INSTANCED_SCENE + '\n[editable path="Enemy"]\n'

    def test_editable_children_are_saved(self):
        self.ok("update_property", node_path="Enemy/Look", property_path="position", value="Vector2(1, 2)")
        self.ok("add_node", parent_path="Enemy/Look", node_type="Node", node_name="Extra")
        text = self.scene_text()
        self.assertIn('[node name="Look" parent="Enemy" index="0"]\nposition = Vector2(1, 2)\n', text)
        self.assertIn('[node name="Extra" type="Node" parent="Enemy/Look" index="0"]\n', text)
        self.assertIn('[editable path="Enemy"]', text)
        # A node of the instanced scene still cannot be deleted or moved.
        self.error("delete_node", INSTANCED_TEXT, node_path="Enemy/Look")


class SaveFailureTest(ToolsNodesCase):

    def test_failed_save_is_reported(self):
        # The scene file becomes a folder: the editor keeps the scene, the save fails.
        path = self.project.file("main.tscn")
        os.remove(path)
        os.mkdir(path)
        self.error("add_node", NOT_SAVED_TEXT, parent_path="Main", node_type="Node", node_name="Extra")
        self.error("update_property", NOT_SAVED_TEXT, node_path="Player", property_path="position", value="Vector2(3, 3)")
        self.error("delete_node", NOT_SAVED_TEXT, node_path="Extra")
        self.error("duplicate_node", NOT_SAVED_TEXT, node_path="Player", new_name="Copy")
        self.error("move_node", NOT_SAVED_TEXT, node_path="Label", new_parent_path="Player")
        self.error("add_node", NOT_SAVED_TEXT, parent_path="Main", node_type="CollisionShape2D", node_name="Body")
        self.error("add_resource", NOT_SAVED_TEXT, node_path="Body", property_path="shape", resource="CircleShape2D")
        # The live scene holds every change.
        tree = self.ok("get_scene_tree")
        for line in ("Copy (Node2D)", "Label (Label)", "Body (CollisionShape2D)"):
            self.assertIn(line, tree)
        self.assertNotIn("Extra", tree)


class NoSceneTest(ToolsNodesCase):

    open_scene = False

    def test_no_open_scene(self):
        for tool, arguments in (
                ("add_node", {"parent_path": "Main", "node_type": "Node", "node_name": "X"}),
                ("delete_node", {"node_path": "Label"}),
                ("duplicate_node", {"node_path": "Label", "new_name": "X"}),
                ("move_node", {"node_path": "Label", "new_parent_path": "Player", "keep_global_transform": False}),
                ("update_property", {"node_path": "Label", "property_path": "text", "value": '"x"'}),
                ("add_resource", {"node_path": "Label", "property_path": "theme", "resource": "Theme"})):
            self.error(tool, NO_SCENE_TEXT, **arguments)
        # Checks of the arguments alone come first.
        self.error("update_property", "Object(", node_path="Label", property_path="text", value="Object(Node)")
        self.error("add_resource", "resource_properties must be", node_path="Label", property_path="theme",
                   resource="Theme", resource_properties="nope")


class ValueTextSafetyTest(ToolsNodesCase):

    def test_values_that_build_objects_load_files_or_nest_deeply_are_refused(self):
        before = self.scene_text()
        for value in ('Object (GDScript, "source_code": "extends Node")', 'ExtResource ("/etc/hostname")',
                      '[1, Resource(\n"/etc/hostname")]', "[" * 20000 + "]" * 20000):
            self.error("update_property", node_path="Label", property_path="text", value=value)
            self.error("add_resource", node_path="Player", property_path="material", resource="CanvasItemMaterial",
                       resource_properties='{"blend_mode": %s}' % json.dumps(value))
        self.assertTrue(self.editor.running, self.editor.describe())
        self.assertEqual(self.scene_text(), before)
        # The same words inside a string are text.
        self.ok("update_property", node_path="Label", property_path="text", value='"Object (Node) and ExtResource (1)"')
        self.assertIn('text = "Object (Node) and ExtResource (1)"', self.scene_text())


class NodePathTest(ToolsNodesCase):

    def test_a_node_path_names_exactly_one_node(self):
        self.ok("add_node", parent_path="Enemies", node_type="Sprite2D", node_name="Sprite")
        before = self.scene_text()
        for tool, arguments in (("delete_node", {"node_path": "*"}), ("delete_node", {"node_path": "E*"}),
                                ("update_property", {"node_path": "?abel", "property_path": "text", "value": '"x"'})):
            self.error(tool, NODE_NOT_FOUND_TEXT if tool == "update_property" else MISSING_NODE_TEXT, **arguments)
        # A name that two nodes have: the error lists both paths.
        self.error("delete_node", "Main/Player/Sprite", "Main/Enemies/Sprite", node_path="Sprite")
        self.assertEqual(self.scene_text(), before)
        # A name that one node has, and full paths, still name their node.
        self.ok("update_property", node_path="Label", property_path="text", value='"one"')
        self.ok("delete_node", node_path="Main/Enemies/Sprite")
        self.ok("delete_node", node_path="Sprite")
        self.assertNotIn("Sprite", self.scene_text())


class SelfInstanceTest(ToolsNodesCase):

    extra_files = {"level.tscn": """[gd_scene load_steps=2 format=3]

[ext_resource type="PackedScene" path="res://main.tscn" id="1_main"]

[node name="Level" type="Node"]

[node name="Main" parent="." instance=ExtResource("1_main")]
"""}

    def test_the_edited_scene_is_not_instanced_into_itself(self):
        before = self.scene_text()
        for scene_path in ("res://main.tscn", "res://./main.tscn", "res://level.tscn"):
            self.error("add_scene", "edited scene res://main.tscn", "Nothing was changed", parent_path="Player",
                       scene_path=scene_path, node_name="Again")
        self.assertEqual(self.scene_text(), before)
        # The scene still saves.
        self.ok("add_scene", parent_path="Player", scene_path="res://enemy.tscn", node_name="Enemy")
        self.assertRegex(self.scene_text(), r'\[node name="Enemy" (type="Node2D" )?parent="Player" instance=ExtResource\(')


if __name__ == "__main__":
    unittest.main()

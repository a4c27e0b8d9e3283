"""Saving tools against the editor: several clients at once while saves run editor frames inside a call,
files that cannot take the change, and external resources written by the scene's save."""

import os
import socket
import unittest

from quorl_e2e import PORT, Response, read_until_closed, tool_call_request, wine_limit
from test_tools_nodes import NOT_SAVED_TEXT, ToolsNodesCase

MESH_SCENE = """[gd_scene load_steps=2 format=3 uid="uid://bq7m1x3kd8w2"]

[ext_resource type="Material" uid="uid://brdrtibswfhl5" path="res://mat.tres" id="1_mat"]

[node name="World" type="Node3D"]

[node name="Mesh" type="MeshInstance3D" parent="."]
material_override = ExtResource("1_mat")
"""

MATERIAL = """[gd_resource type="StandardMaterial3D" format=3 uid="uid://brdrtibswfhl5"]

[resource]
albedo_color = Color(1, 0.5, 0.25, 1)
"""


def call_all_at_once(calls):
    """Connects every client, then sends every request back to back, so that one editor frame finds them
    all; returns each client's parsed reply, in the order given."""
    sockets = [socket.create_connection(("127.0.0.1", PORT), timeout=10) for _ in calls]
    try:
        for sock, (tool, arguments) in zip(sockets, calls):
            sock.sendall(tool_call_request(tool, arguments))
        replies = [Response(read_until_closed(sock, 30)) for sock in sockets]
    finally:
        for sock in sockets:
            sock.close()
    return replies


class ConcurrentSavingTest(ToolsNodesCase):

    def test_requests_arriving_during_a_save_wait_for_it(self):
        # Saving runs editor frames inside the call; the requests that arrive meanwhile are served after it,
        # one at a time and once each, and never act on nodes a running call holds.
        for round_number in range(4):
            name = "Extra%d" % round_number
            replies = call_all_at_once([
                ("add_node", {"parent_path": "Main", "node_type": "Node2D", "node_name": name}),
                ("move_node", {"node_path": "Main/Label", "new_parent_path": "Main/Player"}),
                ("delete_node", {"node_path": "Main/Player/Label"}),
                ("update_property", {"node_path": name, "property_path": "position", "value": "Vector2(4, 5)"}),
                ("get_scene_tree", {}),
            ])
            for reply in replies:
                self.assertEqual(reply.status, 200, reply)
            results = [reply.json() for reply in replies]
            for result in results[:4]:
                self.assertFalse(result["isError"], result)
            self.assertIn("Player/Label", results[1]["content"])
            self.assertIn(name, results[4]["content"])
            self.assertNotIn("Label (Label)", results[4]["content"])
            self.assertTrue(self.editor.running, self.editor.describe())
            # Put the label back for the next round.
            self.ok("add_node", parent_path="Main", node_type="Label", node_name="Label")
        text = self.scene_text()
        for round_number in range(4):
            self.assertEqual(text.count('[node name="Extra%d" type="Node2D" parent="."]\nposition = Vector2(4, 5)\n'
                                        % round_number), 1, text)


@wine_limit("the editor's writes are cut short with a file size limit (ulimit -f), which Windows lacks: under it "
            "Wine's server cannot start, and with the server started first the Windows editor crashes on its own cache "
            "files before the extension loads")
class UnwritableFileTest(ToolsNodesCase):
    """The editor runs with a file size limit, as on a disk that is nearly full."""

    size_limit_kib = 2

    def host(self, *args, **kwargs):
        wrapper = self.tmp / "limited-host.sh"
        wrapper.write_text("#!/bin/bash\ntrap '' XFSZ\nulimit -f %d\nexec \"$@\"\n" % self.size_limit_kib)
        os.chmod(wrapper, 0o755)
        return super().host(*args, wrapper=[wrapper], **kwargs)

    def test_a_save_cut_short_is_reported_and_the_old_file_kept(self):
        before = self.scene_text()
        long_text = '"%s"' % ("x" * 3000)
        self.error("update_property", NOT_SAVED_TEXT, node_path="Label", property_path="text", value=long_text)
        self.assertEqual(self.scene_text(), before)
        # A change that fits is saved and reported as saved.
        self.ok("update_property", node_path="Label", property_path="text", value='"short"')
        self.assertIn('text = "short"', self.scene_text())

    def test_a_new_scene_cut_short_is_reported_and_not_kept(self):
        self.error("create_scene", "the file does not hold the scene after saving", scene_path="res://long.tscn",
                   root_node_type="Node", root_node_name="N" * 3000)
        self.assertFalse(self.project.file("long.tscn").exists())
        self.assertIn("main.tscn", self.ok("get_scene_tree"))


class ExternalResourceTest(ToolsNodesCase):

    scene = MESH_SCENE
    extra_files = {"mat.tres": MATERIAL}

    def test_a_changed_material_file_is_saved_with_the_scene(self):
        self.ok("update_property", node_path="Mesh", property_path="material_override:albedo_color",
                value="Color(0, 1, 0, 1)")
        self.assertIn("albedo_color = Color(0, 1, 0, 1)", self.project.read("mat.tres"))
        self.assertIn('material_override = ExtResource("1_mat")', self.scene_text())


RICH_SCENE = """[gd_scene load_steps=2 format=3]

[sub_resource type="Gradient" id="G1"]
colors = PackedColorArray(0.1, 0.2, 0.3, 1, 1, 1, 1, 1)

[node name="Main" type="Node2D" groups=["enemies"]]

[node name="Timer" type="Timer" parent="." groups=["timers"]]
wait_time = 0.3

[node name="Unique" type="Node2D" parent="."]
unique_name_in_owner = true
rotation = 0.1
metadata/data = {"a": [1, 2.5, "x"], "g": SubResource("G1")}

[node name="Line" type="Line2D" parent="."]
points = PackedVector2Array(0.1, 0.2, 3.3, 4.4)
gradient = SubResource("G1")

[connection signal="timeout" from="Timer" to="." method="queue_free"]
"""


class RichSceneTest(ToolsNodesCase):
    """Groups, connections, unique names, shared embedded resources and metadata: the file read back after a
    save holds the scene as it is live, so changes are saved and reported as saved."""

    scene = RICH_SCENE

    def test_changes_to_a_scene_with_connections_groups_and_shared_resources_are_saved(self):
        self.ok("update_property", node_path="Timer", property_path="wait_time", value="0.7")
        self.ok("update_property", node_path="Line", property_path="gradient:colors",
                value="PackedColorArray(0.5, 0.5, 0.5, 1)")
        self.ok("add_node", parent_path="Unique", node_type="Sprite2D", node_name="Sprite")
        text = self.scene_text()
        for piece in ("wait_time = 0.7", "colors = PackedColorArray(0.5, 0.5, 0.5, 1)",
                      '[node name="Sprite" type="Sprite2D" parent="Unique"]',
                      '[connection signal="timeout" from="Timer" to="." method="queue_free"]'):
            self.assertIn(piece, text)


if __name__ == "__main__":
    unittest.main()

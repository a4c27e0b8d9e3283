"""The routes of the editor's endpoint over real loopback HTTP: the tool list, the early errors of the
tool-call route, the prompt listing and prompt, the client's self-description and the health text."""

import json
import re
import unittest

from quorl_e2e import QuorlTestCase, get_json, http_request, post_json

TOOL_NAME_PATTERN = r"^[a-z][a-z0-9_]*$"
TOOL_NAME_IN_TEXT = r"\b[a-z][a-z0-9]*(?:_[a-z0-9]+)+\b"

# Every tool in the order of the tool list: inspection tools first, then the editing tools. Each has its
# parameters in their order, as (name, type, required).
TOOLS = [
    ("get_scene_tree", []),
    ("get_godot_errors", [("line_count", "number", False)]),
    ("get_filesystem_tree", [("category", "string", False), ("excluded_directories", "array", False)]),
    ("get_project_info", []),
    ("get_scene_file_content", []),
    ("search_files", [("query", "string", True), ("category", "string", False),
                      ("excluded_directories", "array", False)]),
    ("get_open_scripts", []),
    ("view_script", [("script_path", "string", True)]),
    ("get_editor_screenshot", [("format", "string", False), ("scale", "number", False)]),
    ("get_running_scene_screenshot", [("format", "string", False), ("scale", "number", False)]),
    ("uid_to_project_path", [("uid", "string", True)]),
    ("project_path_to_uid", [("project_path", "string", True)]),
    ("add_node", [("parent_path", "string", True), ("node_type", "string", True), ("node_name", "string", True)]),
    ("add_resource", [("node_path", "string", True), ("property_path", "string", True), ("resource", "string", True),
                      ("resource_properties", "string", False)]),
    ("add_scene", [("parent_path", "string", True), ("scene_path", "string", True), ("node_name", "string", True)]),
    ("create_script", [("script_path", "string", True), ("content", "string", True)]),
    ("attach_script", [("node_path", "string", True), ("script_path", "string", True)]),
    ("create_scene", [("scene_path", "string", True), ("root_node_type", "string", True),
                      ("root_node_name", "string", True)]),
    ("edit_file", [("file_path", "string", True), ("old_text", "string", True), ("new_text", "string", True)]),
    ("open_scene", [("scene_path", "string", True)]),
    ("update_property", [("node_path", "string", True), ("property_path", "string", True), ("value", "string", True)]),
    ("delete_node", [("node_path", "string", True)]),
    ("delete_scene", [("scene_path", "string", True)]),
    ("play_scene", [("mode", "string", False)]),
    ("execute_editor_script", [("code", "string", True)]),
    ("clear_output_logs", []),
    ("stop_running_scene", []),
    ("set_anchor_preset", [("node_path", "string", True), ("preset", "string", True), ("keep_offsets", "boolean", False),
                           ("fit_offsets", "boolean", False)]),
    ("set_anchor_values", [("node_path", "string", True), ("anchor_top", "number", True),
                           ("anchor_bottom", "number", True), ("anchor_left", "number", True),
                           ("anchor_right", "number", True)]),
    ("duplicate_node", [("node_path", "string", True), ("new_name", "string", True)]),
    ("move_node", [("node_path", "string", True), ("new_parent_path", "string", True),
                   ("keep_global_transform", "boolean", False)]),
]
# A value of another type for a parameter of each type.
WRONG_VALUE = {"string": 12345, "number": "x", "boolean": "x", "array": "x"}


class MCPRoutesTest(QuorlTestCase):
    def setUp(self):
        super().setUp()
        self.editor = self.start_server()

    def call_with_body(self, body):
        """POST /tools/call with a raw body; returns the parsed reply."""
        response = http_request("POST", "/tools/call", body=body, headers={"Content-Type": "application/json"})
        self.assertEqual(response.status, 200)
        self.assertTrue(response.headers["content-type"].startswith("application/json"))
        return response.json()

    def test_tool_list(self):
        status, reply = get_json("/tools/list")
        self.assertEqual(status, 200)
        self.assertEqual(list(reply), ["tools"])
        names = []
        for tool in reply["tools"]:
            self.assertEqual(sorted(tool), ["description", "inputSchema", "name"])
            self.assertRegex(tool["name"], TOOL_NAME_PATTERN)
            schema = tool["inputSchema"]
            self.assertEqual(sorted(schema), ["properties", "required", "type"])
            self.assertEqual(schema["type"], "object")
            for required in schema["required"]:
                self.assertIn(required, schema["properties"])
            names.append(tool["name"])
        self.assertEqual(names, [name for name, _ in TOOLS])
        schemas = {tool["name"]: tool["inputSchema"] for tool in reply["tools"]}
        for name, parameters in TOOLS:
            with self.subTest(tool=name):
                schema = schemas[name]
                self.assertEqual({key: value["type"] for key, value in schema["properties"].items()},
                                 {key: kind for key, kind, _ in parameters})
                # The reply's keys are sorted; the required names keep their order.
                self.assertEqual(schema["required"], [key for key, _, required in parameters if required])
        self.assertIn("Tool list requested", self.project.read_log())

    def test_tool_call_early_errors(self):
        cases = [
            ("", "not valid JSON; parse error at line 0"),
            ("{\"name\": ", "not valid JSON; parse error at line"),
            ("[1, 2]", "must be a JSON object"),
            ("{\"arguments\": {}}", "has no \"name\""),
            ("{\"name\": \"get_scene_tree\"}", "has no \"arguments\""),
            ("{\"name\": \"no_such_tool\", \"arguments\": {}}", "Unknown tool"),
        ]
        for body, expected in cases:
            reply = self.call_with_body(body)
            self.assertEqual(sorted(reply), ["content", "isError", "type"], body)
            self.assertIs(reply["isError"], True, body)
            self.assertEqual(reply["type"], "text", body)
            self.assertIn(expected, reply["content"], body)
        self.assertIn("no_such_tool", self.call_with_body("{\"name\": \"no_such_tool\", \"arguments\": {}}")["content"])
        self.assertNotIn("get_scene_tree", self.call_with_body("{\"name\": \"get_scene_tree\"}")["content"])
        log = self.project.read_log()
        self.assertIn("JSON parse error at line 0", log)
        self.assertIn("Unknown tool: no_such_tool", log)

    def test_tool_call_completes_and_its_time_is_logged(self):
        name = "get_project_info"
        reply = self.call_with_body(json.dumps({"name": name, "arguments": {}, "ignored": True}))
        self.assertIn(reply["type"], ("text", "image"))
        self.assertIsInstance(reply["isError"], bool)
        self.assertIsInstance(reply["content"], str)
        log = self.project.read_log()
        self.assertIn("Tool call %s with arguments {}" % name, log)
        self.assertIn("Running tool " + name, log)
        self.assertRegex(log, r"\[MCPServer\] Tool (finished|failed) after \d+ ms: ")

    def test_argument_checks_of_every_tool(self):
        """Missing and mistyped arguments of every tool with required parameters."""
        for name, parameters in TOOLS:
            required = {key: kind for key, kind, is_required in parameters if is_required}
            if not required:
                continue
            with self.subTest(tool=name):
                missing = self.call_with_body(json.dumps({"name": name, "arguments": {}}))
                self.assertIs(missing["isError"], True)
                self.assertIn(", ".join(required), missing["content"])
                self.assertIn(name, missing["content"])

                arguments = {key: WRONG_VALUE[kind] for key, kind in required.items()}
                mistyped = self.call_with_body(json.dumps({"name": name, "arguments": arguments}))
                self.assertIs(mistyped["isError"], True)
                named = [key for key in required if "\"%s\"" % key in mistyped["content"]]
                self.assertEqual(len(named), 1, mistyped["content"])
                self.assertIn(required[named[0]], mistyped["content"])

    def test_prompts(self):
        status, listing = get_json("/prompts/list")
        self.assertEqual(status, 200)
        self.assertEqual(len(listing["prompts"]), 1)
        prompt = listing["prompts"][0]
        self.assertEqual(sorted(prompt), ["arguments", "description", "name"])
        self.assertEqual(prompt["arguments"], [])

        item = http_request("GET", "/prompts/get", body=json.dumps({"name": prompt["name"], "arguments": []})).json()
        self.assertEqual(list(item), ["messages"])
        message = item["messages"][0]
        self.assertEqual(sorted(message), ["content", "role"])
        self.assertEqual(message["content"]["type"], "text")
        self.assertIn("get_scene_tree", message["content"]["text"])

        # Without arguments the item is served too, and an empty list is logged for them.
        self.assertIn("messages", http_request("GET", "/prompts/get", body=json.dumps({"name": prompt["name"]})).json())
        self.assertEqual(self.project.read_log().count("Prompt %s with arguments []" % prompt["name"]), 2)
        for body in ("{\"name\": \"nope\"}", "[]", "{}", "{"):
            reply = http_request("GET", "/prompts/get", body=body).json()
            self.assertEqual(sorted(reply), ["isError", "message"], body)
            self.assertIs(reply["isError"], True, body)

    def test_every_tool_a_prompt_names_is_listed(self):
        listed = {tool["name"] for tool in get_json("/tools/list")[1]["tools"]}
        for prompt in get_json("/prompts/list")[1]["prompts"]:
            item = http_request("GET", "/prompts/get", body=json.dumps({"name": prompt["name"]})).json()
            text = "\n".join(message["content"]["text"] for message in item["messages"])
            # Tool names are the text's snake_case words.
            named = set(re.findall(TOOL_NAME_IN_TEXT, text))
            self.assertTrue(named, prompt["name"])
            self.assertEqual(sorted(named - listed), [], prompt["name"])

    def test_client_information(self):
        status, reply = post_json("/initialize", {"name": "e2e-client", "version": "1.2", "title": "E2E"})
        self.assertEqual(status, 200)
        self.assertEqual(sorted(reply), ["isError", "message"])
        self.assertIs(reply["isError"], False)
        self.editor.wait_for_output("MCP client connected: e2e-client")
        self.editor.wait_for_log("MCP client connected: e2e-client")
        # The same client again is logged but not shown again; another one is shown.
        post_json("/initialize", {"name": "e2e-client", "version": "1.2"})
        post_json("/initialize", {"name": "other-client"})
        self.editor.wait_for_output("MCP client connected: other-client")
        log = self.editor.wait_for_log("MCP client connected: other-client")
        self.assertEqual(self.editor.output.count("MCP client connected: e2e-client"), 1)
        self.assertEqual(log.count("MCP client connected: e2e-client"), 2)

        self.assertIs(post_json("/initialize", {"version": "1.2"})[1]["isError"], False)
        refused = http_request("POST", "/initialize", body="[\"not an object\"]").json()
        self.assertIs(refused["isError"], True)

    def test_health(self):
        response = http_request("GET", "/health")
        self.assertEqual((response.status, response.text), (200, "OK"))
        self.assertTrue(response.headers["content-type"].startswith("text/plain"))
        # A query string does not change the route.
        self.assertEqual(http_request("GET", "/health?verbose=1").text, "OK")
        self.assertIn("Health check", self.project.read_log())


if __name__ == "__main__":
    unittest.main()

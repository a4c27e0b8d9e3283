"""The routes of the editor's endpoint over real loopback HTTP: the tool list, the early errors of the
tool-call route, the prompt listing and prompt, the client's self-description and the health text."""

import json
import re
import unittest

from quorl_e2e import QuorlTestCase, get_json, http_request, post_json

TOOL_NAME_PATTERN = r"^[a-z][a-z0-9_]*$"
TOOL_NAME_IN_TEXT = r"\b[a-z][a-z0-9]*(?:_[a-z0-9]+)+\b"

# Every tool of the catalogue, in the order of the tool list.
TOOL_ORDER = [
    "get_scene_tree", "get_godot_errors", "get_filesystem_tree", "get_project_info",
    "get_scene_file_content", "search_files", "get_open_scripts", "view_script",
    "get_editor_screenshot", "get_running_scene_screenshot", "uid_to_project_path",
    "project_path_to_uid", "add_node", "add_resource", "add_scene", "create_script",
    "attach_script", "create_scene", "edit_file", "open_scene", "update_property", "delete_node",
    "delete_scene", "play_scene", "execute_editor_script", "clear_output_logs",
    "stop_running_scene", "set_anchor_preset", "set_anchor_values", "duplicate_node", "move_node",
]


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
        self.assertEqual(len(names), len(set(names)))
        # The tools built so far, in the catalogue's order.
        self.assertEqual(names, [name for name in TOOL_ORDER if name in names])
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
        tools = [t["name"] for t in get_json("/tools/list")[1]["tools"] if not t["inputSchema"]["required"]]
        if not tools:
            self.skipTest("no listed tool runs without arguments yet")
        name = "get_project_info" if "get_project_info" in tools else tools[0]
        reply = self.call_with_body(json.dumps({"name": name, "arguments": {}, "ignored": True}))
        self.assertIn(reply["type"], ("text", "image"))
        self.assertIsInstance(reply["isError"], bool)
        self.assertIsInstance(reply["content"], str)
        log = self.project.read_log()
        self.assertIn("Tool call %s with arguments {}" % name, log)
        self.assertIn("Running tool " + name, log)
        self.assertRegex(log, r"\[MCPServer\] Tool (finished|failed) after \d+ ms: ")

    def test_argument_checks_of_listed_tools(self):
        """Missing and mistyped arguments of the tools that the editor lists (skipped while none has
        required parameters; the in-process tests cover the checks with a test tool)."""
        tools = [t for t in get_json("/tools/list")[1]["tools"] if t["inputSchema"]["required"]]
        if not tools:
            self.skipTest("no listed tool has required parameters yet")
        wrong_value = {"string": 12345, "number": "x", "boolean": "x", "array": "x"}
        for tool in tools:
            schema = tool["inputSchema"]
            missing = self.call_with_body(json.dumps({"name": tool["name"], "arguments": {}}))
            self.assertIs(missing["isError"], True)
            self.assertIn(", ".join(schema["required"]), missing["content"], tool["name"])
            self.assertIn(tool["name"], missing["content"])

            arguments = {name: wrong_value[schema["properties"][name]["type"]] for name in schema["required"]}
            mistyped = self.call_with_body(json.dumps({"name": tool["name"], "arguments": arguments}))
            self.assertIs(mistyped["isError"], True)
            named = [name for name in schema["required"] if "\"%s\"" % name in mistyped["content"]]
            self.assertEqual(len(named), 1, mistyped["content"])
            self.assertIn(schema["properties"][named[0]]["type"], mistyped["content"])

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

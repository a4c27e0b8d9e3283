"""The HTTP layer of the editor's endpoint over real loopback: framing, refusals, limits, the port,
concurrency and the log lines."""

import json
import socket
import threading
import time
import unittest

from quorl_e2e import (PORT, STDERR_HELD_BACK, QuorlTestCase, Response, http_request, plugin_version, read_until_closed,
                       send_raw, tool_call_request)

VERSION = plugin_version()
# Holds the editor for longer than the request and reply deadlines (10 s each).
BUSY_SCRIPT = """func run():
	var end = Time.get_ticks_msec() + 11000
	while Time.get_ticks_msec() < end:
		pass
	return "rested"
"""


def read_paced(sock):
    """Reads until the server closes the connection as a client that handles each piece before it reads
    the next: 64 KiB at a time, about a millisecond apart (some 50 MB/s)."""
    sock.settimeout(60)
    received = bytearray()
    try:
        while True:
            piece = sock.recv(65536)
            if not piece:
                break
            received += piece
            time.sleep(0.001)
    except ConnectionResetError:
        pass
    return bytes(received)


class HTTPServerTest(QuorlTestCase):
    def test_start_up_lines_and_not_found_reply(self):
        host = self.start_server()
        response = http_request("GET", "/nowhere")
        self.assertEqual(response.status_line, "HTTP/1.1 404 Not Found")
        self.assertTrue(response.headers["content-type"].startswith("text/plain"))
        self.assertEqual(response.headers["x-quorl-mcp-version"], VERSION)
        self.assertTrue(response.headers["x-godot-version"].startswith("4.2"))
        self.assertEqual(response.headers["connection"], "close")
        self.assertEqual(int(response.headers["content-length"]), len(response.body))
        self.assertIn("/tools/list", response.text)

        for method, path in (("POST", "/tools/list"), ("GET", "/tools/call"), ("DELETE", "/health"), ("GET", "/Health")):
            self.assertEqual(http_request(method, path).status, 404, (method, path))

        log = self.project.read_log()
        self.assertRegex(log, r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} \S+ \[MCPServer\] MCP server starting\n")
        self.assertIn("Plugin %s, Godot 4.2" % VERSION, log)
        self.assertIn("MCP server listening on 127.0.0.1:3571", log)
        host.stop()

    def test_listens_on_the_loopback_address_only(self):
        self.start_server()
        # Listening sockets of the kernel's table (state 0A) on port 3571, with their local addresses.
        with open("/proc/net/tcp") as table:
            rows = [line.split() for line in table.readlines()[1:]]
        listening = [row[1] for row in rows if row[3] == "0A" and row[1].endswith(":%04X" % PORT)]
        self.assertEqual(listening, ["0100007F:%04X" % PORT])
        with open("/proc/net/tcp6") as table:
            rows = [line.split() for line in table.readlines()[1:]]
        self.assertEqual([row for row in rows if row[3] == "0A" and row[1].endswith(":%04X" % PORT)], [])

    def test_request_split_across_writes_is_one_request(self):
        self.start_server()
        body = b'{"name": "godot_editor_workflow", "arguments": []}'
        head = b"GET /prompts/get HTTP/1.1\r\nHost: 127.0.0.1:3571\r\nContent-Length: %d\r\n\r\n" % len(body)
        chunks = [head[:7], head[7:30], head[30:], body[:5], body[5:20], body[20:]]
        response = Response(send_raw(chunks, pause=0.1))
        self.assertEqual(response.status, 200)
        self.assertEqual(len(response.json()["messages"]), 1)
        # Only one request reached the handler.
        self.assertEqual(self.project.read_log().count("Prompt requested"), 1)

    def test_large_body_with_expect_continue(self):
        """A client that asks for "100 Continue" (curl does for bodies over 1 MiB) gets it at once and
        then the reply to its whole body."""
        self.start_server()
        body = json.dumps({"name": "godot_editor_workflow", "arguments": ["x" * (2 << 20)]}).encode()
        head = b"GET /prompts/get HTTP/1.1\r\nHost: 127.0.0.1:3571\r\nExpect: 100-continue\r\nContent-Length: %d\r\n\r\n" % len(body)
        with socket.create_connection(("127.0.0.1", PORT), timeout=10) as sock:
            sock.sendall(head)
            sock.settimeout(0.5)
            self.assertEqual(sock.recv(64), b"HTTP/1.1 100 Continue\r\n\r\n")
            sock.settimeout(10)
            sock.sendall(body)
            response = Response(read_until_closed(sock, 10))
        self.assertEqual(response.status, 200)
        self.assertEqual(len(response.json()["messages"]), 1)
        self.assertEqual(self.project.read_log().count("Prompt requested"), 1)

    def test_port_already_in_use(self):
        holder = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.addCleanup(holder.close)
        # As the engine's own listener does, so that connections of earlier tests in TIME_WAIT do not matter.
        holder.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        holder.bind(("127.0.0.1", PORT))
        holder.listen(1)
        host = self.start_editor()
        if not STDERR_HELD_BACK:
            host.wait_for_output("port 3571 is already in use")
        log = host.wait_for_log("port 3571 is already in use")
        self.assertNotIn("MCP server listening", log)
        # The held port still belongs to its holder: a connection is not answered by the editor.
        holder.settimeout(5)
        with socket.create_connection(("127.0.0.1", PORT), timeout=5):
            connection, _ = holder.accept()
            connection.close()

    def test_foreign_host_and_origin_are_refused(self):
        self.start_server()
        refused = [
            {"Host": "evil.example:3571"},
            {"Host": "127.0.0.1:8080"},
            {"Origin": "http://evil.example"},
            {"Origin": "https://127.0.0.1.evil.example"},
            {"Origin": "null"},
        ]
        for headers in refused:
            response = http_request("GET", "/health", headers=headers)
            self.assertEqual(response.status, 403, headers)
            reply = response.json()
            self.assertIs(reply["isError"], True)
            self.assertIn("Refused", reply["message"])
        served = [
            {"Host": "localhost:3571"},
            {"Host": "[::1]:3571"},
            {"Origin": "http://127.0.0.1:5173"},
            {"Origin": "http://localhost"},
        ]
        for headers in served:
            response = http_request("GET", "/health", headers=headers)
            self.assertEqual((response.status, response.text), (200, "OK"), headers)
        bare = Response(send_raw(b"GET /health HTTP/1.1\r\n\r\n"))
        self.assertEqual((bare.status, bare.text), (200, "OK"))
        self.assertIn("Request refused: Refused: the Host header", self.project.read_log())

    def test_oversized_and_unframed_requests(self):
        self.start_server()
        too_long = Response(send_raw(b"POST /tools/call HTTP/1.1\r\nContent-Length: 40000000\r\n\r\n"))
        self.assertEqual(too_long.status, 413)
        self.assertIs(too_long.json()["isError"], True)
        chunked = Response(send_raw(b"POST /tools/call HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"))
        self.assertEqual(chunked.status, 411)
        bad_length = Response(send_raw(b"POST /tools/call HTTP/1.1\r\nContent-Length: -3\r\n\r\n"))
        self.assertEqual(bad_length.status, 400)
        self.assertEqual(http_request("GET", "/health").text, "OK")

    def test_concurrent_clients_and_a_stalled_one(self):
        self.start_server()
        stalled = socket.create_connection(("127.0.0.1", PORT))
        self.addCleanup(stalled.close)
        stalled.sendall(b"POST /tools/call HTTP/1.1\r\nContent-Length: 100\r\n\r\n{\"name\"")

        results = []
        lock = threading.Lock()

        def client(index):
            path = "/tools/list" if index % 2 else "/health"
            response = http_request("GET", path, timeout=20)
            with lock:
                results.append((path, response.status, response.body))

        threads = [threading.Thread(target=client, args=(i,)) for i in range(32)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(30)
        self.assertEqual(len(results), 32)
        for path, status, body in results:
            self.assertEqual(status, 200, path)
            if path == "/health":
                self.assertEqual(body, b"OK")
        # The stalled client is still waiting for the rest of its body; finishing it gets its reply.
        stalled.settimeout(0.3)
        with self.assertRaises(socket.timeout):
            stalled.recv(1)
        stalled.settimeout(10)
        stalled.sendall(b": \"no_such_tool\", \"arguments\": {}}" + b" " * 59)
        reply = Response(read_until_closed(stalled, 10))
        self.assertEqual(reply.status, 200)
        self.assertIn("no_such_tool", reply.json()["content"])
        log = self.project.read_log()
        self.assertEqual(log.count("Health check"), 16)
        self.assertEqual(log.count("Tool list requested"), 16)

    def test_a_long_call_leaves_prompt_clients_whole(self):
        """While one call holds the editor longer than the request and reply deadlines, a client that reads
        its reply, or sends its request, as fast as the editor lets it is served whole: the deadlines count
        the client's time, not the editor's."""
        host = self.start_server()
        self.project.write("main.tscn", self.project.read("main.tscn") + ";" + "x" * (16 << 20) + "\n")
        # A reply larger than the sockets' buffers (a small receive buffer keeps them small), begun before
        # the editor gets busy.
        reader = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.addCleanup(reader.close)
        reader.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 65536)
        reader.connect(("127.0.0.1", PORT))
        reader.sendall(tool_call_request("get_scene_file_content"))
        reader.settimeout(60)
        self.assertTrue(reader.recv(1, socket.MSG_PEEK))
        # Connected before the editor gets busy, it sends its whole request, larger than the buffers, once it is.
        sender = socket.create_connection(("127.0.0.1", PORT), timeout=60)
        self.addCleanup(sender.close)
        busy = socket.create_connection(("127.0.0.1", PORT), timeout=60)
        self.addCleanup(busy.close)
        busy.sendall(tool_call_request("execute_editor_script", {"code": BUSY_SCRIPT}))
        host.wait_for_log("Running tool execute_editor_script")

        description = "d" * (3 << 20)
        edit = tool_call_request("update_property", {
            "node_path": ".", "property_path": "editor_description", "value": '"%s"' % description})
        send_errors = []

        def send_edit():
            try:
                sender.sendall(edit)
            except OSError as error:
                send_errors.append(error)

        sending = threading.Thread(target=send_edit)
        sending.start()
        self.addCleanup(sending.join, 60)
        reply = Response(read_paced(reader))
        sending.join(60)
        edited = Response(read_until_closed(sender, 60))
        rested = Response(read_until_closed(busy, 60))

        self.assertEqual(rested.json()["content"], "Result: rested")
        log = self.project.read_log()
        with self.subTest("the reply read meanwhile"):
            self.assertEqual(reply.status, 200)
            self.assertEqual(len(reply.body), int(reply.headers["content-length"]))
            self.assertTrue(reply.json()["content"].endswith("x" * 1000 + "\n"))
            self.assertNotIn("dropped", log)
        with self.subTest("the request sent meanwhile"):
            self.assertEqual(send_errors, [])
            self.assertEqual(edited.status, 200, edited)
            self.assertIs(edited.json()["isError"], False, edited.json()["content"][:300])
            self.assertIn('editor_description = "%s"' % description, self.project.read("main.tscn"))
            self.assertNotIn("Request refused", log)


if __name__ == "__main__":
    unittest.main()

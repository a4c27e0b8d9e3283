"""The endpoint under clients that misbehave: replies never read, idle and slow requests, a flood of
connections, the process's file limit, framing tricks, control characters and client text that
tries to forge the log or the editor's output. The editor must keep answering others meanwhile."""

import json
import os
import re
import socket
import time
import unittest

from quorl_e2e import (PORT, QuorlTestCase, Response, http_request, post_json, read_until_closed, send_raw,
                       tool_call_response, wine_limit)

# How long another client may wait for /health while one misbehaves (the editor runs a frame
# about every 7 ms; the margin is for slow machines and sanitizer builds).
PROMPT_SECONDS = 2.0
LOG_ENTRY = re.compile(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} (INFO|ERROR) \[[^\]]*\] ")
# The line that says a client that read nothing was dropped at the reply deadline.
DROPPED_LINE = re.compile(r"Client \d+ dropped: it took \d+ of the \d+ bytes of its reply in 10 seconds")


def timed_health():
    start = time.monotonic()
    response = http_request("GET", "/health", timeout=10)
    return response, time.monotonic() - start


def cpu_seconds(pid, interval):
    """CPU time the process used during the interval."""
    def used():
        with open("/proc/%d/stat" % pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    before = used()
    time.sleep(interval)
    return used() - before


class HostileClientsTest(QuorlTestCase):
    def start_server(self, wrapper=()):
        return super().start_server("res://main.tscn", wrapper=wrapper)

    def assert_health_prompt(self):
        response, elapsed = timed_health()
        self.assertEqual((response.status, response.text), (200, "OK"))
        self.assertLess(elapsed, PROMPT_SECONDS)

    def wait_for_log(self, pattern, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if pattern.search(self.project.read_log()):
                return
            time.sleep(0.1)
        self.fail("not in the log after %.0f s: %s" % (timeout, pattern.pattern))

    def test_a_reply_that_is_not_read_stalls_nobody(self):
        self.start_server()
        # An 8 MiB scene file: more than the kernel's buffers of a client that reads nothing.
        self.project.write("main.tscn", self.project.read("main.tscn") + ";" + "x" * (8 << 20) + "\n")
        stalled = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.addCleanup(stalled.close)
        stalled.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        stalled.connect(("127.0.0.1", PORT))
        body = b'{"name": "get_scene_file_content", "arguments": {}}'
        stalled.sendall(b"POST /tools/call HTTP/1.1\r\nContent-Length: %d\r\n\r\n%s" % (len(body), body))
        # Once the reply has begun to arrive, the editor is writing it: others must not wait on it.
        stalled.settimeout(20)
        self.assertTrue(stalled.recv(1, socket.MSG_PEEK))
        reply_started = time.monotonic()
        for _ in range(5):
            self.assert_health_prompt()
        # The client that never reads is kept for the reply deadline, then dropped, and that is logged.
        self.assertNotIn("dropped: it took", self.project.read_log())
        self.wait_for_log(DROPPED_LINE, 20)
        self.assertGreater(time.monotonic() - reply_started, 8)
        received = read_until_closed(stalled, 10)
        self.assertLess(len(received), 8 << 20)

    def test_idle_and_slow_requests_are_answered_with_408(self):
        self.start_server()
        idle = [socket.create_connection(("127.0.0.1", PORT)) for _ in range(10)]
        half = socket.create_connection(("127.0.0.1", PORT))
        half.sendall(b"POST /tools/call HTTP/1.1\r\nContent-Length: 100\r\n\r\n{\"na")
        trickle = socket.create_connection(("127.0.0.1", PORT))
        for sock in idle + [half, trickle]:
            self.addCleanup(sock.close)
        started = time.monotonic()
        self.assert_health_prompt()

        # A client that keeps sending, a byte a second, is cut off by the total deadline.
        header = b"GET /health HTTP/1.1\r\nX-Slow: " + b"a" * 100
        for i in range(30):
            try:
                trickle.sendall(header[i:i + 1])
            except OSError:
                break
            if time.monotonic() - started > 6 and i % 2:
                self.assert_health_prompt()
            trickle.settimeout(0.0)
            try:
                if trickle.recv(1, socket.MSG_PEEK):
                    break
            except BlockingIOError:
                pass
            time.sleep(0.5)
        slow_reply = Response(read_until_closed(trickle, 5))
        slow_elapsed = time.monotonic() - started
        self.assertEqual(slow_reply.status, 408)
        self.assertIn("not complete within 10 seconds", slow_reply.json()["message"])
        self.assertGreater(slow_elapsed, 9)
        self.assertLess(slow_elapsed, 14)

        # The silent ones were answered after 5 seconds of silence and closed.
        for sock in idle + [half]:
            reply = Response(read_until_closed(sock, 1))
            self.assertEqual(reply.status, 408)
            self.assertIs(reply.json()["isError"], True)
            self.assertIn("nothing came for 5 seconds", reply.json()["message"])
        self.assertEqual(self.project.read_log().count("Request refused: The request stopped arriving"), 11)

    def test_connections_over_the_cap_get_503(self):
        self.start_server()
        held = []
        for i in range(128):
            sock = socket.create_connection(("127.0.0.1", PORT))
            self.addCleanup(sock.close)
            held.append(sock)
            if i % 4 == 3:
                # The engine's listen queue holds 8: let the editor's frames take them.
                time.sleep(0.02)
        time.sleep(1.0)
        refused = [Response(send_raw(b"GET /health HTTP/1.1\r\n\r\n", timeout=5)) for _ in range(3)]
        for reply in refused:
            self.assertEqual(reply.status, 503)
            self.assertIn("128 open connections", reply.json()["message"])
        for sock in held:
            sock.close()
        time.sleep(0.3)
        self.assert_health_prompt()
        # Refusals while the server is full are logged once.
        self.assertEqual(self.project.read_log().count("128 open connections"), 1)

    @wine_limit("Wine cannot start a program with 32 file descriptors, and its wineserver, not the editor, "
                "accepts the connections")
    def test_the_editor_recovers_from_the_file_limit(self):
        """With the process's file limit reached, accepting fails; the editor must not spin on it,
        and must answer again once the clients are gone."""
        host = self.start_server(wrapper=("prlimit", "--nofile=32:32", "--"))
        flood = []
        for i in range(60):
            sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            self.addCleanup(sock.close)
            sock.setblocking(False)
            sock.connect_ex(("127.0.0.1", PORT))
            flood.append(sock)
            if i % 4 == 3:
                time.sleep(0.03)
        time.sleep(0.5)
        self.assertLess(cpu_seconds(host.process.pid, 1.0), 0.5)
        for sock in flood:
            sock.close()
        deadline = time.monotonic() + 10
        while True:
            try:
                response, _ = timed_health()
                if response.status == 200:
                    break
            except OSError:
                pass
            self.assertLess(time.monotonic(), deadline, "the editor did not answer after the flood")
            time.sleep(0.2)
        self.assert_health_prompt()

    def test_framing_that_could_hide_a_foreign_sender(self):
        self.start_server()
        cases = [
            ("second Host", b"GET /health HTTP/1.1\r\nHost: 127.0.0.1:3571\r\nHost: evil.example\r\n\r\n", 400, "more than one Host"),
            ("same Host twice", b"GET /health HTTP/1.1\r\nHost: localhost\r\nhost: localhost\r\n\r\n", 400, "more than one Host"),
            ("second Origin", b"GET /health HTTP/1.1\r\nOrigin: http://localhost\r\nOrigin: http://evil.example\r\n\r\n", 400, "more than one Origin"),
            ("second Content-Length", b"POST /tools/call HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 40\r\n\r\n{}", 400, "more than one Content-Length"),
            ("NUL in the headers", b"GET /health HTTP/1.1\r\nHost: 127.0.0.1:3571\x00\r\nHost: evil.example\r\n\r\n", 400, "NUL"),
            ("bare line feeds, foreign Host", b"GET /health HTTP/1.1\nHost: evil.example\n\n", 403, "Host header names another machine"),
            ("bare line feeds, foreign Origin", b"GET /health HTTP/1.1\nOrigin: http://evil.example\r\n\n", 403, "web pages"),
            ("bare line feeds, loopback", b"GET /health HTTP/1.1\nHost: localhost:3571\n\n", 200, None),
        ]
        for label, raw, status, message in cases:
            reply = Response(send_raw(raw))
            self.assertEqual(reply.status, status, label)
            if message:
                self.assertIn(message, reply.json()["message"], label)
            else:
                self.assertEqual(reply.text, "OK", label)

        # A body without Content-Length is not taken as the request's body.
        calls = self.project.read_log().count("Tool call get_scene_tree")
        unframed = Response(send_raw(b'POST /tools/call HTTP/1.1\r\n\r\n{"name": "get_scene_tree", "arguments": {}}'))
        self.assertEqual(unframed.status, 200)
        self.assertIs(unframed.json()["isError"], True)
        self.assertIn("not valid JSON", unframed.json()["content"])
        self.assertEqual(self.project.read_log().count("Tool call get_scene_tree"), calls)

    def test_body_limit(self):
        self.start_server()
        at_limit = json.dumps({"name": "godot_editor_workflow", "arguments": []})
        at_limit += " " * ((4 << 20) - len(at_limit))
        reply = Response(send_raw(b"GET /prompts/get HTTP/1.1\r\nContent-Length: %d\r\n\r\n%s" % (len(at_limit), at_limit.encode())))
        self.assertEqual(reply.status, 200)
        self.assertEqual(len(reply.json()["messages"]), 1)
        over = Response(send_raw(b"POST /tools/call HTTP/1.1\r\nContent-Length: %d\r\n\r\n" % ((4 << 20) + 1)))
        self.assertEqual(over.status, 413)
        self.assertIn("4 MiB", over.json()["message"])

    def test_every_control_character_comes_back_as_valid_json(self):
        self.start_server()
        for code in list(range(0x20)) + [0x7F]:
            char = chr(code)
            for name, arguments in (
                ("no_such%stool" % char, {}),
                ("update_property", {"node_path": "Label%sx" % char, "property_path": "text", "value": "1"}),
                ("update_property", {"node_path": ".", "property_path": "text%sx" % char, "value": "1"}),
            ):
                response = tool_call_response(name, arguments)
                self.assertEqual(response.status, 200, (code, name))
                # json.loads is strict: raw control characters and \v are refused.
                reply = json.loads(response.body.decode("utf-8"))
                self.assertIs(reply["isError"], True, (code, name))
                if code:
                    self.assertIn(char, reply["content"], (code, name))
        # However the names were made, every line of the log is an entry of its own.
        for line in self.project.read_log().splitlines():
            self.assertRegex(line, LOG_ENTRY)

    def test_client_text_cannot_forge_or_flood_the_log_and_output(self):
        host = self.start_server()
        forged = "x\n2099-01-01T00:00:00.000 INFO [MCPServer] Tool finished after 0 ms: forged"
        tool_call_response(forged, {})
        post_json("/initialize", {"name": "[color=red]ERROR[/color] [url=https://evil.example]click[/url]"})
        log = self.project.read_log()
        self.assertNotIn("\n2099-01-01", log)
        self.assertIn("Unknown tool: x\\n2099-01-01T00:00:00.000 INFO", log)
        # (That the editor's Output panel shows the name as it is, BBCode and all, is a unit test.)
        host.wait_for_output("MCP client connected")

        size_before = self.project.log_path.stat().st_size
        huge = "n" * (3 << 20)
        response = tool_call_response(huge, {"padding": huge[:1000]})
        self.assertIn("... (3145528 more characters)", response.json()["content"])
        post_json("/initialize", {"name": huge})
        tool_call_response("get_scene_tree", {"node_path": huge})
        self.assertEqual(http_request("GET", "/health").text, "OK")
        # Each request adds a few lines of at most a few hundred characters of client text.
        self.assertLess(self.project.log_path.stat().st_size - size_before, 8000)
        self.assertNotIn("n" * 300, host.output)


if __name__ == "__main__":
    unittest.main()

"""End to end: usage events posted to a local collector, identifiers kept across editor starts."""

import http.server
import json
import re
import ssl
import subprocess
import threading
import time
import unittest

from quorl_e2e import COLLECTOR_HOST, QuorlTestCase, plugin_version, standin_only

EVENTS_PATH = "/v1/events"
UUID_V7 = re.compile(r"^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
IDENTITY_FILES = ("quorl_mcp/usage_user_id.dat", "quorl_mcp/usage_install_id.dat")
# The flush timer fires every 10 s; a post may take up to its 5 s timeout.
POST_WAIT = 30.0


class Collector:
    """An HTTPS server on loopback that records each post and answers with the next status given."""

    def __init__(self, cert, key, statuses):
        collector = self
        self.posts = []
        self.statuses = list(statuses)
        self.lock = threading.Lock()

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
                with collector.lock:
                    collector.posts.append((self.path, self.headers.get("Content-Type"), body))
                    status = collector.statuses.pop(0) if len(collector.statuses) > 1 else collector.statuses[0]
                self.send_response(status)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        self.server.socket = context.wrap_socket(self.server.socket, server_side=True)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()

    def wait_posts(self, count, timeout=POST_WAIT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                if len(self.posts) >= count:
                    return list(self.posts)
            time.sleep(0.1)
        raise AssertionError("the collector got %d posts, expected %d" % (len(self.posts), count))

    def batches(self):
        with self.lock:
            return [json.loads(body) for _, _, body in self.posts]


class CollectorTestCase(QuorlTestCase):
    """Runs the stand-in editor with the collector's host name mapped to a local HTTPS collector."""

    def setUp(self):
        super().setUp()
        self.cert = self.tmp / "cert.pem"
        key = self.tmp / "key.pem"
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=" + COLLECTOR_HOST, "-addext", "subjectAltName=DNS:" + COLLECTOR_HOST,
                        "-keyout", str(key), "-out", str(self.cert)], check=True, capture_output=True)
        self.key = key

    def collector(self, *statuses):
        collector = Collector(str(self.cert), str(self.key), statuses or (200,))
        self.addCleanup(collector.close)
        return collector

    def start_with(self, collector):
        host = self.start_server("--standin-map-host", "%s=127.0.0.1:%d" % (COLLECTOR_HOST, collector.port),
                                 "--standin-tls-ca", str(self.cert))
        return host

    def call_tools(self, count):
        """Calls a tool count times; each reply comes at once, whatever the collector does."""
        for _ in range(count):
            started = time.monotonic()
            self.call("get_project_info")
            self.assertLess(time.monotonic() - started, 5.0)


@standin_only("--standin-map-host and --standin-tls-ca")
class UsageEventsTest(CollectorTestCase):
    def test_events_reach_the_collector_with_identifiers_that_persist(self):
        collector = self.collector(200)
        runs = []
        for run in range(2):
            host = self.start_with(collector)
            self.call_tools(9)  # with the start-up event, 10 wait: posted at the next flush
            posts = collector.wait_posts(run + 1)
            path, content_type, _ = posts[run]
            self.assertEqual(path, EVENTS_PATH)
            self.assertEqual(content_type, "application/json")
            batch = collector.batches()[run]
            self.assertEqual(batch["tag"], "quorl-godot-mcp")
            events = batch["events"]
            self.assertEqual([e["name"] for e in events], ["editor_started"] + ["tool_called"] * 9)
            tool = events[-1]["properties"]
            self.assertEqual(tool["tool"], "get_project_info")
            self.assertIs(tool["success"], True)
            self.assertEqual(tool["extension_version"], plugin_version())
            self.assertRegex(events[-1]["time"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$")
            ids = [tool["user_id"], tool["install_id"], tool["run_id"]]
            for identifier in ids:
                self.assertRegex(identifier, UUID_V7)
            runs.append(ids)
            host.stop()

        self.assertEqual(runs[0][:2], runs[1][:2])
        self.assertNotEqual(runs[0][0], runs[0][1])
        self.assertNotEqual(runs[0][2], runs[1][2])
        # The identity files are encrypted: the identifier is not in them as text.
        for relative, identifier in zip(IDENTITY_FILES, runs[0][:2]):
            data = (self.project.user_dir / relative).read_bytes()
            self.assertEqual(data[:4], b"GDEC")
            self.assertNotIn(identifier.encode(), data)

    def test_a_refused_post_keeps_the_events_for_the_next_one(self):
        collector = self.collector(503, 200)
        self.start_with(collector)
        self.call_tools(9)
        collector.wait_posts(1)
        # The editor serves tools while the events wait for the next post.
        self.call_tools(3)
        collector.wait_posts(2)
        first, second = collector.batches()[:2]
        self.assertEqual(len(first["events"]), 10)
        self.assertEqual(second["events"][:10], first["events"])
        self.assertEqual(len(second["events"]), 13)


class UnreachableCollectorTest(QuorlTestCase):
    """The collector cannot be reached (a closed port for the stand-in, no network for a real Godot)."""

    def test_the_editor_serves_tools_while_posts_fail(self):
        self.start_server()
        deadline = time.monotonic() + 25.0  # two flushes, each trying to post more than 9 events
        calls = 0
        while time.monotonic() < deadline:
            started = time.monotonic()
            self.call("get_project_info")
            self.assertLess(time.monotonic() - started, 5.0)
            calls += 1
            time.sleep(0.2)
        self.assertGreater(calls, 20)


if __name__ == "__main__":
    unittest.main()

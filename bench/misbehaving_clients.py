"""Measures the editor's endpoint while clients misbehave, and the editor's memory.

  misbehaving_clients.py rss PID                   the editor's resident memory (VmRSS, KiB)
  misbehaving_clients.py body-memory PID           peak memory a 4 MiB request costs, per MiB of body
  misbehaving_clients.py idle PID                  /health while 100 connections send nothing
  misbehaving_clients.py stalled PID SCENE_FILE    /health while a client does not read an 8 MiB reply

Standard library only; the editor listens on 127.0.0.1:3571.
"""

import json
import socket
import statistics
import sys
import time

PORT = 3571


def status_kib(pid, field):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def request(method, path, body=b"", timeout=30.0):
    with socket.create_connection(("127.0.0.1", PORT), timeout=timeout) as sock:
        sock.sendall(b"%s %s HTTP/1.1\r\nHost: 127.0.0.1:3571\r\nContent-Length: %d\r\n\r\n%s" % (method.encode(), path.encode(), len(body), body))
        received = bytearray()
        while True:
            piece = sock.recv(65536)
            if not piece:
                return bytes(received)
            received += piece


def health_times(probes=20):
    times = []
    for _ in range(probes):
        start = time.monotonic()
        reply = request("GET", "/health", timeout=30)
        times.append((time.monotonic() - start) * 1000)
        if not reply.endswith(b"OK"):
            raise SystemExit("/health did not answer OK: %r" % reply[:200])
    return "p50 %.2f ms, max %.2f ms over %d probes" % (statistics.median(times), max(times), probes)


def body_memory(pid):
    peak_before = status_kib(pid, "VmHWM")
    rss_before = status_kib(pid, "VmRSS")
    body_mib = 4
    argument = "x" * ((body_mib << 20) - 100)
    body = json.dumps({"name": "no_such_tool", "arguments": {"text": argument}}).encode()
    request("POST", "/tools/call", body)
    peak_after = status_kib(pid, "VmHWM")
    rss_after = status_kib(pid, "VmRSS")
    print("body memory: a %.1f MiB tool call raised the peak by %.1f MiB (%.1f MiB per MiB of body); "
          "resident before %.1f MiB, after %.1f MiB"
          % (len(body) / 1048576, (peak_after - peak_before) / 1024, (peak_after - peak_before) / 1024 / (len(body) / 1048576),
             rss_before / 1024, rss_after / 1024))


def idle(pid):
    held = [socket.create_connection(("127.0.0.1", PORT)) for _ in range(100)]
    try:
        time.sleep(0.2)
        print("idle connections: /health while 100 connections send nothing: %s" % health_times())
    finally:
        for sock in held:
            sock.close()


def stalled(pid, scene_file):
    with open(scene_file, "a") as scene:
        scene.write(";" + "x" * (8 << 20) + "\n")
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    sock.connect(("127.0.0.1", PORT))
    body = b'{"name": "get_scene_file_content", "arguments": {}}'
    sock.sendall(b"POST /tools/call HTTP/1.1\r\nContent-Length: %d\r\n\r\n%s" % (len(body), body))
    try:
        # Probe once the reply has begun to arrive: the editor is then writing it.
        sock.settimeout(60)
        sock.recv(1, socket.MSG_PEEK)
        print("stalled reader: /health while a client does not read its 8 MiB reply: %s" % health_times())
    finally:
        sock.close()


def main(argv):
    command, pid = argv[1], int(argv[2])
    if command == "rss":
        print(status_kib(pid, "VmRSS"))
    elif command == "body-memory":
        body_memory(pid)
    elif command == "idle":
        idle(pid)
    elif command == "stalled":
        stalled(pid, argv[3])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)

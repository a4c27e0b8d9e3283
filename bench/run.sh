#!/bin/sh
# Benchmarks the HTTP endpoint of the stand-in editor over a copy of the demo project: requests per
# second and latency percentiles of the tool list and of a tool call, one client and 32 clients; the
# memory a large request costs; resident memory over 6,000 tool calls once the usage queues are full,
# and after every 6,000 calls of 18,000 more; over 10,000 requests; 64 clients for MIX_SECONDS (default 20) with a mix of tool calls; /health while clients idle or do not read their replies.
# Runs in a network namespace of its own when the machine allows it, so port 3571 is free.
# BUILD_DIR selects the build folder (default: build); REQUESTS sets the requests per run.
# GODOT (a real Godot 4.2 editor) with QUORL_EXTENSION (the library built against the real
# godot-cpp) measures the real editor in place of the stand-in.
set -eu

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

if [ "${QUORL_BENCH_ISOLATED:-}" != "1" ]; then
	if [ -z "${GODOT:-}" ]; then
		cmake --build "$BUILD_DIR" --target godot_standin_host quorl_mcp_plugin >/dev/null
	fi
	mkdir -p "$BUILD_DIR/bench"
	c++ -std=c++17 -O2 -pthread -o "$BUILD_DIR/bench/http_load" "$ROOT/bench/http_load.cpp"
	QUORL_BENCH_ISOLATED=1 BUILD_DIR="$BUILD_DIR" exec "$ROOT/tests/e2e/run_isolated.sh" "$0" "$@"
fi

REQUESTS="${REQUESTS:-2000}"
MIX_SECONDS="${MIX_SECONDS:-20}"
CLIENTS="$ROOT/bench/misbehaving_clients.py"
LOAD="$BUILD_DIR/bench/http_load"
WORK="$(mktemp -d)"
EDITOR_PID=""
cleanup() {
	if [ -n "$EDITOR_PID" ]; then
		kill -TERM "$EDITOR_PID" 2>/dev/null || true
		wait "$EDITOR_PID" 2>/dev/null || true
	fi
	rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

cp -R "$ROOT/demo" "$WORK/project"
rm -f "$WORK/project/addons/quorl_mcp/bin"
if [ -n "${GODOT:-}" ]; then
	mkdir -p "$WORK/project/addons/quorl_mcp/bin/linux"
	cp "$QUORL_EXTENSION" "$WORK/project/addons/quorl_mcp/bin/linux/"
	XDG_DATA_HOME="$WORK/data" "$GODOT" --editor --headless --path "$WORK/project" res://main.tscn >"$WORK/editor.log" 2>&1 &
else
	ln -s "$ROOT/bin" "$WORK/project/addons/quorl_mcp/bin"
	XDG_DATA_HOME="$WORK/data" "$BUILD_DIR/bin/godot-standin" --editor --headless --path "$WORK/project" \
		--standin-ready-file "$WORK/ready" res://main.tscn >"$WORK/editor.log" 2>&1 &
fi
EDITOR_PID=$!

tries=0
until "$LOAD" --path /health --requests 1 --warmup 0 >/dev/null 2>&1; do
	tries=$((tries + 1))
	if [ "$tries" -gt 1200 ]; then
		echo "The editor did not start listening on 127.0.0.1:3571; its output:" >&2
		cat "$WORK/editor.log" >&2
		exit 1
	fi
	sleep 0.05
done

# A tool that takes no required argument, for the tool-call runs.
TOOL="$(python3 - <<'PY'
import json, urllib.request
tools = json.load(urllib.request.urlopen("http://127.0.0.1:3571/tools/list"))["tools"]
for preferred in ("get_project_info", "get_scene_tree"):
    for tool in tools:
        if tool["name"] == preferred and not tool["inputSchema"]["required"]:
            print(preferred)
            raise SystemExit
print(next((t["name"] for t in tools if not t["inputSchema"]["required"]), ""))
PY
)"
if [ -n "$TOOL" ]; then
	CALL_LABEL="POST /tools/call $TOOL"
else
	TOOL="no_such_tool"
	CALL_LABEL="POST /tools/call (unknown tool)"
fi
BODY="{\"name\": \"$TOOL\", \"arguments\": {}}"

echo "Generator alone (trivial in-process server):"
"$LOAD" --self-test --requests 20000 --concurrency 1
"$LOAD" --self-test --requests 20000 --concurrency 32
if [ -n "${GODOT:-}" ]; then
	echo "Real editor ($GODOT), $REQUESTS requests per run:"
else
	echo "Stand-in editor, $REQUESTS requests per run:"
fi
"$LOAD" --label "GET /tools/list" --path /tools/list --requests "$REQUESTS" --concurrency 1
"$LOAD" --label "GET /tools/list" --path /tools/list --requests "$REQUESTS" --concurrency 32
"$LOAD" --label "$CALL_LABEL" --method POST --path /tools/call --body "$BODY" --requests "$REQUESTS" --concurrency 1
"$LOAD" --label "$CALL_LABEL" --method POST --path /tools/call --body "$BODY" --requests "$REQUESTS" --concurrency 32

echo "Memory:"
python3 "$CLIENTS" body-memory "$EDITOR_PID"
call() { printf '{"name": "%s", "arguments": %s}' "$1" "$2"; }
# The usage events move from the staged queue to the send queue every 10 s, so both queues hold their
# 4,000 events once a whole 10-second cycle has passed with 4,000 calls or more: at least 9,000 calls
# over at least 25 s fill them whatever the rate, and from then on an event only replaces another.
FILL_STARTED="$(date +%s)"
FILL_CALLS=0
while [ "$FILL_CALLS" -lt 9000 ] || [ "$(($(date +%s) - FILL_STARTED))" -lt 25 ]; do
	"$LOAD" --method POST --path /tools/call --body "$(call get_project_info '{"unused": "value"}')" --requests 3000 --concurrency 8 --warmup 0 >/dev/null
	FILL_CALLS=$((FILL_CALLS + 3000))
done
FILL_SECONDS="$(($(date +%s) - FILL_STARTED))"
RSS_BEFORE="$(python3 "$CLIENTS" rss "$EDITOR_PID")"
"$LOAD" --method POST --path /tools/call --body "$(call get_project_info '{"unused": "value"}')" --requests 6000 --concurrency 8 --warmup 0 >/dev/null
RSS_AFTER="$(python3 "$CLIENTS" rss "$EDITOR_PID")"
echo "resident memory over 6,000 get_project_info calls with arguments after $FILL_CALLS in $FILL_SECONDS s filled the usage queues: $RSS_BEFORE KiB before, $RSS_AFTER KiB after"
# 18,000 more such calls span several 10-second posting cycles of the usage events.
RSS_STEPS="$RSS_BEFORE $RSS_AFTER"
for _ in 1 2 3; do
	"$LOAD" --method POST --path /tools/call --body "$(call get_project_info '{"unused": "value"}')" --requests 6000 --concurrency 8 --warmup 0 >/dev/null
	RSS_STEPS="$RSS_STEPS $(python3 "$CLIENTS" rss "$EDITOR_PID")"
done
echo "resident memory every 6,000 of those calls and 18,000 more (KiB): $RSS_STEPS"
steady_run() {
	"$LOAD" --label "$1" --method POST --path /tools/call --body "$(call no_such_tool '{"a": "b"}')" --requests 2500 --concurrency 8 --warmup 0 >/dev/null || true
	"$LOAD" --label "$1" --method POST --path /tools/call --body "$(call get_project_info '{}')" --requests 2500 --concurrency 8 --warmup 0 >/dev/null
	"$LOAD" --label "$1" --method POST --path /tools/call --body "$(call update_property '{"node_path": "Title", "property_path": "text", "value": "\"t\""}')" --requests 2500 --concurrency 8 --warmup 0 >/dev/null
	"$LOAD" --label "$1" --method POST --path /initialize --body '{"name": "bench-client", "version": "1.0"}' --requests 2500 --concurrency 8 --warmup 0 >/dev/null
}
steady_run warm-up
RSS_BEFORE="$(python3 "$CLIENTS" rss "$EDITOR_PID")"
steady_run measured
RSS_AFTER="$(python3 "$CLIENTS" rss "$EDITOR_PID")"
echo "resident memory over 10,000 requests (unknown tool, get_project_info, update_property, /initialize): $RSS_BEFORE KiB before, $RSS_AFTER KiB after"

echo "Mixed tool calls, 64 clients for $MIX_SECONDS s:"
RSS_BEFORE="$(python3 "$CLIENTS" rss "$EDITOR_PID")"
"$LOAD" --label "mixed tool calls" --mix "$MIX_SECONDS" --concurrency 64 || true
RSS_AFTER="$(python3 "$CLIENTS" rss "$EDITOR_PID")"
echo "editor resident memory: $RSS_BEFORE KiB before, $RSS_AFTER KiB after (the scene gained the added nodes)"

echo "Misbehaving clients:"
python3 "$CLIENTS" idle "$EDITOR_PID"
python3 "$CLIENTS" stalled "$EDITOR_PID" "$WORK/project/main.tscn"

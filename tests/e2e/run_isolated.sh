#!/bin/sh
# Runs a command in a network namespace of its own (loopback up) when the machine allows it,
# so that tests binding the fixed port 3571 do not collide; otherwise runs it as it is.
if unshare -rn true 2>/dev/null; then
	exec unshare -rn sh -c 'ip link set lo up 2>/dev/null || true; exec "$@"' sh "$@"
fi
exec "$@"

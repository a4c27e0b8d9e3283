#!/bin/sh
# Runs a command in a network namespace of its own with nothing but loopback (up), so that tests
# binding fixed ports (3571, 6007) do not collide and no traffic leaves the machine. Where the runner
# may make one directly (root, also in a chroot without user namespaces) it is made with unshare -n,
# else inside a user namespace (unshare -rn) where those are allowed. Fails when neither works.
#   run_isolated.sh --check     exits 0 when a namespace can be made here
#   run_isolated.sh CMD [ARG]   runs CMD in one
set -eu

namespace_kind() {
	if unshare -n true 2>/dev/null; then
		printf "%s\n" -n
	elif unshare -rn true 2>/dev/null; then
		printf "%s\n" -rn
	else
		return 1
	fi
}

if [ "${1:-}" = "--check" ]; then
	namespace_kind >/dev/null
	exit
fi

if ! kind="$(namespace_kind)"; then
	echo "run_isolated.sh: cannot make a network namespace here (unshare -n and unshare -rn both fail)." >&2
	exit 1
fi
exec unshare "$kind" sh -c 'ip link set lo up && exec "$@"' sh "$@"

#!/usr/bin/env bash
# Runs a command inside a network namespace of its own with only a loopback
# interface that carries multicast, so multicast test streams never reach a
# real network. The namespace is deleted afterwards.
#
#   in-netns.sh COMMAND [ARG...]
#
# Exits 77 (skipped) when no namespace can be made or entered: not root, or no
# rights.
set -uo pipefail
prefix=quorvane-e2e-

skip() {
  echo "SKIP: $*; multicast tests need a network namespace of their own" >&2
  exit 77
}

[[ $# -ge 1 ]] || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }
[[ $(id -u) -eq 0 ]] || skip "not root"
command -v ip >/dev/null || skip "iproute2 is not installed"

# Namespaces left by runs that were killed before they could clean up: the
# name ends in the PID of the run that made it.
for stale in $(ip netns list 2>/dev/null | awk '{print $1}' | grep "^$prefix"); do
  kill -0 "${stale#"$prefix"}" 2>/dev/null || ip netns delete "$stale" 2>/dev/null
done

ns=$prefix$$
ip netns add "$ns" 2>/dev/null || skip "cannot create a network namespace"
trap 'ip netns delete "$ns" 2>/dev/null' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
if ! { ip -n "$ns" link set lo up &&
  ip -n "$ns" link set lo multicast on &&
  ip -n "$ns" route add 224.0.0.0/4 dev lo; }; then
  skip "cannot set up multicast on the namespace's loopback"
fi
# Making a namespace may be allowed where entering one is not (exec remounts
# /sys, which some containers forbid).
ip netns exec "$ns" true 2>/dev/null || skip "cannot run a command inside a network namespace"

# The test checks that it runs in this namespace before it sends anything.
export QUORVANE_E2E_NETNS=$ns
ip netns exec "$ns" "$@"

#!/usr/bin/env bash
# Runs the tests of a build with ctest on a pool of virtual X servers, one per parallel job.
#   scripts/run-tests.sh BUILD JOBS [ctest arguments...]
# Each server is a 1920x1080x24 Xvfb at 96 DPI, reached only through its abstract socket (nothing
# is written to /tmp) with a cookie of this run. ctest hands each GUI test one server of the pool
# as the resource "display"; the tests without windows run beside them, DISPLAY set to the first
# server. Each test process gets its own temporary folder below one folder of this run (see
# scripts/test-launcher.sh). The servers end and that folder goes on every way out of this script.
set -euo pipefail
build=$(cd "$1" && pwd)
jobs=$2
shift 2
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "make test needs Xvfb for its GUI tests (Debian package xvfb), and it is not installed." >&2
    exit 1
fi
pool=$build/test-displays
rm -rf "$pool"
mkdir -p "$pool"
export XAUTHORITY=$pool/Xauthority
: >"$XAUTHORITY"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')

# Short, so that sockets made below it fit the system's limit on their paths.
export TW_TEST_TMPROOT
TW_TEST_TMPROOT=$(mktemp -d "${TMPDIR:-/tmp}/tw-tests.XXXXXX")
chmod 755 "$TW_TEST_TMPROOT"

declare -A server_of=()
finish() {
    local pid
    for pid in "${server_of[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${server_of[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    chmod -R u+rwx "$TW_TEST_TMPROOT" 2>/dev/null || true
    rm -rf "$TW_TEST_TMPROOT"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_server() {
    xauth -f "$XAUTHORITY" add ":$1" MIT-MAGIC-COOKIE-1 "$cookie"
    Xvfb ":$1" -auth "$XAUTHORITY" -nolock -nolisten tcp -nolisten unix \
        -screen 0 1920x1080x24 -dpi 96 >"$pool/Xvfb-$1.log" 2>&1 &
    server_of[$1]=$!
}

# A number another server holds makes the new one exit at once; it is tried with the next number.
# The pool starts at 500, away from the numbers `xvfb-run -a` and the like try from 99 on: they go
# by lock files, which these servers do not write, and would pick a number of the pool.
next=500
ready=()
while ((${#ready[@]} < jobs)); do
    waiting=()
    while ((${#ready[@]} + ${#waiting[@]} < jobs)); do
        if ((next >= 1400)); then
            echo "No free X display number between 500 and 1399 for the test displays." >&2
            exit 1
        fi
        start_server "$next"
        waiting+=("$next")
        next=$((next + 1))
    done
    for number in "${waiting[@]}"; do
        for _ in $(seq 100); do
            if ! kill -0 "${server_of[$number]}" 2>/dev/null; then
                unset "server_of[$number]"
                break
            fi
            if xdpyinfo -display ":$number" >/dev/null 2>&1; then
                ready+=("$number")
                break
            fi
            sleep 0.1
        done
        if [[ -v "server_of[$number]" && ! " ${ready[*]} " == *" $number "* ]]; then
            echo "The test display :$number did not start within 10 s; see $pool/Xvfb-$number.log." >&2
            exit 1
        fi
    done
done

{
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"display": ['
    separator=""
    for number in "${ready[@]}"; do
        printf '%s{"id": "%s", "slots": 1}' "$separator" "$number"
        separator=", "
    done
    printf ']}]}\n'
} >"$pool/resources.json"

export DISPLAY=":${ready[0]}"
unset WAYLAND_DISPLAY
status=0
(cd "$build" && ctest --output-on-failure --timeout 300 -j"$jobs" \
    --resource-spec-file "$pool/resources.json" "$@") || status=$?
exit $status

#!/bin/sh
# Runs one test process for ctest: test-launcher.sh TMPROOT PROGRAM ARGS...
# The process gets a temporary folder of its own as TMPDIR, with its own home and XDG folders
# inside, removed when it ends, whatever its result. It lies below TW_TEST_TMPROOT, which make
# test sets to a short folder of its run (socket paths inside must stay below the system's 108
# bytes), else below TMPROOT in the build tree. It is open to all like /tmp itself, for the tests
# whose child drops to another user. A GUI test gets the display that ctest handed it from the
# pool of make test (CTEST_RESOURCE_GROUP_0_DISPLAY="id:NUMBER,slots:1").
set -u
root=${TW_TEST_TMPROOT:-$1}
shift
mkdir -p "$root" || exit 1
dir=$(mktemp -d "$root/XXXXXXXX") || exit 1
chmod 1777 "$dir"
if [ -n "${CTEST_RESOURCE_GROUP_0_DISPLAY:-}" ]; then
    id=${CTEST_RESOURCE_GROUP_0_DISPLAY#id:}
    DISPLAY=:${id%%,*}
    export DISPLAY
fi
# Home, settings, caches and the runtime folder are the process's own too: a test never reads
# or changes the user's, nor another test's.
mkdir -p "$dir/home" "$dir/run" || exit 1
chmod 700 "$dir/run"
TMPDIR=$dir
HOME=$dir/home
XDG_CONFIG_HOME=$dir/home/.config
XDG_DATA_HOME=$dir/home/.local/share
XDG_CACHE_HOME=$dir/home/.cache
XDG_STATE_HOME=$dir/home/.local/state
XDG_RUNTIME_DIR=$dir/run
export TMPDIR HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR
"$@"
status=$?
# Tests of read-only folders may leave folders without write permission.
chmod -R u+rwx "$dir" 2>/dev/null
rm -rf "$dir"
exit $status

#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, starts the database servers the tests need on
# 127.0.0.1 and runs every test. Extra arguments go to ctest (e.g. -L unit).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"

build="${VITRALO_TEST_BUILD:-$root/build-test}"
jobs=$(nproc)
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DVITRALO_SANITIZE=ON -DVITRALO_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

# Servers are started only when tests for them exist, and stopped on exit.
source "$root/scripts/test-servers.sh"
trap vitralo_stop_test_servers EXIT
vitralo_start_test_servers "$build"

# Tests write under the build tree only: the sources are the same after them.
source_state() {
  git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1 || return 0
  git -C "$root" status --porcelain -uall
  git -C "$root" diff --binary | sha1sum
}
before=$(source_state)

cd "$build"
status=0
ctest -j "$jobs" --output-on-failure --no-tests=error "$@" || status=$?

if [ "$(source_state)" != "$before" ]; then
  echo "the tests changed the source tree:"
  git -C "$root" status --short
  status=1
fi
exit $status

#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test.
# The exit code is the result: 0 only when every build and every test passed.
set -euo pipefail
cd "$(dirname "$0")"

START=$SECONDS
STAGE=$SECONDS
stage() { # prints the time the stage just finished took
  echo "== $1: $((SECONDS - STAGE)) s (total $((SECONDS - START)) s)"
  STAGE=$SECONDS
}

./scripts/deps.sh
stage "packages"

# Clones of the project anywhere below the same folder share compiled objects.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
export CCACHE_NOHASHDIR=1

JOBS=$(nproc)
configure() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

# All tests under AddressSanitizer + UBSan.
configure build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDAR_SANITIZE=address -DQUENDAR_BENCH=OFF
cmake --build build/asan -j "$JOBS"
stage "sanitizer build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j "$JOBS" --timeout 300
stage "tests under AddressSanitizer"

# The threaded core tests again under ThreadSanitizer. Its shadow memory needs the classic
# address-space layout, which setarch -R gives on kernels with high mmap randomisation.
configure build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDAR_SANITIZE=thread -DQUENDAR_BENCH=OFF -DQUENDAR_GUI=OFF
cmake --build build/tsan -j "$JOBS"
stage "thread-sanitizer build"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  setarch "$(uname -m)" -R ctest --test-dir build/tsan --output-on-failure -j "$JOBS" --timeout 300 -L 'core|ports|expr|project'
stage "threaded tests under ThreadSanitizer"

# Optimised build: the benchmarks must at least build (run them from bench/README.md).
configure build/release -DCMAKE_BUILD_TYPE=Release -DQUENDAR_BENCH=ON
cmake --build build/release -j "$JOBS"
stage "optimised build"

echo "All tests passed."

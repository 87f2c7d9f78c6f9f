#!/usr/bin/env bash
# Builds the programs and tests with the address and undefined-behaviour
# sanitizers and runs the whole test suite under them. Not part of CI: the
# build takes long and each test runs several times slower.
#
#   bash scripts/sanitize.sh [ctest argument ...]
#
# e.g. `bash scripts/sanitize.sh -R VariantListClass`. The build goes to
# build-asan/ (VL_SANITIZE_BUILD_DIR for another folder); VL_SANITIZE_JOBS
# sets the jobs of the build and of ctest (3 by default). The C library's
# allocator serves, so the sanitizer sees every allocation. A report stops
# its test, which then fails with the report in its output.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VL_SANITIZE_BUILD_DIR:-$root/build-asan}
jobs=${VL_SANITIZE_JOBS:-3}

sanitizers="-fsanitize=address,undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DCMAKE_CXX_FLAGS="$sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_DISABLE_FIND_PACKAGE_mimalloc=ON \
    -DVL_UPDATE_PUBLIC_KEY= >/dev/null
# Every program but the benchmarks, which no test runs.
mapfile -t programs < <(ninja -C "$build" -t targets all | awk -F: '/CXX_EXECUTABLE_LINKER/ {print $1}' | grep -v '^bench/')
ninja -C "$build" -j "$jobs" "${programs[@]}"

# Qt keeps a few objects for the life of the process: leaks are not findings.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 900 "$@"

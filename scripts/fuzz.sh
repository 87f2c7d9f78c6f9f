#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang, libFuzzer and the address
# and undefined-behaviour sanitizers, then fuzzes each for a bounded time,
# starting from the corpus checked in beside the targets. Not part of CI.
#
#   bash scripts/fuzz.sh [seconds per target] [target ...]
#
# Targets: roll_text xml_object xml_dictionary xml_plain table_file script, and the
# network's readers chat_frame file_message message_shape relay_page (all by
# default). The build goes to build-fuzz/ (VL_FUZZ_BUILD_DIR for another
# folder). Inputs found along the way stay in build-fuzz/fuzz-corpus/<target>;
# a crash, a sanitizer report or a time-out is written to
# build-fuzz/fuzz-findings/ and ends the run with an error. Replay a finding
# with the normal build's test program: build/tests/fuzz/fuzz_<target> <file>.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VL_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(roll_text xml_object xml_dictionary xml_plain table_file script chat_frame file_message message_shape relay_page)
jobs=${VL_FUZZ_JOBS:-3}

if ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    echo "libFuzzer is missing: apt-get install clang libclang-rt-14-dev" >&2
    exit 1
fi

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
    -DVL_FUZZ=ON >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]/#/fuzz_}"

# Qt keeps a few objects for the life of the process: leaks are not findings.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
mkdir -p "$build/fuzz-findings"
status=0
for target in "${targets[@]}"; do
    work="$build/fuzz-corpus/$target"
    mkdir -p "$work"
    cp -n "$root/tests/fuzz/corpus/$target/"* "$work/" 2>/dev/null || true
    echo "== fuzz_$target for ${seconds}s"
    if ! "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=30 \
        -rss_limit_mb=4096 -artifact_prefix="$build/fuzz-findings/$target-" "$work"; then
        echo "== fuzz_$target found a fault: see $build/fuzz-findings/" >&2
        status=1
    fi
done
exit $status

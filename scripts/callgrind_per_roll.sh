#!/bin/sh
# Instructions per roll of each BM_RollValueOnly / BM_RollAndShow argument of
# bench_dice_eval: callgrind counts only inside RollBench::TimeRoll, the
# benchmark's loop, and the count is divided by the rolls it made there
# (the calls of DICE::Roll, warm-up runs included).
# Usage: scripts/callgrind_per_roll.sh build/bench/dice/bench_dice_eval
bench=${1:-build/bench/dice/bench_dice_eval}
out=$(mktemp -d)
for name in BM_RollValueOnly BM_RollAndShow; do
    for arg in 0 1 2 3 4 5 6 7; do
        valgrind --tool=callgrind --callgrind-out-file="$out/cg" --collect-atstart=no \
            --toggle-collect='RollBench::TimeRoll*' "$bench" --benchmark_filter="^$name/$arg\$" \
            --benchmark_min_time=1 >/dev/null 2>"$out/log"
        python3 - "$out/cg" "$out/log" "$name/$arg" <<'PY'
import re, sys
lines = open(sys.argv[1]).read().split("\n")
total = int(re.search(r"Collected : (\d+)", open(sys.argv[2]).read()).group(1))
names, calls = {}, 0
for i, line in enumerate(lines):
    m = re.match(r"^c?fn=\((\d+)\)(?: (.*))?$", line)
    if m and m.group(2):
        names[m.group(1)] = m.group(2)
    m = re.match(r"^cfn=\((\d+)\)", line)
    if m and names.get(m.group(1), "").startswith("DICE::Roll(QString const&, std::shared_ptr"):
        calls += int(lines[i + 1].split()[0].split("=")[1])
print(f"{sys.argv[3]} {total // max(calls, 1)} instructions per roll ({calls} rolls)")
PY
    done
done
rm -rf "$out"

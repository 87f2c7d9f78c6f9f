#!/bin/bash
# Peak memory of a 20 MB file sent from one joined copy to another through
# the host: three vl_netpeer processes, peak RSS (VmHWM) over the idle RSS
# each had before the transfer, and the time from offer to stored file.
# Usage: bench/net/file_memory.sh [build dir]
set -e
build=${1:-build}
peer=$build/src/net/tools/vl_netpeer
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
port=$((20000 + RANDOM % 20000))
head -c $((20 * 1024 * 1024)) /dev/urandom > "$work/big.bin"
start() { # name, args...
    local name=$1; shift
    mkdir -p "$work/$name/app" "$work/$name/prefs"
    mkfifo "$work/$name.in"
    VELLOMAR_APP_DIR=$work/$name/app VELLOMAR_PREFS_DIR=$work/$name/prefs \
        "$peer" --name "$name" "$@" --port $port < "$work/$name.in" > "$work/$name.log" 2>&1 &
    eval "pid_$name=$!"
    exec {fd}>"$work/$name.in"; eval "fd_$name=$fd"
}
waitfor() { for i in $(seq 300); do grep -q "$2" "$work/$1.log" && return 0; sleep 0.05; done; echo "timeout: $1 $2"; exit 1; }
rss() { grep "$2" /proc/$1/status | awk '{print $2}'; }
start Host --host; waitfor Host READY
start Ann --join 127.0.0.1; waitfor Ann JOINED
start Bob --join 127.0.0.1; waitfor Bob JOINED
sleep 0.5
for p in Host Ann Bob; do eval "idle_$p=\$(rss \$pid_$p VmRSS)"; done
t0=$(date +%s.%N)
echo "offer $work/big.bin Bob" >&$fd_Ann
waitfor Bob "FILE "
t1=$(date +%s.%N)
echo "transfer_s $(echo "$t1 - $t0" | bc)"
for p in Host Ann Bob; do
    eval "pid=\$pid_$p; idle=\$idle_$p"
    peak=$(rss $pid VmHWM)
    echo "$p idle_kB=$idle peak_kB=$peak over_idle_MB=$(( (peak - idle) / 1024 )) ratio_to_file=$(echo "scale=2; ($peak - $idle) / 20480" | bc)"
done
cmp "$work/big.bin" "$work/Bob/app/Received Files/big.bin" && echo "same bytes"

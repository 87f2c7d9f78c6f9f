#!/usr/bin/env bash
# Starts and stops the X display of the desktop tests: Xvfb on the first free
# display number, with openbox managing its windows, so that mapping, focus,
# placement and the X clipboard behave as on a user's desktop.
#
#   xdisplay.sh start STATE   starts both, writes STATE/display (":N")
#   xdisplay.sh stop STATE    ends both
#   xdisplay.sh run STATE CMD runs CMD on that display with Qt's xcb platform
#
# With --ctest first, STATE is the folder of every run's own state folder:
# each run of ctest keeps its display in STATE/run-<ctest's process id>,
# which its start, tests and stop (all children of that ctest) find, so two
# runs started from one build folder never stop each other's display.
set -u
per_run=
if [ "${1:-}" = "--ctest" ]; then
    per_run=1
    shift
fi
action=${1:-}
state=${2:-}
[ -n "$action" ] && [ -n "$state" ] || { echo "usage: $0 [--ctest] start|stop|run STATE [CMD...]" >&2; exit 2; }
shift 2
if [ -n "$per_run" ]; then
    state="$state/run-$PPID"
fi

# Ends the recorded process only when it still is the program started: a
# stale record (a run that was killed) may name a number reused since.
end_process() {
    local pid=$1 program=$2
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$program" ] && kill "$pid" 2>/dev/null
}

stop() {
    for name in openbox xvfb; do
        if [ -f "$state/$name.pid" ]; then
            case $name in
            openbox) end_process "$(cat "$state/$name.pid")" openbox ;;
            xvfb) end_process "$(cat "$state/$name.pid")" Xvfb ;;
            esac
            rm -f "$state/$name.pid"
        fi
    done
    rm -f "$state/display"
}

case "$action" in
start)
    mkdir -p "$state"
    stop
    # -displayfd lets the server take the first free number, so two test runs
    # on one machine never share a display. -r: no key repeats. xdotool lets
    # Control go before the letter and may lie descheduled on a busy machine
    # with a key down past the repeat delay; the server would then repeat the
    # letter, as typed without Control ("ctrl+a" typing "aaa"). A user's
    # short press of a combination never repeats.
    exec 9>"$state/displayfd"
    setsid Xvfb -displayfd 9 -screen 0 1440x900x24 -nolisten tcp -noreset -r \
        </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    exec 9>&-
    for _ in $(seq 100); do
        [ -s "$state/displayfd" ] && break
        sleep 0.1
    done
    number=$(tr -dc '0-9' <"$state/displayfd")
    if [ -z "$number" ]; then
        echo "Xvfb did not start:" >&2; cat "$state/xvfb.log" >&2; stop; exit 1
    fi
    export DISPLAY=":$number"
    setsid openbox --sm-disable </dev/null >"$state/openbox.log" 2>&1 &
    echo $! >"$state/openbox.pid"
    # The tests need the window manager in charge before their first window.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        echo "openbox did not start:" >&2; cat "$state/openbox.log" >&2; stop; exit 1
    fi
    echo "$DISPLAY" >"$state/display"
    echo "X display $DISPLAY with openbox (state in $state)"
    ;;
stop)
    stop
    # A run's own folder goes with its display.
    [ -n "$per_run" ] && rm -rf "$state"
    exit 0
    ;;
run)
    if [ -s "$state/display" ]; then
        export DISPLAY=$(cat "$state/display")
        export QT_QPA_PLATFORM=xcb
    elif [[ " $* " == *" --gtest_list_tests "* ]]; then
        # Listing the tests before the display is up needs no windows.
        export QT_QPA_PLATFORM=offscreen
    else
        echo "no X display: start one with $0 start $state" >&2
        exit 1
    fi
    exec "$@"
    ;;
*)
    echo "usage: $0 [--ctest] start|stop|run STATE [CMD...]" >&2; exit 2
    ;;
esac

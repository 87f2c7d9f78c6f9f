#!/usr/bin/env bash
# One entry point for a fresh Debian machine: installs what is missing, builds,
# then either starts the application ("run") or runs every test ("test").
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build="${VL_BUILD_DIR:-$here/build}"
packages=(cmake ninja-build g++ ccache qt6-base-dev qt6-multimedia-dev qt6-httpserver-dev qt6-websockets-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good libgtest-dev libgmock-dev libbenchmark-dev libmimalloc-dev mold qt6-pdf-dev libsodium-dev libzip-dev libssl-dev)
# The desktop tests: an X server, a window manager, and programs that type
# and read the clipboard as another program would.
test_packages=(xvfb openbox x11-utils xdotool xclip)

install_missing() {
    local missing=()
    for p in "${packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

build_all() {
    # The key updates must be signed with comes from the environment: the
    # test key's private half lies in the repository, so a build never trusts
    # it unless asked to (trying the test update site by hand).
    # Line tables only (-g1): backtraces keep their files and lines, and the
    # build takes far less time than with full debugging information.
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
        -DVL_UPDATE_PUBLIC_KEY="${VL_UPDATE_PUBLIC_KEY:-}"
    cmake --build "$build" -j "$(nproc)"
}

case "${1:-}" in
    run)
        install_missing
        build_all
        exec "$build/src/app/vellomar"
        ;;
    test)
        install_missing "${test_packages[@]}"
        build_all
        cd "$build"
        # The tests of what a window manager decides start their own X
        # display with openbox (tests/desktop); every other test runs offscreen.
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac

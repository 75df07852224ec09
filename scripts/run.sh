#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what the program needs, builds it and starts it. Arguments go to the
# program, so toolkit options work: scripts/run.sh -geometry 600x400+100+100
#
# With no display (DISPLAY unset: a plain SSH login, a container, CI) it runs
# the program for three seconds on a virtual X server instead and saves what
# the window showed, as PNG pictures and an animated GIF.
#
# It installs and builds only what running needs (the capture tool too when
# there is no display), says in one line what each step does, and keeps apt's
# and the build's output in logs under the build folder, shown only on failure.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$(realpath -m "${BUILD_DIR:-build}")
logs="$build_dir/logs"

has_display=no
if [ -n "${DISPLAY:-}" ] || [[ " $* " == *" -display "* ]]; then
    has_display=yes
fi

purposes=(build)
targets=(glut-alap)
tools=OFF
if [ "$has_display" = no ]; then
    purposes+=(capture)
    targets+=(glut-alap-capture)
    tools=ON
fi
# A new build folder is configured without the tests and benchmarks, which need
# more packages; one that has them keeps them (scripts/test.sh builds there too).
configure_options=()
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    configure_options=(-DGLUT_ALAP_BUILD_TESTS=OFF -DGLUT_ALAP_BUILD_BENCH=OFF
        -DGLUT_ALAP_BUILD_TOOLS="$tools")
elif [ "$tools" = ON ]; then
    configure_options=(-DGLUT_ALAP_BUILD_TOOLS=ON)
fi
if [ -n "${GLUT_ALAP_WARNINGS_AS_ERRORS:-}" ]; then
    configure_options+=(-DGLUT_ALAP_WARNINGS_AS_ERRORS="$GLUT_ALAP_WARNINGS_AS_ERRORS")
fi

# Runs a build step into the build log; on failure shows the log's end.
build_step() {
    if ! "$@" >>"$logs/build.log" 2>&1; then
        echo "run: the build failed; the end of $logs/build.log:" >&2
        tail -n 40 "$logs/build.log" >&2
        exit 1
    fi
}

scripts/install-deps.sh --log "$logs/install-deps.log" "${purposes[@]}"

echo "Building ${targets[*]} in $build_dir (log: $logs/build.log)"
mkdir -p "$logs"
: >"$logs/build.log"
build_step cmake -S . -B "$build_dir" -G Ninja "${configure_options[@]}"
build_step cmake --build "$build_dir" --target "${targets[@]}"

if [ "$has_display" = yes ]; then
    echo "Starting $build_dir/glut-alap"
    exec "$build_dir/glut-alap" "$@"
fi

echo "No display (DISPLAY is not set): recording the program on a virtual X server for 3 seconds"
# 30 frames at the program's 10 frames per second: 3 seconds.
exec "$build_dir/glut-alap-capture" --frames 30 --out "$build_dir/capture" -- "$@"

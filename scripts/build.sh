#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds the project in build/ (or $BUILD_DIR). Extra arguments
# go to CMake's configure step, e.g. -DGLUT_ALAP_SANITIZE=ON.
#
# Everything is built: the tests, tools and benchmarks are switched on even in
# a build folder that scripts/run.sh configured without them.
#
# GLUT_ALAP_WARNINGS_AS_ERRORS=ON|OFF in the environment sets that option;
# unset, a build directory keeps whatever it was configured with (OFF for a
# new one), so a plain rebuild never switches -Werror off behind CI's back.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
options=(-DGLUT_ALAP_BUILD_TESTS=ON -DGLUT_ALAP_BUILD_TOOLS=ON -DGLUT_ALAP_BUILD_BENCH=ON)
if [ -n "${GLUT_ALAP_WARNINGS_AS_ERRORS:-}" ]; then
    options+=(-DGLUT_ALAP_WARNINGS_AS_ERRORS="$GLUT_ALAP_WARNINGS_AS_ERRORS")
fi
cmake -S . -B "$build_dir" -G Ninja "${options[@]}" "$@"
cmake --build "$build_dir"

# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Sourced by the scripts that measure the program itself (soak.sh,
# valgrind-check.sh): builds build/ (or $BUILD_DIR) and refuses a sanitizer
# build, whose instrumented allocator holds freed memory back and would hide
# or invent what those scripts look for. Sets build_dir; expects to be
# sourced from the top of the source tree, with the caller's name in $1, by
# a script that has already set -euo pipefail.
#
#   source scripts/lib/normal-build.sh soak
build_dir=${BUILD_DIR:-build}
BUILD_DIR=$build_dir scripts/build.sh >/dev/null
if grep -q '^GLUT_ALAP_SANITIZE:BOOL=ON' "$build_dir/CMakeCache.txt"; then
    echo "$1: $build_dir is a sanitizer build; use a normal one (BUILD_DIR=...)" >&2
    exit 2
fi

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with CPack: build-package/package/glut-alap_VERSION_ARCH.deb
# (or in the build folder given). Installs what building it needs from
# Debian first (scripts/deps/ build, capture, test and package; apt's output
# goes to BUILD_DIR/logs/install-deps.log).
#
# The folder is configured with the end-to-end tests, which the package
# check (tools/package/check-package.sh) builds there and runs against the
# installed package; scripts/release.sh takes the .deb from here.
#
#   scripts/build-package.sh [BUILD_DIR]      (default: build-package)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$(realpath -m "${1:-build-package}")

scripts/install-deps.sh --log "$build_dir/logs/install-deps.log" build capture test package
cmake -S . -B "$build_dir" -G Ninja -DGLUT_ALAP_BUILD_TESTS=ON -DGLUT_ALAP_BUILD_TOOLS=OFF \
    -DGLUT_ALAP_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target glut-alap
rm -rf "$build_dir/package"
cpack --config "$build_dir/CPackConfig.cmake" -B "$build_dir/package"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up, builds, and runs every test: the unit tests, the
# end-to-end and reliability tests of the real program (each starts its own
# virtual X server, no display needed), the Windows build under Wine and the
# web build in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
# The other platforms first: configuring the desktop build then adds their
# tests (labels windows and web), since the .exe and the page exist.
echo "== The Windows program (build-windows/)"
scripts/build-windows.sh
echo "== The web page (build-web/site/)"
scripts/build-web.sh
echo "== The program, its tests and tools (${BUILD_DIR:-build}/)"
scripts/build.sh
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the program as a web page with Emscripten: the same sources as the
# desktop build, compiled to WebAssembly, into build-web/site/ (index.html,
# glut-alap.js, glut-alap.wasm, FONT-NOTICE.txt), which any static web server
# can serve. Installs what it needs from Debian's packages first, and the
# browser tests' npm packages (tests/web, pinned by its package-lock.json).
# Extra arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh web

build_dir=${WEB_BUILD_DIR:-build-web}
# Debian's Emscripten optimises with tools that find their Node modules
# (acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DGLUT_ALAP_WARNINGS_AS_ERRORS="${GLUT_ALAP_WARNINGS_AS_ERRORS:-OFF}" "$@"
cmake --build "$build_dir"

# Debian's npm only where no npm is on the PATH already.
if ! command -v npm >/dev/null; then
    scripts/install-deps.sh npm
fi
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error

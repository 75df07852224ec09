#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails if any tracked C++ source differs from what clang-format makes of
# it (.clang-format at the root); lists the differences.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"
echo "format: ${#sources[@]} C++ files as clang-format makes them"

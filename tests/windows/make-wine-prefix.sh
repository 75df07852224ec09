#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes a fresh 64-bit Wine prefix (Wine's C: drive and registry) in the
# folder given, for the Windows tests: once per test run, so no test sees
# what an earlier run left behind. Takes about 12 s and 700 MB.
#
#   tests/windows/make-wine-prefix.sh PREFIX
set -euo pipefail
prefix=${1:?usage: make-wine-prefix.sh PREFIX}

export WINEPREFIX=$prefix WINEARCH=win64
# Errors only; a missing DLL still shows ("err:module").
export WINEDEBUG=-all,err+module
# No .NET (Mono) and no HTML engine (Gecko): the program needs neither, and
# Wine would otherwise offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix needs no display; Wine's start-up programs must not use the
# caller's.
unset DISPLAY WAYLAND_DISPLAY

# A prefix whose server is still running cannot be removed cleanly.
if [ -d "$prefix" ]; then
    wineserver -k 2>/dev/null || true
    wineserver -w
fi
rm -rf "$prefix"
# Prints "failed to open ...\syswow64\rundll32.exe": 32-bit Wine (wine32)
# is not installed, and the program is 64-bit.
wine wineboot --init
# wineboot returns before the server has written the registry to disk.
wineserver -w
[ -f "$prefix/system.reg" ] || { echo "make-wine-prefix: no registry in $prefix" >&2; exit 1; }
echo "Wine prefix ready: $prefix"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, from Debian's packages, what one or more purposes need. Each
# purpose is a list in scripts/deps/PURPOSE.txt: one package a line, "a|b"
# for a package that older releases call b. With no purpose, every list
# but those installed on demand: npm only where the machine has no npm, which
# build-web.sh checks, since a Node.js from elsewhere may ship its own;
# fresh-debian only for the tool that needs it.
# Does nothing when all of it is already there; uses sudo when not root.
#
#   scripts/install-deps.sh [--log FILE] [PURPOSE...]
#
# e.g. scripts/install-deps.sh build capture. With --log, apt's output goes to
# FILE instead of the terminal, and only its last lines are shown, if it fails.
set -euo pipefail
deps_dir="$(cd "$(dirname "$0")" && pwd)/deps"

log=""
if [ "${1:-}" = "--log" ]; then
    log=$(realpath -m "${2:?--log needs a file}")
    shift 2
fi
purposes=("$@")
if [ ${#purposes[@]} -eq 0 ]; then
    on_demand=(npm fresh-debian)
    for list in "$deps_dir"/*.txt; do
        purpose=$(basename "$list" .txt)
        if [[ " ${on_demand[*]} " != *" $purpose "* ]]; then
            purposes+=("$purpose")
        fi
    done
fi

is_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# Reads the lists, leaving out comments and packages already installed.
wanted=()
for purpose in "${purposes[@]}"; do
    list="$deps_dir/$purpose.txt"
    if [ ! -f "$list" ]; then
        echo "install-deps: no package list for '$purpose' (looked for $list)" >&2
        exit 2
    fi
    while read -r entry; do
        entry=${entry%%#*}
        entry=${entry//[[:space:]]/}
        [ -z "$entry" ] && continue
        installed=no
        for alternative in ${entry//|/ }; do
            if is_installed "$alternative"; then
                installed=yes
            fi
        done
        [ "$installed" = no ] && wanted+=("$entry")
    done <"$list"
done
if [ ${#wanted[@]} -eq 0 ]; then
    [ -n "$log" ] && echo "Debian packages for ${purposes[*]}: all installed already"
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo=sudo
fi

# Runs apt-get, into the log when there is one; on failure shows its end.
apt_get() {
    if [ -z "$log" ]; then
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get "$@"
        return
    fi
    if ! $sudo env DEBIAN_FRONTEND=noninteractive apt-get "$@" >>"$log" 2>&1 </dev/null; then
        echo "install-deps: apt-get $1 failed; the end of $log:" >&2
        tail -n 25 "$log" >&2
        exit 1
    fi
}

if [ -n "$log" ]; then
    mkdir -p "$(dirname "$log")"
    : >"$log"
fi
apt_get update
# The first alternative the archive knows; the lists name current releases first.
missing=()
for entry in "${wanted[@]}"; do
    chosen=${entry%%|*}
    for alternative in ${entry//|/ }; do
        if apt-cache show "$alternative" >/dev/null 2>&1; then
            chosen=$alternative
            break
        fi
    done
    missing+=("$chosen")
done
if [ -n "$log" ]; then
    echo "Installing from Debian, for ${purposes[*]}: ${missing[*]} (log: $log)"
else
    echo "Installing: ${missing[*]}"
fi
apt_get install -y --no-install-recommends "${missing[@]}"

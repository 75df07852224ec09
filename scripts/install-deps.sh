#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, from Debian's packages, what one or more purposes need. Each
# purpose is a list in scripts/deps/PURPOSE.txt: one package a line, "a|b"
# for a package that older releases call b. With no purpose, every list.
# Does nothing when all of it is already there; uses sudo when not root.
#
#   scripts/install-deps.sh [PURPOSE...]      e.g. scripts/install-deps.sh build capture
set -euo pipefail
deps_dir="$(cd "$(dirname "$0")" && pwd)/deps"

purposes=("$@")
if [ ${#purposes[@]} -eq 0 ]; then
    for list in "$deps_dir"/*.txt; do
        purposes+=("$(basename "$list" .txt)")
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
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo=sudo
fi
$sudo apt-get update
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
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"

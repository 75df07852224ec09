#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Catches the scripts choosing the wrong Debian entry from the system's apt
# sources, or none, for the release the system runs (the Windows build's
# freeglut source and the fresh-Debian check both fetch from it). Each case
# is a small sample /etc in a folder of its own.
#
#   tests/scripts/debian_sources_test.sh   (from the top of the source tree)
set -uo pipefail
# shellcheck source=scripts/lib/debian-sources.sh
source scripts/lib/debian-sources.sh

samples=$(mktemp -d)
trap 'rm -rf "$samples"' EXIT
failures=0

# sample CASE CODENAME FILE CONTENT [FILE CONTENT...]: a sample root for CASE
# whose os-release names CODENAME (none when empty), with the apt files given.
sample() {
    local root=$samples/$1 codename=$2
    shift 2
    mkdir -p "$root/etc/apt/sources.list.d"
    if [ -n "$codename" ]; then
        printf 'ID=debian\nVERSION_CODENAME=%s\n' "$codename" >"$root/etc/os-release"
    else
        printf 'ID=debian\n' >"$root/etc/os-release"
    fi
    while [ $# -gt 0 ]; do
        printf '%s\n' "$2" >"$root/etc/apt/$1"
        shift 2
    done
}

# expect CASE WANTED: system_debian_entry prints WANTED (fields as
# "URI SUITE KEYRING", spaces trimmed) for the sample, or fails for "FAILS".
expect() {
    local got status
    got=$(system_debian_entry "$samples/$1")
    status=$?
    got=$(echo "$got" | xargs)
    [ $status -eq 0 ] || got=FAILS
    if [ "$got" = "$2" ]; then
        echo "ok      $1"
    else
        echo "FAILED  $1: wanted '$2', got '$got'"
        failures=$((failures + 1))
    fi
}

# Debian 12's and 13's own form: deb822, the release and its updates in one
# paragraph, security in another.
sample deb822-default bookworm sources.list.d/debian.sources "Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
expect deb822-default "http://deb.debian.org/debian bookworm /usr/share/keyrings/debian-archive-keyring.gpg"

# The one-line form, with comments, deb-src lines and options, main not first.
sample one-line trixie sources.list "# deb http://commented.example/debian trixie main
deb-src http://source-only.example/debian trixie main
deb [arch=amd64 signed-by=/etc/apt/keyrings/mirror.gpg] http://mirror.example/debian/ trixie contrib main non-free-firmware"
expect one-line "http://mirror.example/debian/ trixie /etc/apt/keyrings/mirror.gpg"

# A disabled paragraph and one for another release come before the right one.
sample skips-others trixie sources.list.d/mirrors.sources "Types: deb
URIs: http://disabled.example/debian
Suites: trixie
Components: main
Enabled: no

Types: deb
URIs: http://older.example/debian
Suites: bookworm
Components: main

Types: deb deb-src
URIs: http://right.example/debian
Suites: trixie
Components: main"
expect skips-others "http://right.example/debian trixie"

# Named by a suite rather than the codename: that entry, not its updates.
sample by-suite trixie sources.list "deb http://deb.debian.org/debian stable-updates main
deb http://deb.debian.org/debian stable main"
expect by-suite "http://deb.debian.org/debian stable"

# The codename wins over a suite listed first, wherever it is.
sample codename-first trixie sources.list "deb http://suite.example/debian stable main" \
    sources.list.d/debian.sources "Types: deb
URIs: http://codename.example/debian
Suites: trixie
Components: main"
expect codename-first "http://codename.example/debian trixie"

# A key written into the paragraph is no keyring file; its lines are no fields.
sample inline-key trixie sources.list.d/debian.sources "Types: deb
URIs: http://deb.debian.org/debian
Suites: trixie
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPEpdo7E
 -----END PGP PUBLIC KEY BLOCK-----"
expect inline-key "http://deb.debian.org/debian trixie"

# Keys named by fingerprint are no keyring file either.
sample fingerprint trixie sources.list.d/debian.sources "Types: deb
URIs: http://deb.debian.org/debian
Suites: trixie
Components: main
Signed-By: 4CB50190207B4758A3F73A796ED0E7B82643E131"
expect fingerprint "http://deb.debian.org/debian trixie"

# Only security and backports: no entry serves the release's main component.
sample no-main-entry bookworm sources.list "deb http://deb.debian.org/debian-security bookworm-security main
deb http://deb.debian.org/debian bookworm-backports main
deb http://deb.debian.org/debian bookworm contrib"
expect no-main-entry ""

sample no-codename "" sources.list "deb http://deb.debian.org/debian bookworm main"
expect no-codename FAILS

[ $failures -eq 0 ] || {
    echo "$failures case(s) failed"
    exit 1
}

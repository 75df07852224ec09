#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the README's two commands, scripts/run.sh and then scripts/test.sh, in
# a fresh Debian root made with debootstrap, as a new user's machine runs
# them: a clone of this repository's HEAD, no display, no standard input, a
# clean environment, nothing installed beyond Debian's minimal base. A
# machine that already has the packages cannot show that a release still
# sets up, builds and passes from nothing; this can.
#
#   tools/fresh-debian/check-fresh-debian.sh RELEASE [COMMAND]
#
# RELEASE is a Debian codename or suite (bookworm, trixie, stable). COMMAND
# runs in the clone (default: "scripts/run.sh && scripts/test.sh"). Debian's
# minimal base for RELEASE is made once, from the mirror the system uses, in
# build-fresh/RELEASE/base, and reused; every run works in a copy of it, which
# is deleted afterwards unless FRESH_DEBIAN_KEEP=1. The run's output goes to
# build-fresh/RELEASE/run.log; on failure its end is shown.
#
# The root trusts the host's local certificate authorities
# (/usr/local/share/ca-certificates), which a proxy between the machine and
# the npm registry may need. Needs root: debootstrap, mount and chroot do.
set -euo pipefail
cd "$(dirname "$0")/../.."
project_dir=$(pwd)

release=${1:?usage: tools/fresh-debian/check-fresh-debian.sh RELEASE [COMMAND]}
command=${2:-scripts/run.sh && scripts/test.sh}
work_dir=$project_dir/build-fresh/$release
base=$work_dir/base
root=$work_dir/root
log=$work_dir/run.log
local_cas=/usr/local/share/ca-certificates
# The lines of run.sh's and test.sh's output that say how far they are.
PROGRESS_LINES='^(== |Installing from Debian|Building glut-alap|Recorded |Built |[0-9]+% tests passed)'

fail() {
    echo "check-fresh-debian: $*" >&2
    exit 1
}

# shellcheck source=scripts/lib/debian-sources.sh
source scripts/lib/debian-sources.sh

[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, mount and chroot do)"
[[ $release =~ ^[a-z0-9-]+$ ]] || fail "'$release' is not a Debian release name"

mounts_under() {
    awk -v prefix="$1/" 'index($2, prefix) == 1 { print $2 }' /proc/mounts
}

# A root is deleted only with nothing mounted in it, and never across a
# file system boundary: a bind mount left behind would otherwise take the
# host's /dev or /proc with it.
remove_root() {
    if [ -n "$(mounts_under "$1")" ]; then
        fail "not deleting $1: still mounted there: $(mounts_under "$1" | tr '\n' ' ')"
    fi
    rm -rf --one-file-system "$1"
}

make_base() {
    local entry uri
    entry=$(system_debian_entry /) || fail "no VERSION_CODENAME in /etc/os-release"
    uri=${entry%% *}
    [ -n "$uri" ] || fail "no Debian entry with this release's main component in /etc/apt"
    scripts/install-deps.sh --log "$work_dir/install-deps.log" fresh-debian
    echo "Making Debian's minimal $release base from $uri (log: $work_dir/debootstrap.log)"
    remove_root "$base.partial"
    if ! debootstrap --variant=minbase "$release" "$base.partial" "$uri" \
        >"$work_dir/debootstrap.log" 2>&1; then
        tail -n 20 "$work_dir/debootstrap.log" >&2
        fail "debootstrap of $release failed"
    fi
    # Only a finished base is ever reused.
    mv "$base.partial" "$base"
}

# The copy a run works in: the base, a clone of HEAD, the host's name
# servers and local certificate authorities.
prepare_root() {
    remove_root "$root"
    cp -a "$base" "$root"
    git clone -q "$project_dir" "$root/root/glut-alap"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    if compgen -G "$local_cas/*.crt" >/dev/null; then
        mkdir -p "$root$local_cas"
        cp "$local_cas"/*.crt "$root$local_cas/"
        # Node.js reads only its own list, plus this one file.
        cat "$local_cas"/*.crt >"$root/etc/local-certificate-authorities.pem"
    fi
}

bound=()
bind_host_file_systems() {
    local target
    for target in proc sys dev dev/pts; do
        mount --bind "/$target" "$root/$target"
        bound=("$target" "${bound[@]}")
    done
}

unbind_host_file_systems() {
    local target
    for target in "${bound[@]}"; do
        umount "$root/$target" || umount -l "$root/$target"
    done
    bound=()
}

run_in_root() {
    local environment=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
        HOME=/root TERM=dumb)
    if [ -f "$root/etc/local-certificate-authorities.pem" ]; then
        environment+=(NODE_EXTRA_CA_CERTS=/etc/local-certificate-authorities.pem)
    fi
    # Everything goes to the log; the steps' headings and results show here
    # as they come, since a whole run takes minutes. Called only as an if's
    # condition, so a failing pipeline returns the command's status here.
    env -i "${environment[@]}" chroot "$root" bash -c "cd /root/glut-alap && $command" \
        </dev/null 2>&1 | tee "$log" | grep --line-buffered -E "$PROGRESS_LINES"
    return "${PIPESTATUS[0]}"
}

# Whatever still runs in the root (the command, when the check is stopped
# early; a server it left behind) would keep working in a deleted tree.
stop_processes_in_root() {
    local link pid
    for link in /proc/[0-9]*/root; do
        if [ "$(readlink "$link" 2>/dev/null)" = "$root" ]; then
            pid=${link#/proc/}
            kill -KILL "${pid%/root}" 2>/dev/null || true
        fi
    done
}

finish() {
    stop_processes_in_root
    unbind_host_file_systems
    if [ "${FRESH_DEBIAN_KEEP:-0}" != 1 ]; then
        remove_root "$root"
    fi
}

mkdir -p "$work_dir"
if [ -d "$base" ]; then
    echo "Reusing Debian's minimal $release base in $base"
else
    make_base
fi
prepare_root
trap finish EXIT
bind_host_file_systems
echo "Running '$command' on a fresh Debian $release, from HEAD $(git rev-parse --short HEAD) (log: $log)"
start=$SECONDS
if run_in_root; then
    echo "Passed on a fresh Debian $release in $((SECONDS - start)) s"
else
    status=$?
    tail -n 60 "$log" >&2
    fail "'$command' failed with status $status on a fresh Debian $release after $((SECONDS - start)) s (log: $log)"
fi

# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Reads the system's own apt sources, without changing them, for scripts
# that fetch from the same Debian mirror the system uses (build-windows.sh
# for freeglut's source, the fresh-Debian check for debootstrap).
#
#   source scripts/lib/debian-sources.sh
#   read -r uri suite keyring <<<"$(system_debian_entry /)"

# Prints "URI SUITE KEYRING" for the system's Debian entry that serves this
# release's main component, read from /etc/apt/sources.list and
# sources.list.d/*.list (one-line form) and sources.list.d/*.sources (deb822
# form): the entry that names the release by its codename, else the first
# that names a suite (stable, oldstable, testing, unstable), taken to be the
# release the system follows. KEYRING may be empty; nothing is printed when no entry
# serves the release. Fails when /etc/os-release names no release. ROOT is
# the file system to read: / for the system's own, a folder of sample files
# in the tests.
#
#   system_debian_entry ROOT
system_debian_entry() {
    local root=${1%/} codename file
    # shellcheck source=/dev/null
    codename=$(. "$root/etc/os-release" && echo "${VERSION_CODENAME:-}")
    [ -n "$codename" ] || return 1
    {
        one_line_entries "$root/etc/apt/sources.list"
        for file in "$root"/etc/apt/sources.list.d/*.list; do
            one_line_entries "$file"
        done
        for file in "$root"/etc/apt/sources.list.d/*.sources; do
            deb822_entries "$file"
        done
    } | awk -v codename="$codename" '
        $3 != "main" { next }
        $2 == codename { print $1, $2, $4; found = 1; exit }
        $2 ~ /^(stable|oldstable|testing|unstable)$/ && alias == "" { alias = $1 " " $2 " " $4 }
        END { if (!found && alias != "") print alias }'
}

# "deb [options] URI SUITE COMPONENT..." lines as "URI SUITE COMPONENT KEYRING".
one_line_entries() {
    [ -f "$1" ] || return 0
    local type rest options keyring uri suite components component
    sed -e 's/#.*//' "$1" | while read -r type rest; do
        [ "$type" = deb ] || continue
        keyring=""
        if [[ $rest == \[* ]]; then
            options=${rest%%]*}
            rest=${rest#*]}
            if [[ $options =~ signed-by=([^ ]+) ]]; then
                keyring=${BASH_REMATCH[1]}
            fi
        fi
        read -r uri suite components <<<"$rest"
        for component in $components; do
            echo "$uri $suite $component $keyring"
        done
    done
}

# The same from deb822 paragraphs (Types, URIs, Suites, Components, Signed-By).
deb822_entries() {
    [ -f "$1" ] || return 0
    awk '
        function flush(   u, s, c, nu, ns, nc, us, ss, cs) {
            if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                nu = split(uris, us, " "); ns = split(suites, ss, " "); nc = split(comps, cs, " ")
                for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++) for (c = 1; c <= nc; c++)
                    print us[u], ss[s], cs[c], keyring
            }
            types = uris = suites = comps = keyring = enabled = ""
        }
        /^#/ { next }
        /^[ \t]*$/ { flush(); next }
        {
            value = $0; sub(/^[^:]*:[ \t]*/, "", value)
            if ($1 == "Types:") types = value
            else if ($1 == "URIs:") uris = value
            else if ($1 == "Suites:") suites = value
            else if ($1 == "Components:") comps = value
            else if ($1 == "Signed-By:" && value ~ /^\//) keyring = value
            else if ($1 == "Enabled:") enabled = value
        }
        END { flush() }' "$1"
}

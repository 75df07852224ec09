#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the downloads scripts/release.sh left in dist/ (or DIST_DIR):
#
#   - dist/ holds the four downloads of the project's version and SHA256SUMS,
#     nothing else; SHA256SUMS names each download once and every sum holds;
#   - the .deb is glut-alap of that version and holds the program (an ELF
#     file), its manual page, menu entry, icons, metainfo, copyright and
#     changelog;
#   - the ZIP holds one folder with glut-alap.exe (a Windows program),
#     README.txt, docs/windows.txt and LICENSE.txt, the text files with
#     Windows line ends, and every .txt a packed page links to is packed;
#   - the web archive holds one folder with index.html, glut-alap.js,
#     glut-alap.wasm (WebAssembly), FONT-NOTICE.txt and every file
#     index.html refers to;
#   - the source tarball holds exactly the files of the commit it was made
#     from (git archive writes that commit into it), of the same version,
#     and they build the program, with no git at hand.
#
# Every problem is reported, not only the first; the exit status is 1 if
# there is any. Needs git, dpkg-deb, CMake and Ninja, and the program's
# build dependencies (scripts/deps/build.txt) for the source build.
#
#   tools/release/check-release.sh [--project DIR] [DIST_DIR]
#
# DIR is the checkout whose version and history the downloads are checked
# against: this one unless given (its test gives a small one of its own).
set -uo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)
if [ "${1:-}" = "--project" ]; then
    project=$(realpath "${2:?--project needs a folder}")
    shift 2
fi
dist=$(realpath -m "${1:-$project/dist}")

failures=0
problem() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(sed -n 's/^project(glut_alap VERSION \([0-9.]*\).*/\1/p' "$project/CMakeLists.txt")
if [ -z "$version" ]; then
    echo "check-release: no 'project(glut_alap VERSION ...)' line in $project/CMakeLists.txt" >&2
    exit 2
fi
[ -d "$dist" ] || {
    echo "check-release: no folder $dist: run scripts/release.sh first" >&2
    exit 2
}

zip_name=glut-alap-$version-windows-x86_64
web_name=glut-alap-$version-web
source_name=glut-alap-$version

# set_difference A B: the lines of A that are not in B (both sorted here).
set_difference() {
    comm -23 <(sort -u <<<"$1") <(sort -u <<<"$2")
}

# expect_files WHAT EXPECTED FOUND: every expected path found, and no other.
expect_files() {
    local what=$1 expected=$2 found=$3 path
    for path in $(set_difference "$expected" "$found"); do
        problem "$what lacks $path"
    done
    for path in $(set_difference "$found" "$expected"); do
        problem "$what holds $path, which it should not"
    done
}

# ---- dist/ and SHA256SUMS ----

echo "Checking the downloads of glut-alap $version in $dist"

downloads=$(cd "$dist" && ls -- glut-alap_"$version"_*.deb 2>/dev/null)
deb_count=$(grep -c . <<<"$downloads")
[ "$deb_count" -eq 1 ] || problem "dist/ has $deb_count glut-alap_${version}_*.deb files instead of one"
deb=$(head -n 1 <<<"$downloads")
downloads=$(printf '%s\n' ${deb:+"$deb"} "$zip_name.zip" "$web_name.tar.gz" "$source_name.tar.gz")
expect_files "dist/" "$downloads"$'\n'SHA256SUMS "$(cd "$dist" && find . -mindepth 1 -printf '%P\n')"

if [ -f "$dist/SHA256SUMS" ]; then
    expect_files "SHA256SUMS" "$downloads" "$(sed -E 's/^[0-9a-f]{64} [ *]//' "$dist/SHA256SUMS")"
    listed_twice=$(sed -E 's/^[0-9a-f]{64} [ *]//' "$dist/SHA256SUMS" | sort | uniq -d)
    [ -z "$listed_twice" ] || problem "SHA256SUMS names more than once: $listed_twice"
    if ! sums=$(cd "$dist" && sha256sum --check --strict SHA256SUMS 2>&1); then
        problem "sha256sum --check SHA256SUMS in dist/ fails:"$'\n'"$sums"
    fi
fi

# first_bytes FILE N: the first N bytes of FILE in hex.
first_bytes() {
    od -A n -t x1 -N "$2" "$1" 2>/dev/null | tr -d ' \n'
}

# ---- the Debian package ----

check_deb() {
    local package=$dist/$1 field
    local expected="/usr/bin/glut-alap
/usr/share/man/man6/glut-alap.6.gz
/usr/share/applications/org.example.glut_alap.desktop
/usr/share/icons/hicolor/48x48/apps/glut-alap.png
/usr/share/icons/hicolor/128x128/apps/glut-alap.png
/usr/share/icons/hicolor/256x256/apps/glut-alap.png
/usr/share/metainfo/org.example.glut_alap.metainfo.xml
/usr/share/doc/glut-alap/copyright
/usr/share/doc/glut-alap/changelog.gz"
    local listing
    if ! listing=$(dpkg-deb --contents "$package" 2>&1); then
        problem "dpkg-deb cannot read $1: $listing"
        return
    fi
    # Regular files only ("-rw..."), as absolute paths.
    expect_files "$1" "$expected" "$(awk '/^-/ { sub(/^\./, "", $6); print $6 }' <<<"$listing")"
    for field in "Package glut-alap" "Version $version"; do
        local name=${field%% *} wanted=${field#* }
        local value
        value=$(dpkg-deb --field "$package" "$name")
        [ "$value" = "$wanted" ] || problem "$1: $name is '$value', not '$wanted'"
    done
    dpkg-deb --extract "$package" "$work/deb"
    [ "$(first_bytes "$work/deb/usr/bin/glut-alap" 4)" = 7f454c46 ] ||
        problem "$1: /usr/bin/glut-alap is no ELF program"
}

# ---- the Windows ZIP ----

check_zip() {
    local archive=$dist/$zip_name.zip folder=$work/zip/$zip_name file target
    mkdir -p "$work/zip"
    if ! (cd "$work/zip" && cmake -E tar xf "$archive") >"$work/zip.log" 2>&1; then
        problem "$zip_name.zip cannot be unpacked: $(cat "$work/zip.log")"
        return
    fi
    expect_files "$zip_name.zip" \
        "$(printf "$zip_name/%s\n" glut-alap.exe README.txt LICENSE.txt docs/windows.txt)" \
        "$(cd "$work/zip" && find . -type f -printf '%P\n')"
    [ "$(first_bytes "$folder/glut-alap.exe" 2)" = 4d5a ] ||
        problem "$zip_name.zip: glut-alap.exe is no Windows program"
    for file in README.txt LICENSE.txt docs/windows.txt; do
        [ -f "$folder/$file" ] || continue
        if grep -qv $'\r$' "$folder/$file"; then
            problem "$zip_name.zip: $file has lines without Windows line ends (CR LF)"
        fi
    done
    # The README's pointer to the Windows page must lead to it in the ZIP.
    grep -q '](docs/windows\.txt' "$folder/README.txt" 2>/dev/null ||
        problem "$zip_name.zip: README.txt links to no docs/windows.txt"
    for file in README.txt docs/windows.txt; do
        [ -f "$folder/$file" ] || continue
        for target in $(grep -oE '\]\([^)#]+\.txt' "$folder/$file" | cut -c3-); do
            [ -f "$(dirname "$folder/$file")/$target" ] ||
                problem "$zip_name.zip: $file links to $target, which is not packed"
        done
    done
}

# ---- the web page ----

check_web() {
    local archive=$dist/$web_name.tar.gz folder=$work/web/$web_name reference
    mkdir -p "$work/web"
    if ! tar --extract --gzip --file="$archive" --directory="$work/web" 2>"$work/web.log"; then
        problem "$web_name.tar.gz cannot be unpacked: $(cat "$work/web.log")"
        return
    fi
    local found
    found=$(cd "$work/web" && find . -type f -printf '%P\n')
    for file in index.html glut-alap.js glut-alap.wasm FONT-NOTICE.txt; do
        grep -qx "$web_name/$file" <<<"$found" || problem "$web_name.tar.gz lacks $web_name/$file"
    done
    local outside
    outside=$(grep -v "^$web_name/" <<<"$found")
    [ -z "$outside" ] || problem "$web_name.tar.gz holds files outside $web_name/: $outside"
    if [ -f "$folder/glut-alap.wasm" ] && [ "$(first_bytes "$folder/glut-alap.wasm" 4)" != 0061736d ]; then
        problem "$web_name.tar.gz: glut-alap.wasm is no WebAssembly module"
    fi
    [ -f "$folder/index.html" ] || return
    # Every file the page loads or links to, other than data: and web addresses.
    for reference in $(grep -oE '(src|href)="[^"]+"' "$folder/index.html" | cut -d'"' -f2); do
        case $reference in
            data:* | http:* | https:* | '#'*) continue ;;
        esac
        [ -f "$folder/$reference" ] ||
            problem "$web_name.tar.gz: index.html refers to $reference, which is not there"
    done
}

# ---- the sources ----

check_sources() {
    local archive=$dist/$source_name.tar.gz tar=$work/source.tar commit listing tracked
    if ! gzip -dc "$archive" >"$tar"; then
        problem "$source_name.tar.gz cannot be unpacked"
        return
    fi
    # Not from a pipe: the command reads the first block only, and gzip
    # would then fail on the closed pipe.
    if ! commit=$(git get-tar-commit-id <"$tar") || [ -z "$commit" ]; then
        problem "$source_name.tar.gz names no commit: it was not made by git archive"
        return
    fi
    if ! tracked=$(git -C "$project" ls-tree -r --name-only "$commit" 2>&1); then
        problem "$source_name.tar.gz is of commit $commit, which $project does not have"
        return
    fi
    listing=$(tar --list --file="$tar" | grep -v '/$')
    expect_files "$source_name.tar.gz (commit ${commit:0:12})" \
        "$(sed "s|^|$source_name/|" <<<"$tracked")" "$listing"
    mkdir -p "$work/source"
    tar --extract --file="$tar" --directory="$work/source"
    local sources=$work/source/$source_name
    local inside
    inside=$(sed -n 's/^project(glut_alap VERSION \([0-9.]*\).*/\1/p' "$sources/CMakeLists.txt" 2>/dev/null)
    [ "$inside" = "$version" ] ||
        problem "$source_name.tar.gz: its CMakeLists.txt says version '$inside', not $version"
    # The program alone, as a user of the tarball would first build it.
    if ! { cmake -S "$sources" -B "$work/source-build" -G Ninja -DGLUT_ALAP_BUILD_TESTS=OFF \
        -DGLUT_ALAP_BUILD_TOOLS=OFF -DGLUT_ALAP_BUILD_BENCH=OFF &&
        cmake --build "$work/source-build" --target glut-alap; } >"$work/source-build.log" 2>&1; then
        problem "the sources in $source_name.tar.gz do not build the program; the end of the build's output:"
        tail -n 15 "$work/source-build.log"
    fi
}

[ -n "$deb" ] && [ -f "$dist/$deb" ] && check_deb "$deb"
[ -f "$dist/$zip_name.zip" ] && check_zip
[ -f "$dist/$web_name.tar.gz" ] && check_web
[ -f "$dist/$source_name.tar.gz" ] && check_sources

if [ "$failures" -ne 0 ]; then
    echo "$failures problem(s) with the downloads in $dist"
    exit 1
fi
echo "All downloads in $dist hold what they should, and SHA256SUMS holds"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the program for 64-bit Windows on Debian with MinGW-w64:
# one self-contained build-windows/glut-alap.exe (freeglut and the C++ runtime
# linked in) and a ZIP of it with the README, the Windows page and the licence.
#
# freeglut comes from Debian's freeglut source package, fetched with apt-get
# source through a private source list (the system's own Debian mirror and
# release, the deb-src kind); the system's apt configuration is not touched.
# It is built once, as a static library, into build-windows/freeglut/; later
# runs reuse it. Installs what it needs from Debian (scripts/deps/windows.txt),
# with sudo when not root.
#
#   scripts/build-windows.sh        (build folder: build-windows, or $WINDOWS_BUILD_DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
project_dir=$(pwd)

build_dir=$project_dir/${WINDOWS_BUILD_DIR:-build-windows}
toolchain=$project_dir/cmake/toolchains/mingw-w64-x86_64.cmake
freeglut_dir=$build_dir/freeglut
freeglut_prefix=$freeglut_dir/install

fail() {
    echo "build-windows: $*" >&2
    exit 1
}

# shellcheck source=scripts/lib/debian-sources.sh
source scripts/lib/debian-sources.sh

# Downloads and unpacks Debian's freeglut source package (with Debian's
# patches applied) into $freeglut_dir/source. apt's lists and caches for it
# live in $freeglut_dir/apt, so neither root nor the system's lists are needed.
#
# The release the system runs comes first. A mirror can lack that release's
# source files while it lists them (a partial mirror answers 404), so the
# archive's released suites, stable and oldstable, follow, from the same mirror
# and signed by the same keys; each of them has freeglut 3.4.
fetch_freeglut_source() {
    local entry uri suite keyring apt_dir options candidate
    entry=$(system_debian_entry /) || fail "no VERSION_CODENAME in /etc/os-release"
    [ -n "$entry" ] || fail "no Debian entry with this release's main component in /etc/apt"
    read -r uri suite keyring <<<"$entry"

    apt_dir=$freeglut_dir/apt
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=-"
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
        # The files are the user's own: apt's download user could not write them.
        -o "APT::Sandbox::User=$(id -un)")
    for candidate in "$suite" stable oldstable; do
        echo "deb-src ${keyring:+[signed-by=$keyring] }$uri $candidate main" >"$apt_dir/sources.list"
        echo "Fetching freeglut's source from: $(cat "$apt_dir/sources.list")"
        rm -rf "$freeglut_dir/source" && mkdir -p "$freeglut_dir/source"
        if apt-get "${options[@]}" -qq update &&
            (cd "$freeglut_dir/source" && apt-get "${options[@]}" -q source freeglut); then
            [ "$candidate" = "$suite" ] ||
                echo "build-windows: NOTE: freeglut's source for $suite could not be fetched from $uri; using $candidate's instead" >&2
            return 0
        fi
        echo "build-windows: freeglut's source for $candidate could not be fetched from $uri (apt's messages above)" >&2
    done
    fail "no freeglut source could be fetched from $uri for $suite, stable or oldstable; the Windows build needs it"
}

# Builds freeglut as a static library for Windows and installs it in
# $freeglut_prefix. FREEGLUT_REPLACE_GLUT names it glut (GL/glut.h, libglut.a),
# as on Linux, so the program finds it the same way.
build_freeglut() {
    local source
    source=$(find "$freeglut_dir/source" -mindepth 1 -maxdepth 1 -type d -name 'freeglut-*')
    [ -n "$source" ] || fail "apt-get source left no freeglut-* folder in $freeglut_dir/source"
    cmake -S "$source" -B "$freeglut_dir/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$freeglut_prefix" \
        -DFREEGLUT_BUILD_SHARED_LIBS=OFF \
        -DFREEGLUT_BUILD_STATIC_LIBS=ON \
        -DFREEGLUT_BUILD_DEMOS=OFF \
        -DFREEGLUT_REPLACE_GLUT=ON
    cmake --build "$freeglut_dir/build"
    cmake --install "$freeglut_dir/build"
}

build_program() {
    cmake -S "$project_dir" -B "$build_dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_FIND_ROOT_PATH="$freeglut_prefix" \
        -DGLUT_ALAP_STATIC_FREEGLUT=ON \
        -DGLUT_ALAP_BUILD_TESTS=OFF \
        -DGLUT_ALAP_BUILD_TOOLS=OFF \
        -DGLUT_ALAP_BUILD_BENCH=OFF \
        -DGLUT_ALAP_WARNINGS_AS_ERRORS="${GLUT_ALAP_WARNINGS_AS_ERRORS:-OFF}"
    cmake --build "$build_dir" --target glut-alap
}

# Fails when the exe would need a DLL that Windows itself does not bring
# (a MinGW runtime DLL, or freeglut's).
check_self_contained() {
    local exe=$1 dll
    local windows_dlls=" kernel32.dll user32.dll gdi32.dll advapi32.dll winmm.dll opengl32.dll msvcrt.dll "
    for dll in $(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print tolower($3) }'); do
        case "$windows_dlls" in
            *" $dll "*) ;;
            api-ms-win-*) ;;
            *) fail "$exe needs $dll, which Windows does not provide" ;;
        esac
    done
}

# The ZIP a Windows user downloads, in one folder: the exe, and as text files
# with Windows line ends the README, the Windows page it links to and the
# licence. The Markdown pages become .txt files, which Windows opens with a
# double click, and the names of the packed pages in their text and links
# follow them, so that the README's pointer to the Windows page still leads
# to it.
make_zip() {
    local version name stage
    [ -f "$project_dir/LICENSE" ] || fail "no LICENSE file at $project_dir: the ZIP must carry the licence"
    version=$(sed -n 's/^project(glut_alap VERSION \([0-9.]*\).*/\1/p' "$project_dir/CMakeLists.txt")
    name=glut-alap-$version-windows-x86_64
    stage=$build_dir/zip/$name
    rm -rf "$build_dir/zip" && mkdir -p "$stage/docs"
    cp "$build_dir/glut-alap.exe" "$stage/"
    as_windows_text README.md "$stage/README.txt"
    as_windows_text docs/windows.md "$stage/docs/windows.txt"
    as_windows_text LICENSE "$stage/LICENSE.txt"
    rm -f "$build_dir/$name.zip"
    (cd "$build_dir/zip" && cmake -E tar cf "$build_dir/$name.zip" --format=zip "$name")
    echo "$build_dir/$name.zip"
}

# as_windows_text FILE TARGET: the project's FILE with CR LF line ends, and
# the packed pages named as they are packed.
as_windows_text() {
    sed -e 's#docs/windows\.md#docs/windows.txt#g' -e 's#\.\./README\.md#../README.txt#g' \
        -e 's/\r*$/\r/' "$project_dir/$1" >"$2"
}

scripts/install-deps.sh windows

if [ -f "$freeglut_prefix/lib/libglut.a" ]; then
    echo "Reusing freeglut built in $freeglut_prefix"
else
    fetch_freeglut_source
    build_freeglut
fi
build_program
check_self_contained "$build_dir/glut-alap.exe"
zip=$(make_zip)
echo "Built $build_dir/glut-alap.exe ($(stat -c %s "$build_dir/glut-alap.exe") bytes) and $zip"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Catches a release check that passes downloads it should not: a wrong sum,
# a stray or missing download, an archive without one of its files, text
# without Windows line ends, a web page missing a file it loads, a source
# tarball with a file that is not in its commit or without one that is, or
# sources that do not build; and one that fails a good set of downloads.
#
# It makes a small project of its own in a git checkout (a CMakeLists.txt
# whose glut-alap target only runs a command, so building it takes no
# compiler) and a good set of downloads for it, shaped as scripts/release.sh
# shapes them; then, case by case, breaks one thing in a copy and expects
# the check to fail and to name what is wrong.
#
#   check_release_test.sh CHECK_RELEASE WORK_DIR
set -euo pipefail
check=$(realpath "$1")
work=$(realpath -m "$2")
rm -rf "$work"
mkdir -p "$work"

version=9.9
project=$work/project
good=$work/good

# ---- the project: two commits, the second of which does not build ----

mkdir -p "$project/src"
cd "$project"
git init -q
git config user.email test@example.org
git config user.name "Release check test"
cat >CMakeLists.txt <<EOF
cmake_minimum_required(VERSION 3.16)
project(glut_alap VERSION $version LANGUAGES NONE)
add_custom_target(glut-alap ALL COMMAND \${CMAKE_COMMAND} -E echo built)
EOF
echo "int main() { return 0; }" >src/main.cpp
git add CMakeLists.txt src/main.cpp
git commit -qm "A project that builds"
sed -i 's/-E echo built/-E false/' CMakeLists.txt
git commit -qam "A project that does not build"
broken_commit=$(git rev-parse HEAD)
git checkout -q HEAD~1

# ---- a good set of downloads ----

mkdir -p "$good"

# The .deb: the files of the real package, with stand-ins for their contents.
deb_root=$work/deb-root
make_deb() {  # make_deb [PATH_TO_LEAVE_OUT]
    rm -rf "$deb_root"
    mkdir -p "$deb_root/DEBIAN"
    printf 'Package: glut-alap\nVersion: %s\nArchitecture: amd64\nMaintainer: Test <test@example.org>\nDescription: test\n' \
        "$version" >"$deb_root/DEBIAN/control"
    local path
    for path in usr/bin/glut-alap usr/share/man/man6/glut-alap.6.gz \
        usr/share/applications/org.example.glut_alap.desktop \
        usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/glut-alap.png \
        usr/share/metainfo/org.example.glut_alap.metainfo.xml \
        usr/share/doc/glut-alap/copyright usr/share/doc/glut-alap/changelog.gz; do
        [ "$path" = "${1:-}" ] && continue
        mkdir -p "$deb_root/$(dirname "$path")"
        printf '\177ELF stand-in\n' >"$deb_root/$path"
    done
    dpkg-deb --root-owner-group -Zgzip --build "$deb_root" "$2" >/dev/null
}
make_deb "" "$good/glut-alap_${version}_amd64.deb"

# The ZIP: one folder, text with CR LF, the README linking to the Windows page.
zip_name=glut-alap-$version-windows-x86_64
zip_stage=$work/zip-stage
make_zip() {  # make_zip ZIP; the folder staged in $zip_stage
    rm -f "$1"
    (cd "$zip_stage" && cmake -E tar cf "$1" --format=zip "$zip_name")
}
mkdir -p "$zip_stage/$zip_name/docs"
printf 'MZ stand-in\n' >"$zip_stage/$zip_name/glut-alap.exe"
printf 'GLUT Alap\r\n\r\nSee [docs/windows.txt](docs/windows.txt).\r\n' >"$zip_stage/$zip_name/README.txt"
printf 'Windows\r\n\r\nBack to [the README](../README.txt#on-windows).\r\n' >"$zip_stage/$zip_name/docs/windows.txt"
printf 'MIT\r\n' >"$zip_stage/$zip_name/LICENSE.txt"
make_zip "$good/$zip_name.zip"

# The web page: index.html and what it loads.
web_name=glut-alap-$version-web
web_stage=$work/web-stage
mkdir -p "$web_stage/$web_name"
cat >"$web_stage/$web_name/index.html" <<'EOF'
<link rel="icon" href="data:,"><link rel="stylesheet" href="page.css">
<a href="FONT-NOTICE.txt">Font notice</a><script src="page.js"></script><script src="glut-alap.js"></script>
EOF
for file in page.css page.js glut-alap.js FONT-NOTICE.txt; do
    echo "stand-in" >"$web_stage/$web_name/$file"
done
printf '\0asm stand-in' >"$web_stage/$web_name/glut-alap.wasm"
tar -czf "$good/$web_name.tar.gz" -C "$web_stage" "$web_name"

source_name=glut-alap-$version
git archive --format=tar.gz --prefix="$source_name/" -o "$good/$source_name.tar.gz" HEAD

(cd "$good" && sha256sum -- * >SHA256SUMS)

# ---- the cases ----

failures=0
# run_case NAME EXPECTED BREAK...: copies the good downloads to $dist, runs
# BREAK there, then the check. EXPECTED "passes", or a text the check's
# report must hold when it fails.
run_case() {
    local name=$1 expected=$2 output status
    shift 2
    dist=$work/cases/$name
    rm -rf "$dist"
    mkdir -p "$work/cases"
    cp -r "$good" "$dist"
    (cd "$dist" && "$@")
    status=0
    output=$("$check" --project "$project" "$dist" 2>&1) || status=$?
    if [ "$expected" = passes ]; then
        if [ "$status" -ne 0 ]; then
            printf 'FAILED: %s: the check failed good downloads (status %d):\n%s\n' "$name" "$status" "$output"
            failures=$((failures + 1))
            return
        fi
    elif [ "$status" -ne 1 ] || [[ $output != *"$expected"* ]]; then
        printf 'FAILED: %s: expected status 1 and "%s"; status %d, report:\n%s\n' \
            "$name" "$expected" "$status" "$output"
        failures=$((failures + 1))
        return
    fi
    echo "ok: $name ($expected)"
}

# The sums made again, of whatever the case left.
resum() {
    rm SHA256SUMS
    local files=(*)
    sha256sum -- "${files[@]}" >SHA256SUMS
}
nothing() { :; }
corrupt_sum() { sed -i '1{s/^a/b/;t;s/^./a/}' SHA256SUMS; }  # one digit of the first sum
stray_file() { echo notes >NOTES.txt; }
unsummed_download() { sed -i '/windows/d' SHA256SUMS; }
no_zip() { rm "$zip_name.zip" && resum; }
deb_without_man_page() {
    make_deb usr/share/man/man6/glut-alap.6.gz "$PWD/glut-alap_${version}_amd64.deb" && resum
}
zip_without_licence() {
    mv "$zip_stage/$zip_name/LICENSE.txt" "$work/LICENSE.txt"
    make_zip "$PWD/$zip_name.zip"
    mv "$work/LICENSE.txt" "$zip_stage/$zip_name/LICENSE.txt"
    resum
}
zip_with_unix_readme() {
    local readme=$zip_stage/$zip_name/README.txt
    cp "$readme" "$work/README.txt"
    sed -i 's/\r$//' "$readme"
    make_zip "$PWD/$zip_name.zip"
    cp "$work/README.txt" "$readme"
    resum
}
web_without() {  # web_without FILE
    local stage=$work/web-without
    rm -rf "$stage" && cp -r "$web_stage" "$stage" && rm "$stage/$web_name/$1"
    tar -czf "$web_name.tar.gz" -C "$stage" "$web_name" && resum
}
web_without_wasm() { web_without glut-alap.wasm; }
web_without_stylesheet() { web_without page.css; }
source_with_untracked_file() {
    echo "not committed" >"$project/notes.txt"
    git -C "$project" archive --format=tar.gz --prefix="$source_name/" --add-file="$project/notes.txt" \
        -o "$PWD/$source_name.tar.gz" HEAD
    rm "$project/notes.txt"
    resum
}
source_without_main() {
    git -C "$project" archive --format=tar.gz --prefix="$source_name/" \
        -o "$PWD/$source_name.tar.gz" HEAD CMakeLists.txt && resum
}
source_that_does_not_build() {
    git -C "$project" archive --format=tar.gz --prefix="$source_name/" \
        -o "$PWD/$source_name.tar.gz" "$broken_commit" && resum
}

run_case good-downloads passes nothing
run_case corrupt-sum "sha256sum --check SHA256SUMS in dist/ fails" corrupt_sum
run_case stray-file "dist/ holds NOTES.txt" stray_file
run_case unsummed-download "SHA256SUMS lacks $zip_name.zip" unsummed_download
run_case missing-download "dist/ lacks $zip_name.zip" no_zip
run_case deb-without-man-page "lacks /usr/share/man/man6/glut-alap.6.gz" deb_without_man_page
run_case zip-without-licence "lacks $zip_name/LICENSE.txt" zip_without_licence
run_case zip-with-unix-readme "README.txt has lines without Windows line ends" zip_with_unix_readme
run_case web-without-wasm "lacks $web_name/glut-alap.wasm" web_without_wasm
run_case web-without-stylesheet "index.html refers to page.css" web_without_stylesheet
run_case source-with-untracked-file "holds $source_name/notes.txt" source_with_untracked_file
run_case source-without-main "lacks $source_name/src/main.cpp" source_without_main
run_case source-that-does-not-build "do not build the program" source_that_does_not_build

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes every download of this version in dist/, each by the project's own
# build script:
#
#   glut-alap_VERSION_ARCH.deb            the Debian package (scripts/build-package.sh)
#   glut-alap-VERSION-windows-x86_64.zip  the Windows program (scripts/build-windows.sh)
#   glut-alap-VERSION-web.tar.gz          the web page (scripts/build-web.sh)
#   glut-alap-VERSION.tar.gz              the sources of HEAD (git archive)
#   SHA256SUMS                            their sums: `sha256sum -c SHA256SUMS` in dist/
#
# VERSION is the project's, from CMakeLists.txt. It installs what the builds
# need from Debian first, shows one line per step, and keeps each step's
# output in a log in build-release/logs/, whose end it shows if the step
# fails. dist/ is emptied first. tools/release/check-release.sh checks what
# it made. GLUT_ALAP_WARNINGS_AS_ERRORS=ON in the environment reaches every
# build, as in CI.
#
#   scripts/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
project_dir=$(pwd)
dist=$project_dir/dist
logs=$project_dir/build-release/logs

fail() {
    echo "release: $*" >&2
    exit 1
}

# step NAME LOG COMMAND...: runs COMMAND with its output in build-release/logs/LOG.
step() {
    local name=$1 log=$logs/$2 start=$SECONDS
    shift 2
    echo "== $name (log: $log)"
    if ! "$@" >"$log" 2>&1 </dev/null; then
        echo "release: $name failed; the end of $log:" >&2
        tail -n 30 "$log" >&2
        exit 1
    fi
    echo "   done in $((SECONDS - start)) s"
}

version=$(sed -n 's/^project(glut_alap VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no 'project(glut_alap VERSION ...)' line in CMakeLists.txt"
git rev-parse --verify -q HEAD >/dev/null ||
    fail "$project_dir is no git checkout with a commit: the source tarball is made from HEAD"
commit=$(git rev-parse --short HEAD)
# Time stamps in the web archive: the commit's, so the same sources give the same file.
commit_time=$(git log -1 --format=%ct HEAD)

echo "Release $version from commit $commit into $dist"
changed=$(git status --porcelain | wc -l)
if [ "$changed" -ne 0 ]; then
    echo "release: NOTE: $changed file(s) changed or untracked in the work tree: the source" \
        "tarball holds commit $commit without them, while the package, the Windows program" \
        "and the web page are built from the work tree as it is" >&2
fi

rm -rf "$dist" "$logs"
mkdir -p "$dist" "$logs"

# apt's output goes to the log; the builds below then find everything installed.
scripts/install-deps.sh --log "$logs/install-deps.log" build capture test package windows web release

step "The Debian package (build-package/)" package.log scripts/build-package.sh build-package
step "The Windows program (build-windows/)" windows.log scripts/build-windows.sh
step "The web page (build-web/site/)" web.log scripts/build-web.sh

echo "== Collecting the downloads in $dist"
debs=(build-package/package/glut-alap_"$version"_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "expected one glut-alap_${version}_*.deb in build-package/package/, found: ${debs[*]}"
fi
cp "${debs[0]}" "$dist/"

zip=build-windows/glut-alap-$version-windows-x86_64.zip
[ -f "$zip" ] || fail "scripts/build-windows.sh left no $zip"
cp "$zip" "$dist/"

# The site's files in one folder named after the version, owned by nobody in particular.
tar --create --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$commit_time" \
    --directory=build-web --transform="s,^site,glut-alap-$version-web," site |
    gzip -9 -n >"$dist/glut-alap-$version-web.tar.gz"

git archive --format=tar.gz --prefix="glut-alap-$version/" \
    --output="$dist/glut-alap-$version.tar.gz" HEAD

(cd "$dist" && sha256sum -- *.deb *.zip *.tar.gz >SHA256SUMS)

echo "Downloads of glut-alap $version (commit $commit) in $dist:"
(cd "$dist" && stat -c "  %10s bytes  %n" -- *)

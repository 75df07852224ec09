#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian package from end to end:
#   1. builds it with scripts/build-package.sh (which installs what building
#      and checking it needs);
#   2. fails on any lintian error or warning, and validates the manual page,
#      desktop entry and AppStream metainfo it carries;
#   3. checks that its dependencies name freeglut and the GL libraries;
#   4. installs it with apt (which brings those in), and finds the manual
#      page and menu entry where the system looks for them;
#   5. runs the end-to-end window and picture tests against the installed
#      /usr/bin/glut-alap (each on its own virtual X server);
#   6. removes the package again if it was not installed before.
#
# It installs into the system, so it needs root (or sudo) and is not run by
# ctest. usage: tools/package/check-package.sh [BUILD_DIR]  (default: build-package)
set -euo pipefail
cd "$(dirname "$0")/../.."

build_dir=$(realpath -m "${1:-build-package}")
installed=/usr/bin/glut-alap
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo=sudo
fi

# The window's title, size and placement, and the picture drawn in it.
e2e_filter='*/Window.*:*/PictureInWindow.*:*/PictureAfterResize.*:*/PictureCaption.*'

echo "== Building the package and the end-to-end tests in $build_dir"
# It also installs what building and checking the package needs.
scripts/build-package.sh "$build_dir"
cmake --build "$build_dir" --target e2e_tests
package=$(realpath "$build_dir"/package/glut-alap_*.deb)

echo "== lintian $package"
# Exit status 2 on any error or warning; infos are shown but allowed.
lintian --fail-on error,warning --info "$package"

echo "== Validating the manual page, desktop entry and metainfo in the package"
contents="$build_dir/package/contents"
dpkg-deb -x "$package" "$contents"
# groff's warnings go to standard error; any at all is a failure. In a UTF-8
# and in a plain ASCII locale: a character with no ASCII stand-in warns only there.
for locale in C.UTF-8 C; do
    man_warnings=$(LC_ALL=$locale man --warnings -l "$contents/usr/share/man/man6/glut-alap.6.gz" 2>&1 >/dev/null)
    if [ -n "$man_warnings" ]; then
        echo "FAILED: groff warns about the manual page (LC_ALL=$locale):" >&2
        echo "$man_warnings" >&2
        exit 1
    fi
done
desktop-file-validate "$contents"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml

echo "== Dependencies"
depends=$(dpkg-deb --field "$package" Depends)
echo "Depends: $depends"
if [[ $depends != *libglut* ]] || ! [[ $depends =~ libgl1|libopengl0|libglx0 ]]; then
    echo "FAILED: the package must depend on freeglut (libglut) and a GL library" >&2
    exit 1
fi

echo "== Installing $package"
was_installed=no
if dpkg-query -W -f='${Status}' glut-alap 2>/dev/null | grep -q "install ok installed"; then
    was_installed=yes
fi
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$package"
if [ "$was_installed" = no ]; then
    trap '$sudo apt-get remove -y glut-alap >/dev/null' EXIT
fi

echo "== The installed manual page and menu entry"
# man finds the page by name, where `man glut-alap` will look.
man --where 6 glut-alap
ls /usr/share/applications/org.example.glut_alap.desktop /usr/share/icons/hicolor/48x48/apps/glut-alap.png

echo "== The end-to-end window and picture tests, on $installed"
e2e_tests="$build_dir/tests/e2e/e2e_tests"
# A filter that matches nothing would pass without testing anything.
selected=$("$e2e_tests" --gtest_filter="$e2e_filter" --gtest_list_tests | grep -c '^  ' || true)
if [ "$selected" -eq 0 ]; then
    echo "FAILED: no end-to-end test matches $e2e_filter" >&2
    exit 1
fi
# The driver runs $GLUT_ALAP_PROGRAM instead of the program in the build folder.
GLUT_ALAP_PROGRAM=$installed "$e2e_tests" --gtest_filter="$e2e_filter"
echo "The installed program passed the window and picture tests: package check passed"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Remakes the program's icon in packaging/icons (PNG, 48, 128 and 256 pixels,
# laid out as the hicolor icon theme) from the program's own picture, with the
# capture tool built in build/ (or $BUILD_DIR): run scripts/build.sh first.
set -euo pipefail
cd "$(dirname "$0")/../.."

build_dir=${BUILD_DIR:-build}
work="$build_dir/icon-images"

# A large window, so that every icon is a reduction: its edges stay smooth.
# At frame 10 the figure stands beside the trunk with its cone touching it.
"$build_dir/glut-alap-capture" --frames 10 --out "$work" -- -geometry 1024x1024
# The square around the figure and the trunk beside it, well below the caption.
convert "$work/frame-10.png" -crop 300x300+307+203 +repage "$work/icon.png"

for size in 48 128 256; do
    icon_dir="packaging/icons/hicolor/${size}x${size}/apps"
    mkdir -p "$icon_dir"
    # No time stamps in the files, so a remake of the same picture changes nothing.
    convert "$work/icon.png" -resize "${size}x${size}" -strip \
        -define png:exclude-chunks=date,time "$icon_dir/glut-alap.png"
done
du -b packaging/icons/hicolor/*/apps/glut-alap.png

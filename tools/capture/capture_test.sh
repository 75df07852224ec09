#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Catches a capture tool that records at the wrong size, writes the wrong
# number of frames, repeats one picture instead of following the animation,
# or records before the input it was asked to send first has shown.
#
# usage: capture_test.sh CAPTURE_TOOL FACTS_TOOL CONVERT IDENTIFY WORK_DIR
#
# FACTS_TOOL prints the program's facts this test needs, from the driver,
# one "name=value" a line: trunk_green, frame_delay_cs, quarter_turn_presses.
set -euo pipefail
tool=$1 facts_tool=$2 convert=$3 identify=$4 out=$5

declare -A fact
while IFS='=' read -r name value; do
    fact[$name]=$value
done < <("$facts_tool")

frames=5
size=160x120  # not the toolkit's default, so the option must reach the program
# A quarter turn down with the arrow keys: the trunk then points at the
# viewer and shows as a dot instead of a tall bar.
keys=()
for _ in $(seq "${fact[quarter_turn_presses]}"); do
    keys+=(--key Down)
done
rm -rf "$out"
output=$("$tool" --frames "$frames" --out "$out" --wireframe "${keys[@]}" -- -geometry "$size+0+0")
echo "$output"

failures=0
expect() {  # expect WHAT EXPECTED OBSERVED
    if [ "$2" != "$3" ]; then
        printf 'FAILED: %s\n  expected: %s\n  observed: %s\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}

pngs=("$out"/frame-*.png)
expect "number of PNG frames" "$frames" "${#pngs[@]}"
expect "format and size of every frame" \
    "$(printf "PNG $size\n%.0s" $(seq "$frames"))" "$("$identify" -format '%m %wx%h\n' "${pngs[@]}")"
expect "distinct pictures among the frames" \
    "$frames" "$("$identify" -format '%#\n' "${pngs[@]}" | sort -u | wc -l)"
# %T is the frame's delay in hundredths of a second: the program's period.
expect "frames of the animation and their delay" \
    "$(printf "GIF ${fact[frame_delay_cs]}\n%.0s" $(seq "$frames"))" \
    "$("$identify" -format '%m %T\n' "$out/animation.gif")"
# The tool waits for the program's own line for the menu choice (the driver
# knows its text) and then lists what the program wrote: one line.
expect "console lines the program wrote, listed by the tool" \
    "1" "$(sed -n '/^The program wrote on its console:$/,$p' <<<"$output" | tail -n +2 | grep -c . || true)"
# The upright trunk shows about 240 trunk-green pixels at this size (in
# wireframe), the trunk seen end-on about 10, an empty window none: the
# first frame must be drawn, and already show the keys' effect.
green=${fact[trunk_green]}
trunk_pixels=$("$convert" "$out/frame-01.png" -fill black +opaque "$green" \
    -fill white -opaque "$green" -format '%[fx:round(mean*w*h)]' info:)
expect "trunk seen end-on in the first frame (1 to 49 green pixels)" \
    "yes" "$([ "$trunk_pixels" -ge 1 ] && [ "$trunk_pixels" -lt 50 ] && echo yes || echo "no: $trunk_pixels")"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the page people read from a run of the benchmark runner: draws the
# plots from the run's CSV files with gnuplot, and writes results.md (the
# runner's report, headed by the commit the sources were at) and the plots
# into PAGE_DIR. The `bench` target runs it with PAGE_DIR = bench/, so the
# figures there are always those of one whole run, never pasted.
#
#   bench/publish-results.sh RESULTS_DIR PAGE_DIR
#
# RESULTS_DIR is the runner's --out folder: report.md and the CSV files.
# Without gnuplot (Debian package gnuplot-nox) the page has no plots, and
# the plots of an earlier run are removed from PAGE_DIR.
set -euo pipefail
results=$(realpath "${1:?usage: publish-results.sh RESULTS_DIR PAGE_DIR}")
page_dir=$(realpath -m "${2:?usage: publish-results.sh RESULTS_DIR PAGE_DIR}")
bench_dir=$(cd "$(dirname "$0")" && pwd)
gnuplot=${GNUPLOT:-gnuplot}

fail() {
    echo "publish-results: $*" >&2
    exit 1
}

for file in report.md cpu_per_frame.csv tick_periods.csv; do
    [ -s "$results/$file" ] || fail "no $file in $results: run the runner (glut-alap-bench --out $results) first"
done

# The sizes at which the program met the same-frame baseline, one a line.
sizes=$(tail -n +2 "$results/cpu_per_frame.csv" | cut -d, -f1)

# The plots, by file name in RESULTS_DIR and PAGE_DIR, each with its caption.
plots=()
if command -v "$gnuplot" >/dev/null; then
    "$gnuplot" -c "$bench_dir/plot_cpu_per_frame.gp" \
        "$results/cpu_per_frame.csv" "$results/cpu_per_frame.png"
    plots+=("cpu_per_frame.png|CPU per frame against the window's pixels, program and same-frame baseline")
    for size in $sizes; do
        "$gnuplot" -c "$bench_dir/plot_tick_periods.gp" \
            "$results/tick_periods.csv" "$results/tick_periods-$size.png" "$size"
        plots+=("tick_periods-$size.png|Time between frames at $size, program and same-frame baseline, every pair")
    done
else
    echo "publish-results: $gnuplot not found (Debian package gnuplot-nox): a page without plots" >&2
fi

# The commit the sources were at, and whether they differed from it; the
# page's own files do not count.
source_state() {
    local commit changed
    if ! commit=$(git -C "$bench_dir" rev-parse --short=12 HEAD 2>/dev/null); then
        echo "sources outside a git checkout"
        return
    fi
    changed=$(git -C "$bench_dir/.." status --porcelain -- . ':!bench/results.md' ':!bench/*.png' |
        cut -c4- | tr '\n' ' ')
    if [ -n "$changed" ]; then
        echo "commit \`$commit\` with uncommitted changes to: ${changed% }"
    else
        echo "commit \`$commit\`"
    fi
}

mkdir -p "$page_dir"
rm -f "$page_dir"/cpu_per_frame.png "$page_dir"/tick_periods*.png
page=$page_dir/results.md
{
    head -n 1 "$results/report.md"
    echo
    echo "Measured from $(source_state). Written by \`bench/publish-results.sh\` from"
    echo "the runner's report: the next run of the \`bench\` target replaces this page"
    echo "and its plots. How the figures are measured: [README.md](README.md)."
    tail -n +2 "$results/report.md"
    if [ ${#plots[@]} -gt 0 ]; then
        printf '\n## Plots\n'
        for plot in "${plots[@]}"; do
            cp "$results/${plot%%|*}" "$page_dir/"
            printf '\n![%s](%s)\n' "${plot#*|}" "${plot%%|*}"
        done
    fi
} >"$page"
echo "Wrote $page and ${#plots[@]} plot(s) beside it"

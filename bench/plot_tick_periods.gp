# SPDX-License-Identifier: MIT
# Time between frames on screen during the animation phase at one window
# size, program above and same-frame baseline below, one line per pair,
# against the nominal 100 ms.
#
#   gnuplot -c plot_tick_periods.gp tick_periods.csv tick_periods.png 300x300
#
# The CSV is the runner's: size,pair,subject,time_s,period_ms.

input = ARG1
size = ARG3
set datafile separator ","
set terminal png size 800,560 font "DejaVuSans,9"
set output ARG2

# Only the rows of the size asked for: NaN elsewhere, which gnuplot leaves out.
at_size(column) = strcol(1) eq size ? column : NaN

# The highest pair number is the number of pairs.
stats input skip 1 using (at_size($2)) nooutput
pairs = int(STATS_max)
# One scale for both panels, showing at least 95..105 ms.
stats input skip 1 using (at_size($5)) nooutput
low = STATS_min < 95 ? floor(STATS_min) : 95
high = STATS_max > 105 ? ceil(STATS_max) : 105

set multiplot layout 2,1 title sprintf("Time between frames on screen at %s (nominal 100 ms)", size)
set xlabel "time in the animation phase (s)"
set ylabel "period (ms)"
set yrange [low:high]
set grid ytics
set key outside right

# Rows of one pair and one subject are consecutive, so each forms one line.
period(subject, pair) = (strcol(1) eq size && strcol(3) eq subject && $2 == pair) ? $5 : NaN

do for [subject in "program same-frame"] {
    # Also stops the script with an error if the subject has no periods.
    stats input skip 1 using (strcol(1) eq size && strcol(3) eq subject ? $5 : NaN) nooutput
    set title sprintf("%s: mean %.2f ms, standard deviation %.2f ms, %d periods", \
                      subject, STATS_mean, STATS_stddev, STATS_records)
    plot for [p=1:pairs] input skip 1 using 4:(period(subject, p)) with linespoints pointtype 7 \
             pointsize 0.4 title sprintf("pair %d", p), \
         100 with lines linecolor "gray40" title "100 ms"
}
unset multiplot

# SPDX-License-Identifier: MIT
# Time between frames on screen during the animation phase at one window
# size, program above and same-frame baseline below, one line per pair,
# against the program's nominal period.
#
#   gnuplot -c plot_tick_periods.gp tick_periods.csv tick_periods-300x300.png 300x300
#
# The CSV is the runner's: size,pair,subject,time_s,period_ms,nominal_period_ms.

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
# The nominal period, which every row carries.
stats input skip 1 using (at_size($6)) nooutput
nominal = STATS_max
# One scale for both panels, showing at least 5% either side of the nominal.
stats input skip 1 using (at_size($5)) nooutput
low = STATS_min < 0.95 * nominal ? floor(STATS_min) : 0.95 * nominal
high = STATS_max > 1.05 * nominal ? ceil(STATS_max) : 1.05 * nominal

set multiplot layout 2,1 title sprintf("Time between frames on screen at %s (nominal %g ms)", \
                                       size, nominal)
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
         nominal with lines linecolor "gray40" title sprintf("%g ms", nominal)
}
unset multiplot

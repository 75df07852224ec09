# SPDX-License-Identifier: MIT
# Processor time per frame against the window's pixels, for the program and
# the baseline that draws the same frame: how the cost grows with the window,
# and whether the program's share grows with it.
#
#   gnuplot -c plot_cpu_per_frame.gp cpu_per_frame.csv cpu_per_frame.png
#
# The CSV is the runner's: size,pixels,program_cpu_ms_per_frame,
# same_frame_cpu_ms_per_frame, one row per window size.

input = ARG1
set datafile separator ","
set terminal png size 800,500 font "DejaVuSans,9"
set output ARG2

set title "Processor time per frame, animation phase (median over the pairs)"
set xlabel "window pixels"
set ylabel "CPU per frame (ms)"
set logscale xy
set format x "%.0s%c"
set grid xtics ytics mxtics mytics
set key bottom right

# Stops the script with an error if the file holds no sizes.
stats input skip 1 using 2 nooutput

plot input skip 1 using 2:3 with linespoints pointtype 7 pointsize 1.2 title "program", \
     input skip 1 using 2:4 with linespoints pointtype 5 pointsize 1.0 dashtype 2 \
           title "same-frame baseline", \
     input skip 1 using 2:3:1 with labels offset 0,1.2 notitle

// SPDX-License-Identifier: MIT
// Turning the runs into figures: the ratio of program to baseline pair by
// pair, the medians, the verdict against each target, tables in Markdown
// (bench/publish-results.sh makes bench/results.md of them) and the same in CSV files.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "measurement.h"

namespace bench {

// The subjects, as the report and the CSV files name them.
inline const std::string PROGRAM = "program";
// The program's own frame drawn by the least code: the floor at every size.
inline const std::string SAME_FRAME = "same-frame";
// The least any GLUT program with the program's toolkit features costs:
// the floor at the toolkit's default window size.
inline const std::string TOOLKIT_FLOOR = "floor";
// The floor without its menu, glyph and cube, run once for its memory.
inline const std::string CLEAR_ONLY = "clear-only";

// Runs of every subject at one size made one right after the other, so that
// whatever else the machine was doing weighed on all of them alike.
struct Pair {
    int number = 0;                          // from 1
    std::vector<std::string> order;          // subjects in the order they ran
    std::map<std::string, RunFigures> runs;  // by subject
};

struct SizeResults {
    WindowSize size;
    std::vector<Pair> pairs;
};

struct Results {
    std::vector<SizeResults> sizes;
    // Run once at the default size for its peak memory; absent if not run.
    std::optional<RunFigures> clearOnly;
};

// How a run was made, for the head of its report.
struct RunConditions {
    std::string command;  // the runner's command line, every measuring option spelt out
    Phases phases;
    int startsPerPair = 0;
    std::string started;      // "2025-01-31 14:05 UTC"
    double minutes = 0.0;     // the whole run, warm-up included
    std::string processors;   // "2 x <model name>"
    std::string loadAtStart;  // /proc/loadavg's 1, 5 and 15 minute averages
    std::string loadAtEnd;
};

// Prints, in Markdown: how the run was made; size by size, the ratios pair
// by pair and the medians with their targets against each baseline run at
// that size; then one table of every size, the latency table and the
// clear-only baseline's memory.
void printReport(std::ostream& out, const Results& results, const RunConditions& conditions);

// Writes into `directory` (which must exist):
//   runs.csv           every figure of every run;
//   pairs.csv          the ratio program/baseline of every figure, pair by pair;
//   summary.csv        the medians, the median ratios and the verdicts;
//   latency.csv        every latency sample;
//   latency_summary.csv the median and 95th percentile per size and subject;
//   tick_periods.csv   every frame period of every animation phase, with the
//                      program's nominal period, for a plot;
//   cpu_per_frame.csv  the median CPU per frame against pixels, for a plot.
// Throws std::runtime_error if a file cannot be written.
void writeCsvFiles(const std::string& directory, const Results& results);

}  // namespace bench

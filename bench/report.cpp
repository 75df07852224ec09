// SPDX-License-Identifier: MIT
#include "report.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iomanip>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "program_facts.h"
#include "statistics.h"

namespace bench {
namespace {

// Decides how a figure's target is judged: verdict() checks the median ratio for RatioAtMost and
// the program's own median for ProgramWithin, and None gives an empty target text and an empty
// verdict.
enum class Rule {
    None,           // reported only
    RatioAtMost,    // the median ratio program/baseline must not exceed `high`
    ProgramWithin,  // the program's median must lie in [low, high]
};

// A value-initialised Target ({} in the table) has Rule::None, so a figure with {} carries no
// target against that baseline.
struct Target {
    Rule rule = Rule::None;
    // Only ProgramWithin reads `low`; RatioAtMost leaves it at 0.0 and uses just `high`.
    double low = 0.0;
    double high = 0.0;
    // The largest window, in pixels, the target applies to.
    double maxPixels = std::numeric_limits<double>::infinity();
};

// One row of the report: the same table drives the Markdown tables and the CSV columns, so adding
// a figure here adds it everywhere, in this order.
struct Figure {
    const char* column;  // CSV column name
    const char* label;   // row label in the tables
    // A pointer to member, read as `run.*figure.value`, so every figure is fetched the same way
    // from any RunFigures.
    double RunFigures::*value;
    // Decimals for the figure's own values; ratios are always shown with three.
    int decimals;
    Target sameFrame;  // against the same-frame baseline, at every size
    Target floor;      // against the toolkit floor, at the default size
};

// The program's pace, one frame per animation step, is asked for up to this
// window; beyond it the report shows whether the same-frame baseline keeps
// the pace either.
constexpr double FULL_HD_PIXELS = 1920.0 * 1080.0;
// One frame per animation step, give or take 0.2 frames per second.
constexpr double NOMINAL_FPS = 1000.0 / static_cast<double>(driver::FRAME_PERIOD.count());
// With a 100 ms period, NOMINAL_FPS is 10 and the accepted band is 9.8 to 10.2 frames per second.
constexpr double FPS_TOLERANCE = 0.2;
constexpr double FPS_LOW = NOMINAL_FPS - FPS_TOLERANCE;
constexpr double FPS_HIGH = NOMINAL_FPS + FPS_TOLERANCE;
// Used as the fraction for percentile(), giving the p95 column of the latency tables.
constexpr double LATENCY_PERCENTILE = 0.95;

// Every figure, in report order. Against the same-frame baseline, which
// draws the same picture, the program may cost 5% more processor time per
// frame and 2% more memory. Against the toolkit floor, which draws less, it
// may cost 10% more processor time, 2% more memory and 5% more start-up
// time, and, doing no work between ticks, wake up no more often (10% for
// noise). It must keep its pace within FPS_TOLERANCE frames per second.
// clang-format off
const Figure FIGURES[] = {
    // column, label, field, decimals, target against same-frame, target against floor
    {"startup_ms", "start to first frame (ms)", &RunFigures::startupMs, 1,
     {}, {Rule::RatioAtMost, 0.0, 1.05}},
    {"cpu_ms_per_frame", "CPU per frame (ms)", &RunFigures::cpuMsPerFrame, 3,
     {Rule::RatioAtMost, 0.0, 1.05}, {Rule::RatioAtMost, 0.0, 1.10}},
    {"cpu_percent", "CPU (% of one core)", &RunFigures::cpuPercent, 2,
     {}, {}},
    {"wakeups_per_s", "wake-ups per second", &RunFigures::wakeupsPerSecond, 1,
     {}, {Rule::RatioAtMost, 0.0, 1.10}},
    {"peak_rss_kib", "peak resident memory (KiB)", &RunFigures::peakRssKib, 0,
     {Rule::RatioAtMost, 0.0, 1.02}, {Rule::RatioAtMost, 0.0, 1.02}},
    {"fps", "frames per second", &RunFigures::framesPerSecond, 2,
     {Rule::ProgramWithin, FPS_LOW, FPS_HIGH, FULL_HD_PIXELS},
     {Rule::ProgramWithin, FPS_LOW, FPS_HIGH}},
    {"tick_mean_ms", "tick period, mean (ms)", &RunFigures::tickMeanMs, 2,
     {}, {}},
    {"tick_spread_ms", "tick period, std. dev. (ms)", &RunFigures::tickSpreadMs, 2,
     {}, {}},
    {"storm_keys_per_s", "storm: key taps per second", &RunFigures::stormKeysPerSecond, 0,
     {}, {}},
    {"storm_fps", "storm: frames per second", &RunFigures::stormFramesPerSecond, 0,
     {}, {}},
    {"storm_cpu_ms_per_frame", "storm: CPU per frame (ms)", &RunFigures::stormCpuMsPerFrame, 3,
     {}, {}},
};
// clang-format on

// A baseline the program is compared with, and which of a figure's targets
// applies against it.
struct Comparison {
    // A reference to a subject-name constant, so that constant must outlive this table; it is also
    // the key looked up in each pair's runs.
    const std::string& baseline;
    // Selects which of the Figure's two targets applies, read as `figure.*comparison.target`.
    Target Figure::*target;
    const char* title;
};

// Order matters: verdictsAtSize() takes entry 0 as the same-frame comparison.
const Comparison COMPARISONS[] = {
    {SAME_FRAME, &Figure::sameFrame, "same-frame baseline"},
    {TOOLKIT_FLOOR, &Figure::floor, "toolkit floor"},
};

// By string_view: a std::string made for the call would look to the compiler
// like a temporary the returned reference might point into.
const Figure& figureNamed(std::string_view column) {
    // A linear search over the eleven figures; callers pass fixed column names, so an unknown one
    // is a coding error.
    for (const Figure& figure : FIGURES) {
        if (column == figure.column) {
            return figure;
        }
    }
    // logic_error, not runtime_error: only a misspelt column name in this file reaches it.
    throw std::logic_error("no figure named " + std::string(column));
}

// NaN marks a figure not measured: formatted() shows it as "-" and csvField() as an empty field.
constexpr double NOT_MEASURED = std::numeric_limits<double>::quiet_NaN();

// A median of the values measured, NaN if none was.
double medianOf(const std::vector<double>& values) {
    // An empty set yields NaN, not whatever median() would do on no values.
    return values.empty() ? NOT_MEASURED : median(values);
}

// All members start as NaN, so the `return {}` in summarise() yields a summary that prints as
// dashes.
struct Summary {
    double programMedian = NOT_MEASURED;
    double baselineMedian = NOT_MEASURED;
    double ratioMedian = NOT_MEASURED;
    double ratioMin = NOT_MEASURED;
    double ratioMax = NOT_MEASURED;
};

// Unlike summarise(), no check for measured values: a NaN on either side gives a NaN ratio, shown
// as "-" or an empty field. at() throws if the pair lacks either subject.
double ratio(const Pair& pair, const std::string& baseline, const Figure& figure) {
    return pair.runs.at(PROGRAM).*figure.value / pair.runs.at(baseline).*figure.value;
}

// Pairs where either side was not measured are skipped together, so the program and baseline
// medians come from the same pairs as the ratios.
Summary summarise(const std::vector<Pair>& pairs, const std::string& baseline,
                  const Figure& figure) {
    std::vector<double> programValues;
    std::vector<double> baselineValues;
    std::vector<double> ratios;
    for (const Pair& pair : pairs) {
        const double program = pair.runs.at(PROGRAM).*figure.value;
        const double base = pair.runs.at(baseline).*figure.value;
        // Example: ratios 1.01, 1.04 and 0.99 give a median of 1.01, a minimum of 0.99 and a
        // maximum of 1.04.
        if (std::isfinite(program) && std::isfinite(base)) {
            programValues.push_back(program);
            baselineValues.push_back(base);
            ratios.push_back(program / base);
        }
    }
    // No pair measured this figure on both sides, e.g. start-up away from the default size.
    if (ratios.empty()) {
        return {};
    }
    // The ratio's median is taken over the pairs' own ratios, not between
    // the two medians: each ratio compares runs that shared the machine.
    return {median(programValues), median(baselineValues), median(ratios),
            *std::min_element(ratios.begin(), ratios.end()),
            *std::max_element(ratios.begin(), ratios.end())};
}

// The target that applies to `figure` against a baseline at `size`.
Target targetFor(const Figure& figure, const Comparison& comparison, WindowSize size) {
    // A copy, so dropping the target above maxPixels leaves the table untouched.
    const Target target = figure.*comparison.target;
    // Example: the same-frame fps target has maxPixels 1920x1080 = 2073600; at 2560x1440 (3686400
    // pixels) an empty target is returned, so the row shows no target and no verdict.
    return size.pixels() <= target.maxPixels ? target : Target{};
}

std::string describeTarget(const Target& target) {
    std::ostringstream text;
    // Two fixed decimals, so the texts read "ratio <= 1.05" or "program 9.80..10.20"; neither
    // holds a comma, so it can go into a CSV field as it is.
    text << std::fixed << std::setprecision(2);
    switch (target.rule) {
        case Rule::None:
            return "";
        case Rule::RatioAtMost:
            text << "ratio <= " << target.high;
            break;
        case Rule::ProgramWithin:
            text << "program " << target.low << ".." << target.high;
            break;
    }
    return text.str();
}

// A NaN median makes both comparisons false, so a targeted figure with no measurement reads
// MISSED, not met.
std::string verdict(const Target& target, const Summary& summary) {
    switch (target.rule) {
        case Rule::RatioAtMost:
            return summary.ratioMedian <= target.high ? "met" : "MISSED";
        case Rule::ProgramWithin:
            return summary.programMedian >= target.low && summary.programMedian <= target.high
                       ? "met"
                       : "MISSED";
        case Rule::None:
            break;
    }
    return "";
}

// A figure as the tables show it: a dash for one not measured.
std::string formatted(double value, int decimals) {
    // Infinities are shown as a dash as well as NaN.
    if (!std::isfinite(value)) {
        return "-";
    }
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

// Checks only the first pair: every pair at a size is taken to have run the same subjects.
bool ran(const SizeResults& size, const std::string& subject) {
    return !size.pairs.empty() && size.pairs.front().runs.count(subject) > 0;
}

// Anything other than the program or the same-frame baseline is lettered F, so an order of
// program, same-frame, floor reads "PSF".
std::string orderLetters(const Pair& pair) {
    std::string letters;
    for (const std::string& subject : pair.order) {
        letters += subject == PROGRAM ? 'P' : subject == SAME_FRAME ? 'S' : 'F';
    }
    return letters;
}

void printPairRatios(std::ostream& out, const std::vector<Pair>& pairs,
                     const Comparison& comparison) {
    // A Markdown table with one column per pair, headed by its number and run order, and one row
    // per figure.
    out << "Ratio program/" << comparison.title << ", pair by pair (order: P program, S same-frame"
        << " baseline, F toolkit floor)\n\n| figure |";
    for (const Pair& pair : pairs) {
        out << ' ' << pair.number << ' ' << orderLetters(pair) << " |";
    }
    out << "\n|---|";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        out << "---:|";
    }
    out << '\n';
    for (const Figure& figure : FIGURES) {
        out << "| " << figure.label << " |";
        for (const Pair& pair : pairs) {
            out << ' ' << formatted(ratio(pair, comparison.baseline, figure), 3) << " |";
        }
        out << '\n';
    }
}

// One row per figure: medians of both subjects, median and range of the pair ratios, and the
// target and verdict for this size.
void printMedians(std::ostream& out, const SizeResults& size, const Comparison& comparison) {
    out << "Medians over the pairs, program against the " << comparison.title << "\n\n"
        << "| figure | program | " << comparison.baseline
        << " | ratio (median) | ratio range | target | verdict |\n"
        << "|---|---:|---:|---:|---:|---|---|\n";
    for (const Figure& figure : FIGURES) {
        const Summary summary = summarise(size.pairs, comparison.baseline, figure);
        const Target target = targetFor(figure, comparison, size.size);
        out << "| " << figure.label << " | " << formatted(summary.programMedian, figure.decimals)
            << " | " << formatted(summary.baselineMedian, figure.decimals) << " | "
            << formatted(summary.ratioMedian, 3) << " | " << formatted(summary.ratioMin, 3) << " - "
            << formatted(summary.ratioMax, 3) << " | " << describeTarget(target) << " | "
            << verdict(target, summary) << " |\n";
    }
}

// A comparison whose baseline did not run at this size gets no tables, so the toolkit floor
// appears only where it was run.
void printSize(std::ostream& out, const SizeResults& size) {
    out << "## Window " << size.size.describe() << ", " << size.pairs.size() << " pair(s)\n\n";
    for (const Comparison& comparison : COMPARISONS) {
        if (ran(size, comparison.baseline)) {
            printPairRatios(out, size.pairs, comparison);
            out << '\n';
            printMedians(out, size, comparison);
            out << '\n';
        }
    }
}

// The median of a figure for one subject over the pairs.
double subjectMedian(const SizeResults& size, const std::string& subject, const Figure& figure) {
    // Unlike summarise(), every pair's value goes in, measured or not, and at() throws if a pair
    // lacks the subject.
    std::vector<double> values;
    for (const Pair& pair : size.pairs) {
        values.push_back(pair.runs.at(subject).*figure.value);
    }
    return medianOf(values);
}

// The verdicts against the same-frame baseline at one size, in a few words.
std::string verdictsAtSize(const SizeResults& size) {
    // COMPARISONS[0] is the same-frame comparison, fixed by the table's order.
    const Comparison& comparison = COMPARISONS[0];
    std::string text;
    // Only the figures with same-frame targets; fps drops out above Full HD because targetFor()
    // returns no rule there. Example: "cpu_ms_per_frame met, peak_rss_kib met, fps MISSED".
    for (const char* column : {"cpu_ms_per_frame", "peak_rss_kib", "fps"}) {
        const Figure& figure = figureNamed(column);
        const Target target = targetFor(figure, comparison, size.size);
        if (target.rule != Rule::None) {
            const Summary summary = summarise(size.pairs, comparison.baseline, figure);
            text +=
                (text.empty() ? "" : ", ") + std::string(column) + " " + verdict(target, summary);
        }
    }
    return text;
}

// One table of every size: the figures asked for, for the program and the
// same-frame baseline, and the median ratio of each.
void printSizeTable(std::ostream& out, const Results& results) {
    // A subset of FIGURES, looked up by name so the decimals and fields stay those of the table.
    const char* columns[] = {"cpu_ms_per_frame", "cpu_percent",   "peak_rss_kib", "fps",
                             "tick_mean_ms",     "tick_spread_ms"};
    out << "## Every size against the same-frame baseline (medians over the pairs)\n\n"
        << "| window | | CPU per frame (ms) | CPU (% of a core) | peak RSS (KiB) | frames/s |"
           " tick mean (ms) | tick spread (ms) | targets |\n"
        << "|---|---|---:|---:|---:|---:|---:|---:|---|\n";
    // Sizes where the same-frame baseline did not run are left out of the table.
    for (const SizeResults& size : results.sizes) {
        if (!ran(size, SAME_FRAME)) {
            continue;
        }
        // Two rows of subject medians per size, then a row of median ratios whose last cell
        // carries the verdicts; the subject rows leave that cell empty.
        for (const std::string& subject : {PROGRAM, SAME_FRAME}) {
            out << "| " << size.size.describe() << " | " << subject << " |";
            for (const char* column : columns) {
                const Figure& figure = figureNamed(column);
                out << ' ' << formatted(subjectMedian(size, subject, figure), figure.decimals)
                    << " |";
            }
            out << " |\n";
        }
        out << "| " << size.size.describe() << " | ratio |";
        for (const char* column : columns) {
            const Summary summary = summarise(size.pairs, SAME_FRAME, figureNamed(column));
            out << ' ' << formatted(summary.ratioMedian, 3) << " |";
        }
        out << ' ' << verdictsAtSize(size) << " |\n";
    }
}

// "10 +- 0.2 frames per second"
std::string paceWanted() {
    std::ostringstream text;
    // Default stream formatting, not fixed, so a whole rate prints as "10" rather than "10.00".
    text << NOMINAL_FPS << " +- " << FPS_TOLERANCE << " frames per second";
    return text.str();
}

// At each size, whether the program keeps its pace and, where it does not,
// whether the same-frame baseline does: if neither does, the size, not the
// program, sets the pace.
void printFrameRateLimits(std::ostream& out, const Results& results) {
    const Figure& fps = figureNamed("fps");
    // The band is taken from the same-frame target directly, not through targetFor(), so the pace
    // is checked at every size, including those above Full HD where it is no longer a target.
    const Target wanted = fps.sameFrame;
    const std::string pace = paceWanted();
    out << "Frame rate, program and same-frame baseline (medians over the pairs):\n\n";
    for (const SizeResults& size : results.sizes) {
        if (!ran(size, SAME_FRAME)) {
            continue;
        }
        const double program = subjectMedian(size, PROGRAM, fps);
        const double baseline = subjectMedian(size, SAME_FRAME, fps);
        // A NaN median fails both comparisons, so an unmeasured rate never counts as holding the
        // pace.
        const auto holds = [&wanted](double rate) {
            return rate >= wanted.low && rate <= wanted.high;
        };
        // The program is judged first; only when it misses does the baseline's rate decide between
        // the other two texts.
        out << "- " << size.size.describe() << ": program " << formatted(program, 2)
            << ", same-frame baseline " << formatted(baseline, 2) << ": "
            << (holds(program)    ? "the program holds " + pace
                : holds(baseline) ? "the baseline holds " + pace + ", the program not"
                                  : "neither holds " + pace + " at this size")
            << ".\n";
    }
}

// All NaN unless both subjects have latency samples at the size.
struct LatencySummary {
    double programMedian = NOT_MEASURED;
    double programP95 = NOT_MEASURED;
    double baselineMedian = NOT_MEASURED;
    double baselineP95 = NOT_MEASURED;
    double ratio = NOT_MEASURED;
};

// Pools every pair's samples in pair order; at() throws if a pair lacks the subject.
std::vector<double> latencySamples(const SizeResults& size, const std::string& subject) {
    std::vector<double> samples;
    for (const Pair& pair : size.pairs) {
        const auto& latencies = pair.runs.at(subject).latenciesMs;
        samples.insert(samples.end(), latencies.begin(), latencies.end());
    }
    return samples;
}

// Over all samples of all pairs at the size: the tail needs many samples.
LatencySummary summariseLatency(const SizeResults& size) {
    const auto program = latencySamples(size, PROGRAM);
    const auto baseline = latencySamples(size, SAME_FRAME);
    // Either subject without samples leaves the whole row as dashes.
    if (program.empty() || baseline.empty()) {
        return {};
    }
    LatencySummary summary{median(program), percentile(program, LATENCY_PERCENTILE),
                           median(baseline), percentile(baseline, LATENCY_PERCENTILE)};
    // A ratio of the two medians, not a median of per-pair ratios as in summarise(): the samples
    // are pooled, not paired.
    summary.ratio = summary.programMedian / summary.baselineMedian;
    return summary;
}

// The program's median latency may be at most 5% above the same-frame baseline's.
constexpr double LATENCY_RATIO_TARGET = 1.05;

std::string latencyVerdict(const LatencySummary& summary) {
    // No verdict when the ratio is NaN or infinite, e.g. a baseline median of zero.
    if (!std::isfinite(summary.ratio)) {
        return "";
    }
    return summary.ratio <= LATENCY_RATIO_TARGET ? "met" : "MISSED";
}

void printLatency(std::ostream& out, const Results& results) {
    out << "## Arrow key press to the changed frame (ms), all samples of all pairs\n\n"
        << "| window | program median | program p95 | same-frame median | same-frame p95 |"
           " ratio of medians | target | verdict |\n"
        << "|---|---:|---:|---:|---:|---:|---|---|\n";
    for (const SizeResults& size : results.sizes) {
        if (!ran(size, SAME_FRAME)) {
            continue;
        }
        const LatencySummary summary = summariseLatency(size);
        // LATENCY_RATIO_TARGET is printed with the stream's default format, so the target cell
        // reads "ratio <= 1.05".
        out << "| " << size.size.describe() << " | " << formatted(summary.programMedian, 1) << " | "
            << formatted(summary.programP95, 1) << " | " << formatted(summary.baselineMedian, 1)
            << " | " << formatted(summary.baselineP95, 1) << " | " << formatted(summary.ratio, 3)
            << " | ratio <= " << LATENCY_RATIO_TARGET << " | " << latencyVerdict(summary) << " |\n";
    }
}

// The default size is recognised as the first one at which the toolkit floor ran; nullptr when it
// ran nowhere.
const SizeResults* defaultSize(const Results& results) {
    for (const SizeResults& size : results.sizes) {
        if (ran(size, TOOLKIT_FLOOR)) {
            return &size;
        }
    }
    return nullptr;
}

void printClearOnly(std::ostream& out, const Results& results) {
    // Requires results.clearOnly to be set; printReport() checks before the call.
    const double clearOnly = results.clearOnly->peakRssKib;
    // The fixed format and precision set here stay on `out` after the call returns.
    out << std::fixed << std::setprecision(0)
        << "Clear-only baseline (no menu, no glyph, no cube; one run): peak resident memory "
        << clearOnly << " KiB.\n";
    // Without a default size only the clear-only memory line is printed.
    if (const SizeResults* size = defaultSize(results)) {
        const Figure& memory = figureNamed("peak_rss_kib");
        out << std::setprecision(3) << "  At " << size->size.describe()
            << ": program median / clear-only = "
            << subjectMedian(*size, PROGRAM, memory) / clearOnly
            << ", toolkit floor median / clear-only = "
            << subjectMedian(*size, TOOLKIT_FLOOR, memory) / clearOnly << '\n';
    }
}

// Opens `directory`/`name`, lets `write` fill it, and checks that all of it
// was written.
void writeCsv(const std::string& directory, const std::string& name,
              const std::function<void(std::ostream&)>& write) {
    // A stream that failed to open ignores every write and fails on close, so the single check
    // after close() catches both a failed open and a failed write.
    const std::string path = directory + "/" + name;
    std::ofstream out(path);
    // Three fixed decimals for every number a writer puts straight into the stream, such as
    // latencies and tick periods.
    out << std::fixed << std::setprecision(3);
    write(out);
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

// NaN, a figure not measured, as an empty field.
std::string csvField(double value) { return std::isfinite(value) ? formatted(value, 3) : ""; }

// Six leading columns, then one per figure in FIGURES order, matching the header writeRuns()
// prints; `order` is the run's 1-based position within its pair.
void writeRunRow(std::ostream& out, const std::string& size, int pair, const std::string& subject,
                 std::size_t order, const RunFigures& run) {
    out << size << ',' << pair << ',' << subject << ',' << order << ',' << run.windowWidth << ','
        << run.windowHeight;
    for (const Figure& figure : FIGURES) {
        out << ',' << csvField(run.*figure.value);
    }
    out << '\n';
}

// One row per run of every pair at every size, in the order the runs were made, then the
// clear-only run if there was one.
void writeRuns(std::ostream& out, const Results& results) {
    out << "size,pair,subject,order,window_width,window_height";
    for (const Figure& figure : FIGURES) {
        out << ',' << figure.column;
    }
    out << '\n';
    for (const SizeResults& size : results.sizes) {
        for (const Pair& pair : size.pairs) {
            for (std::size_t order = 0; order < pair.order.size(); ++order) {
                const std::string& subject = pair.order[order];
                writeRunRow(out, size.size.describe(), pair.number, subject, order + 1,
                            pair.runs.at(subject));
            }
        }
    }
    if (results.clearOnly) {
        const RunFigures& run = *results.clearOnly;
        // The clear-only run has no size of its own, so its row is labelled with the window it
        // measured.
        const WindowSize size{run.windowWidth, run.windowHeight};
        writeRunRow(out, size.describe(), 0, CLEAR_ONLY, 1, run);  // pair 0: not paired
    }
}

// One row per pair for each baseline that ran at the size, with every figure's program/baseline
// ratio; unmeasured ratios are empty fields.
void writePairs(std::ostream& out, const Results& results) {
    out << "size,baseline,pair,order";
    for (const Figure& figure : FIGURES) {
        out << ',' << figure.column << "_ratio";
    }
    out << '\n';
    for (const SizeResults& size : results.sizes) {
        for (const Comparison& comparison : COMPARISONS) {
            if (!ran(size, comparison.baseline)) {
                continue;
            }
            for (const Pair& pair : size.pairs) {
                out << size.size.describe() << ',' << comparison.baseline << ',' << pair.number
                    << ',' << orderLetters(pair);
                for (const Figure& figure : FIGURES) {
                    out << ',' << csvField(ratio(pair, comparison.baseline, figure));
                }
                out << '\n';
            }
        }
    }
}

// The same numbers, targets and verdicts as printMedians(), one row per size, baseline and figure.
void writeSummary(std::ostream& out, const Results& results) {
    out << "size,baseline,figure,program_median,baseline_median,ratio_median,ratio_min,ratio_max,"
           "target,verdict\n";
    for (const SizeResults& size : results.sizes) {
        for (const Comparison& comparison : COMPARISONS) {
            if (!ran(size, comparison.baseline)) {
                continue;
            }
            for (const Figure& figure : FIGURES) {
                const Summary summary = summarise(size.pairs, comparison.baseline, figure);
                const Target target = targetFor(figure, comparison, size.size);
                out << size.size.describe() << ',' << comparison.baseline << ',' << figure.column
                    << ',' << csvField(summary.programMedian) << ','
                    << csvField(summary.baselineMedian) << ',' << csvField(summary.ratioMedian)
                    << ',' << csvField(summary.ratioMin) << ',' << csvField(summary.ratioMax) << ','
                    << describeTarget(target) << ',' << verdict(target, summary) << '\n';
            }
        }
    }
}

// Every latency sample, numbered from 1 within its run, in the pair's run order.
void writeLatency(std::ostream& out, const Results& results) {
    out << "size,pair,subject,sample,latency_ms\n";
    for (const SizeResults& size : results.sizes) {
        for (const Pair& pair : size.pairs) {
            for (const std::string& subject : pair.order) {
                const auto& latencies = pair.runs.at(subject).latenciesMs;
                // A run without latency samples writes no rows.
                for (std::size_t sample = 0; sample < latencies.size(); ++sample) {
                    out << size.size.describe() << ',' << pair.number << ',' << subject << ','
                        << sample + 1 << ',' << latencies[sample] << '\n';
                }
            }
        }
    }
}

// Sizes where the same-frame baseline did not run get no row, as in printLatency().
void writeLatencySummary(std::ostream& out, const Results& results) {
    out << "size,program_median_ms,program_p95_ms,baseline_median_ms,baseline_p95_ms,"
           "ratio_median,verdict\n";
    for (const SizeResults& size : results.sizes) {
        if (ran(size, SAME_FRAME)) {
            const LatencySummary summary = summariseLatency(size);
            out << size.size.describe() << ',' << csvField(summary.programMedian) << ','
                << csvField(summary.programP95) << ',' << csvField(summary.baselineMedian) << ','
                << csvField(summary.baselineP95) << ',' << csvField(summary.ratio) << ','
                << latencyVerdict(summary) << '\n';
        }
    }
}

// Each row carries the nominal period too, so a plot of the file needs no
// other source for it.
void writeTickPeriodRows(std::ostream& out, const std::string& size, int pair,
                         const std::string& subject, const RunFigures& run) {
    // The nominal period repeated on every row, in milliseconds like period_ms.
    const auto nominal = static_cast<double>(driver::FRAME_PERIOD.count());
    for (const TickPeriod& period : run.tickPeriods) {
        out << size << ',' << pair << ',' << subject << ',' << period.endSeconds << ','
            << period.milliseconds << ',' << nominal << '\n';
    }
}

// Each run's tick periods, with the time each period ended counted from the start of its animation
// phase.
void writeTickPeriods(std::ostream& out, const Results& results) {
    out << "size,pair,subject,time_s,period_ms,nominal_period_ms\n";
    for (const SizeResults& size : results.sizes) {
        for (const Pair& pair : size.pairs) {
            for (const std::string& subject : pair.order) {
                writeTickPeriodRows(out, size.size.describe(), pair.number, subject,
                                    pair.runs.at(subject));
            }
        }
    }
    // The clear-only run's rows carry pair 0, as in runs.csv.
    if (results.clearOnly) {
        const RunFigures& run = *results.clearOnly;
        writeTickPeriodRows(out, WindowSize{run.windowWidth, run.windowHeight}.describe(), 0,
                            CLEAR_ONLY, run);
    }
}

// The program's and same-frame baseline's median CPU per frame against the window's pixel count,
// one row per size.
void writeCpuPerFrame(std::ostream& out, const Results& results) {
    const Figure& cpu = figureNamed("cpu_ms_per_frame");
    out << "size,pixels,program_cpu_ms_per_frame,same_frame_cpu_ms_per_frame\n";
    for (const SizeResults& size : results.sizes) {
        if (ran(size, SAME_FRAME)) {
            // Precision 0 prints the pixel count whole, e.g. 300x300 as 90000, and 3 restores the
            // three decimals writeCsv() set.
            out << size.size.describe() << ',' << std::setprecision(0) << size.size.pixels()
                << std::setprecision(3) << ',' << csvField(subjectMedian(size, PROGRAM, cpu)) << ','
                << csvField(subjectMedian(size, SAME_FRAME, cpu)) << '\n';
        }
    }
}

}  // namespace

// Writes the run conditions, then per-size tables, the all-size table, frame-rate limits, latency
// and, if measured, the clear-only line.
void printReport(std::ostream& out, const Results& results, const RunConditions& conditions) {
    using Seconds = std::chrono::duration<double>;
    // The phase durations are converted to seconds, so 10000 ms of animation prints as 10.
    out << "# Program against its baselines\n\n"
        << "Run: `" << conditions.command << "`\n\n"
        << "Started " << conditions.started << ", " << formatted(conditions.minutes, 1)
        << " minutes, on " << conditions.processors << "; load average (1, 5, 15 min) "
        << conditions.loadAtStart << " at the start, " << conditions.loadAtEnd << " at the end.\n\n"
        << "Per run " << Seconds(conditions.phases.animation).count() << " s of animation and "
        << Seconds(conditions.phases.storm).count() << " s of key storm; start-up from "
        << conditions.startsPerPair
        << " quick starts of each per pair, at the default size only.\n\n";
    // Sizes are printed in the order they appear in results.sizes.
    for (const SizeResults& size : results.sizes) {
        printSize(out, size);
    }
    printSizeTable(out, results);
    out << '\n';
    printFrameRateLimits(out, results);
    out << '\n';
    printLatency(out, results);
    if (results.clearOnly) {
        out << '\n';
        printClearOnly(out, results);
    }
}

// Seven files, each opened, filled and checked in turn; the first that fails throws, and the files
// after it are not written.
void writeCsvFiles(const std::string& directory, const Results& results) {
    const std::pair<const char*, void (*)(std::ostream&, const Results&)> files[] = {
        {"runs.csv", writeRuns},
        {"pairs.csv", writePairs},
        {"summary.csv", writeSummary},
        {"latency.csv", writeLatency},
        {"latency_summary.csv", writeLatencySummary},
        {"tick_periods.csv", writeTickPeriods},
        {"cpu_per_frame.csv", writeCpuPerFrame},
    };
    for (const auto& [name, write] : files) {
        // The lambda binds the file's writer to `results`, so writeCsv() needs to know nothing of
        // the Results type.
        writeCsv(directory, name, [&](std::ostream& out) { write(out, results); });
    }
}

}  // namespace bench

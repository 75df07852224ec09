// SPDX-License-Identifier: MIT
// Catches a benchmark runner that no longer runs end to end, that ignores
// its sizes, or that writes files with a figure, a size or a subject missing,
// a phase without frames or a nonsense value, and a publishing script that
// no longer makes a page of the whole report, its commit and its plots. It
// runs one short pair at two small sizes and checks what was written, never
// how fast anything was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "program_facts.h"

namespace {

using x11_harness::ChildProcess;
using x11_harness::Milliseconds;

constexpr double ANIMATION_SECONDS = 2.0;
constexpr int LATENCY_PRESSES = 3;
constexpr Milliseconds RUN_TIMEOUT{240000};
const auto FRAME_PERIOD_MS = static_cast<double>(driver::FRAME_PERIOD.count());

// Two small sizes: the toolkit's default one, where the toolkit floor runs
// too, and another, so that a runner that ignored --sizes or mixed up the
// sizes' rows would show.
const std::string DEFAULT_SIZE = std::to_string(driver::TOOLKIT_DEFAULT_SIDE) + "x" +
                                 std::to_string(driver::TOOLKIT_DEFAULT_SIDE);
const std::string OTHER_SIZE = "320x240";
const std::string SIZES_OPTION = DEFAULT_SIZE + "," + OTHER_SIZE;
const std::vector<std::string> SIZES = {DEFAULT_SIZE, OTHER_SIZE};

const std::vector<std::string> FIGURE_COLUMNS = {
    "startup_ms",    "cpu_ms_per_frame",      "cpu_percent",
    "wakeups_per_s", "peak_rss_kib",          "fps",
    "tick_mean_ms",  "tick_spread_ms",        "storm_keys_per_s",
    "storm_fps",     "storm_cpu_ms_per_frame"};

// A CSV file as rows of named fields.
struct Table {
    std::vector<std::string> header;
    std::vector<std::map<std::string, std::string>> rows;
};

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ',')) {
        fields.push_back(field);
    }
    if (!line.empty() && line.back() == ',') {
        fields.emplace_back();  // getline drops an empty last field
    }
    return fields;
}

Table readCsv(const std::string& path) {
    std::ifstream file(path);
    Table table;
    std::string line;
    if (!std::getline(file, line)) {
        ADD_FAILURE() << path << " is missing or empty";
        return table;
    }
    table.header = splitFields(line);
    while (std::getline(file, line)) {
        const auto fields = splitFields(line);
        EXPECT_EQ(fields.size(), table.header.size()) << path << ": " << line;
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < fields.size() && i < table.header.size(); ++i) {
            row[table.header[i]] = fields[i];
        }
        table.rows.push_back(row);
    }
    return table;
}

// The field as a number; NaN (which fails every comparison) if it is not one.
double number(const std::map<std::string, std::string>& row, const std::string& column) {
    const auto field = row.find(column);
    if (field == row.end()) {
        return std::nan("");
    }
    std::istringstream stream(field->second);
    double value = 0.0;
    if (!(stream >> value) || !stream.eof()) {
        return std::nan("");
    }
    return value;
}

std::vector<std::string> withPrefix(std::vector<std::string> first,
                                    const std::vector<std::string>& rest,
                                    const std::string& suffix = "") {
    for (const auto& column : rest) {
        first.push_back(column + suffix);
    }
    return first;
}

// The rows of `table` whose `column` is `value`.
std::vector<std::map<std::string, std::string>> rowsWhere(const Table& table,
                                                          const std::string& column,
                                                          const std::string& value) {
    std::vector<std::map<std::string, std::string>> rows;
    for (const auto& row : table.rows) {
        if (row.count(column) > 0 && row.at(column) == value) {
            rows.push_back(row);
        }
    }
    return rows;
}

bool isPositive(double value) { return std::isfinite(value) && value > 0.0; }

// "320x240" to {320, 240}.
std::pair<double, double> dimensionsOf(const std::string& size) {
    const std::size_t x = size.find('x');
    return {std::stod(size.substr(0, x)), std::stod(size.substr(x + 1))};
}

class BenchSmoke : public ::testing::Test {
protected:
    // One run of the runner serves every case below.
    static void SetUpTestSuite() {
        std::filesystem::remove_all(BENCH_SMOKE_OUTPUT);  // stale files must not pass
        x11_harness::ProcessOptions options;
        // clang-format off
        options.arguments = {BENCH_RUNNER,
                             "--sizes", SIZES_OPTION,
                             "--pairs", "1",
                             "--starts", "2",
                             "--seconds", "2",  // ANIMATION_SECONDS
                             "--storm-seconds", "1",
                             "--presses", std::to_string(LATENCY_PRESSES),
                             "--out", BENCH_SMOKE_OUTPUT};
        // clang-format on
        ChildProcess runner(options);
        status_ = runner.waitForExit(RUN_TIMEOUT);
        output_ = runner.output();
        errorOutput_ = runner.errorOutput();
    }

    static std::string file(const std::string& name) {
        return std::string(BENCH_SMOKE_OUTPUT) + "/" + name;
    }

    static std::string contentsOf(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    static x11_harness::ExitStatus status_;
    static std::string output_;
    static std::string errorOutput_;
};

x11_harness::ExitStatus BenchSmoke::status_;
std::string BenchSmoke::output_;
std::string BenchSmoke::errorOutput_;

TEST_F(BenchSmoke, RunnerSucceedsAndPrintsTheMediansOfEveryFigureAtEverySize) {
    ASSERT_TRUE(status_.isSuccess()) << status_.describe() << "\nerror output:\n" << errorOutput_;
    // How the run was made heads the report: every option, the time, the machine.
    for (const std::string& text : {"Run: `glut-alap-bench --sizes " + SIZES_OPTION + " --pairs 1 ",
                                    std::string("Started "), std::string(" load average ")}) {
        EXPECT_NE(output_.find(text), std::string::npos) << "no \"" << text << "\" in\n" << output_;
    }
    for (const std::string& text :
         {"## Window " + DEFAULT_SIZE, "## Window " + OTHER_SIZE,
          std::string("program against the same-frame baseline"),
          std::string("program against the toolkit floor"), std::string("Every size"),
          std::string("Arrow key press"), std::string("Clear-only baseline")}) {
        EXPECT_NE(output_.find(text), std::string::npos) << "no \"" << text << "\" in\n" << output_;
    }
    for (const char* label : {"start to first frame", "CPU per frame", "peak resident memory",
                              "frames per second", "tick period, mean", "storm: CPU per frame"}) {
        EXPECT_NE(output_.find(label), std::string::npos) << "no \"" << label << "\" in\n"
                                                          << output_;
    }
}

// Which subjects run at which size, in the order of the first pair, and
// whether their start-up is timed: the toolkit floor and the start-up only
// at the default size, the clear-only baseline once there.
struct ExpectedRun {
    std::string size;
    std::string subject;
    bool startupTimed;
};
const ExpectedRun EXPECTED_RUNS[] = {
    {DEFAULT_SIZE, "program", true},   {DEFAULT_SIZE, "same-frame", true},
    {DEFAULT_SIZE, "floor", true},     {OTHER_SIZE, "program", false},
    {OTHER_SIZE, "same-frame", false}, {DEFAULT_SIZE, "clear-only", true},
};

TEST_F(BenchSmoke, EveryRunHasItsSizeAndEveryFigureAsAPositiveNumber) {
    const Table runs = readCsv(file("runs.csv"));
    EXPECT_EQ(runs.header,
              withPrefix({"size", "pair", "subject", "order", "window_width", "window_height"},
                         FIGURE_COLUMNS));
    ASSERT_EQ(runs.rows.size(), std::size(EXPECTED_RUNS));
    for (std::size_t i = 0; i < runs.rows.size(); ++i) {
        const auto& run = runs.rows[i];
        const ExpectedRun& expected = EXPECTED_RUNS[i];
        const std::string what = expected.size + " " + expected.subject;
        EXPECT_EQ(run.at("size"), expected.size);
        EXPECT_EQ(run.at("subject"), expected.subject);
        // The window really had the size: the runner checks the window it
        // measured, and writes what it found.
        const auto [width, height] = dimensionsOf(expected.size);
        EXPECT_EQ(number(run, "window_width"), width) << what;
        EXPECT_EQ(number(run, "window_height"), height) << what;
        for (const std::string& column : FIGURE_COLUMNS) {
            const double value = number(run, column);
            if (column == "startup_ms" && !expected.startupTimed) {
                EXPECT_EQ(run.at(column), "") << what << ": start-up timed where it is not asked";
            } else {
                EXPECT_TRUE(isPositive(value)) << what << " " << column << " = " << value;
            }
        }
        // Not a timing target: a timer re-armed on each tick cannot fire
        // much sooner than its period, and a frame counter that counted
        // something other than frames would be off by far more than a busy
        // machine.
        EXPECT_GT(number(run, "tick_mean_ms"), 0.8 * FRAME_PERIOD_MS) << what;
        EXPECT_LT(number(run, "tick_mean_ms"), 5.0 * FRAME_PERIOD_MS) << what;
        // A storm whose keys forced no redraws would show only the timer's frames.
        EXPECT_GT(number(run, "storm_fps"), 2.0 * number(run, "fps")) << what;
    }
}

TEST_F(BenchSmoke, PairAndSummaryFilesHoldARatioForEveryFigureAgainstEachBaseline) {
    struct Comparison {
        std::string size;
        std::string baseline;
    };
    const Comparison comparisons[] = {
        {DEFAULT_SIZE, "same-frame"}, {DEFAULT_SIZE, "floor"}, {OTHER_SIZE, "same-frame"}};

    const Table pairs = readCsv(file("pairs.csv"));
    EXPECT_EQ(pairs.header,
              withPrefix({"size", "baseline", "pair", "order"}, FIGURE_COLUMNS, "_ratio"));
    ASSERT_EQ(pairs.rows.size(), std::size(comparisons));
    for (std::size_t i = 0; i < pairs.rows.size(); ++i) {
        const auto& row = pairs.rows[i];
        EXPECT_EQ(row.at("size"), comparisons[i].size);
        EXPECT_EQ(row.at("baseline"), comparisons[i].baseline);
        for (const std::string& column : FIGURE_COLUMNS) {
            if (column == "startup_ms" && comparisons[i].size != DEFAULT_SIZE) {
                continue;  // not timed there, as the runs' case checks
            }
            const double ratio = number(row, column + "_ratio");
            EXPECT_TRUE(isPositive(ratio)) << row.at("size") << " " << column << " ratio " << ratio;
        }
    }

    const Table summary = readCsv(file("summary.csv"));
    ASSERT_EQ(summary.rows.size(), std::size(comparisons) * FIGURE_COLUMNS.size());
    for (std::size_t i = 0; i < summary.rows.size(); ++i) {
        const auto& row = summary.rows[i];
        const Comparison& comparison = comparisons[i / FIGURE_COLUMNS.size()];
        const std::string& figure = FIGURE_COLUMNS[i % FIGURE_COLUMNS.size()];
        EXPECT_EQ(row.at("size"), comparison.size);
        EXPECT_EQ(row.at("baseline"), comparison.baseline);
        EXPECT_EQ(row.at("figure"), figure);
        const std::string verdict = row.at("verdict");
        EXPECT_TRUE(verdict == "met" || verdict == "MISSED" || verdict.empty())
            << figure << " verdict \"" << verdict << "\"";
    }
    // The targets asked for at every size against the same-frame baseline.
    for (const std::string& size : SIZES) {
        for (const char* figure : {"cpu_ms_per_frame", "peak_rss_kib", "fps"}) {
            bool judged = false;
            for (const auto& row : rowsWhere(summary, "size", size)) {
                if (row.at("baseline") == "same-frame" && row.at("figure") == figure) {
                    judged = !row.at("target").empty() && !row.at("verdict").empty();
                }
            }
            EXPECT_TRUE(judged) << size << " " << figure << " has no target and verdict";
        }
    }
}

TEST_F(BenchSmoke, TickPeriodsCoverTheAnimationPhaseOfEveryRun) {
    const Table ticks = readCsv(file("tick_periods.csv"));
    EXPECT_EQ(ticks.header, (std::vector<std::string>{"size", "pair", "subject", "time_s",
                                                      "period_ms", "nominal_period_ms"}));
    std::map<std::string, int> periodsPerRun;
    for (const auto& tick : ticks.rows) {
        ++periodsPerRun[tick.at("size") + " " + tick.at("subject")];
        const double time = number(tick, "time_s");
        EXPECT_TRUE(time > 0.0 && time <= ANIMATION_SECONDS + 0.5) << "time_s " << time;
        EXPECT_GT(number(tick, "period_ms"), 0.0);
        EXPECT_EQ(number(tick, "nominal_period_ms"), FRAME_PERIOD_MS);
    }
    // One period per animation step less one; half of that is a phase that
    // lost most of its frames.
    const double periodsExpected = ANIMATION_SECONDS * 1000.0 / FRAME_PERIOD_MS - 1.0;
    for (const ExpectedRun& run : EXPECTED_RUNS) {
        EXPECT_GE(periodsPerRun[run.size + " " + run.subject], periodsExpected / 2.0)
            << run.size << " " << run.subject;
    }
}

TEST_F(BenchSmoke, LatencyHasEverySampleOfTheSubjectsThatTurnTheirView) {
    const Table latency = readCsv(file("latency.csv"));
    EXPECT_EQ(latency.header,
              (std::vector<std::string>{"size", "pair", "subject", "sample", "latency_ms"}));
    std::map<std::string, int> samplesPerRun;
    for (const auto& sample : latency.rows) {
        ++samplesPerRun[sample.at("size") + " " + sample.at("subject")];
        // Bounded by the driver's reaction timeout, or the runner would have failed.
        const double milliseconds = number(sample, "latency_ms");
        EXPECT_TRUE(milliseconds > 0.0 && milliseconds < 5000.0) << milliseconds;
    }
    // The toolkit floor's view does not turn: it has no latency to measure.
    std::map<std::string, int> expected;
    for (const std::string& size : SIZES) {
        expected[size + " program"] = LATENCY_PRESSES;
        expected[size + " same-frame"] = LATENCY_PRESSES;
    }
    EXPECT_EQ(samplesPerRun, expected);

    const Table summary = readCsv(file("latency_summary.csv"));
    ASSERT_EQ(summary.rows.size(), SIZES.size());
    for (std::size_t i = 0; i < SIZES.size(); ++i) {
        const auto& row = summary.rows[i];
        EXPECT_EQ(row.at("size"), SIZES[i]);
        for (const char* column : {"program_median_ms", "program_p95_ms", "baseline_median_ms",
                                   "baseline_p95_ms", "ratio_median"}) {
            EXPECT_TRUE(isPositive(number(row, column))) << SIZES[i] << " " << column;
        }
        EXPECT_GE(number(row, "program_p95_ms"), number(row, "program_median_ms")) << SIZES[i];
    }
}

TEST_F(BenchSmoke, CpuPerFrameHasOneRowPerSizeWithItsPixels) {
    const Table cpu = readCsv(file("cpu_per_frame.csv"));
    EXPECT_EQ(cpu.header, (std::vector<std::string>{"size", "pixels", "program_cpu_ms_per_frame",
                                                    "same_frame_cpu_ms_per_frame"}));
    ASSERT_EQ(cpu.rows.size(), SIZES.size());
    for (std::size_t i = 0; i < SIZES.size(); ++i) {
        const auto& row = cpu.rows[i];
        EXPECT_EQ(row.at("size"), SIZES[i]);
        const auto [width, height] = dimensionsOf(SIZES[i]);
        EXPECT_EQ(number(row, "pixels"), width * height);
        EXPECT_TRUE(isPositive(number(row, "program_cpu_ms_per_frame"))) << SIZES[i];
        EXPECT_TRUE(isPositive(number(row, "same_frame_cpu_ms_per_frame"))) << SIZES[i];
    }
}

// The page bench/README.md links to, made here in a folder of its own.
TEST_F(BenchSmoke, PublishedPageHoldsTheWholeReportItsCommitAndAPlotPerSize) {
    const std::string pageDir = file("page");
    std::filesystem::remove_all(pageDir);
    x11_harness::ProcessOptions options;
    options.arguments = {PUBLISH_SCRIPT, BENCH_SMOKE_OUTPUT, pageDir};
    options.environment = {std::string("GNUPLOT=") + GNUPLOT};
    ChildProcess publish(options);
    const auto status = publish.waitForExit(Milliseconds{60000});
    ASSERT_TRUE(status.isSuccess()) << status.describe() << "\n" << publish.errorOutput();

    const std::string report = contentsOf(file("report.md"));
    const std::string page = contentsOf(pageDir + "/results.md");
    // The report as the runner printed it, whole, below the page's own lines.
    EXPECT_NE(output_.find(report), std::string::npos) << "report.md is not the printed report";
    const std::size_t title = report.find('\n');
    ASSERT_NE(title, std::string::npos);
    EXPECT_EQ(page.rfind(report.substr(0, title + 1), 0), 0u) << page;
    EXPECT_NE(page.find(report.substr(title + 1)), std::string::npos) << page;
    // This test runs in a git checkout or from an unpacked source tarball.
    EXPECT_TRUE(page.find("Measured from commit `") != std::string::npos ||
                page.find("Measured from sources outside a git checkout") != std::string::npos)
        << page;

    std::vector<std::string> plots;
    if (!std::string(GNUPLOT).empty()) {
        plots = {"cpu_per_frame.png", "tick_periods-" + DEFAULT_SIZE + ".png",
                 "tick_periods-" + OTHER_SIZE + ".png"};
    }
    EXPECT_EQ(page.find("## Plots") != std::string::npos, !plots.empty()) << page;
    for (const std::string& plot : plots) {
        EXPECT_NE(page.find("](" + plot + ")"), std::string::npos) << "no link to " << plot;
        const std::string png = contentsOf(pageDir + "/" + plot);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << plot;
        EXPECT_GT(png.size(), 2000u) << plot;
    }
    // gnuplot only warns, and still exits 0, when a plot finds no points.
    if (!plots.empty()) {
        EXPECT_EQ(publish.errorOutput(), "");
    }
}

}  // namespace

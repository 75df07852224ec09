// SPDX-License-Identifier: MIT
// The benchmark runner: the program against its baselines on a private X
// server, at several window sizes, run in alternation, pair after pair.
//
//   glut-alap-bench [--sizes WxH,...] [--pairs N] [--starts N] [--seconds S]
//                   [--storm-seconds S] [--presses N] [--out DIR]
//
// Prints the ratios pair by pair and the medians with their targets, size by
// size, and writes the same report as report.md, with the figures as CSV
// files, into DIR (default: bench-results). No display is needed: the
// runner starts its own Xvfb.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "measurement.h"
#include "program_facts.h"
#include "report.h"
#include "statistics.h"
#include "test_display.h"

namespace {

using bench::WindowSize;

// The toolkit's default window. There the program is also compared with
// the toolkit floor, which draws less than the program's frame.
const WindowSize DEFAULT_SIZE{driver::TOOLKIT_DEFAULT_SIDE, driver::TOOLKIT_DEFAULT_SIDE};

struct Options {
    std::vector<WindowSize> sizes{DEFAULT_SIZE, {1280, 720}, {1920, 1080}, {3840, 2160}};
    int pairs = 7;
    int startsPerPair = 5;
    int latencyPresses = 20;
    bench::Phases phases;
    std::string outputDirectory = "bench-results";
};

std::string describeSizes(const std::vector<WindowSize>& sizes) {
    std::string list;
    for (const WindowSize& size : sizes) {
        list += (list.empty() ? "" : ",") + size.describe();
    }
    return list;
}

// Seconds as the options take them: 10, 2.5.
std::string describeSeconds(std::chrono::milliseconds duration) {
    std::ostringstream text;
    text << std::chrono::duration<double>(duration).count();
    return text.str();
}

// Every option that shapes the figures, with its value: the command that
// repeats the run (into the default folder).
std::string commandLine(const Options& options) {
    return "glut-alap-bench --sizes " + describeSizes(options.sizes) + " --pairs " +
           std::to_string(options.pairs) + " --starts " + std::to_string(options.startsPerPair) +
           " --seconds " + describeSeconds(options.phases.animation) + " --storm-seconds " +
           describeSeconds(options.phases.storm) + " --presses " +
           std::to_string(options.latencyPresses);
}

// The defaults in the text are the Options' own.
std::string usage() {
    const Options defaults;
    std::ostringstream text;
    text << "usage: glut-alap-bench [--sizes WxH,...] [--pairs N] [--starts N] [--seconds S]\n"
         << "                       [--storm-seconds S] [--presses N] [--out DIR]\n"
         << "  --sizes WxH,...    window sizes (default " << describeSizes(defaults.sizes) << ")\n"
         << "  --pairs N          pairs of runs per size, subjects in turn (default "
         << defaults.pairs << ")\n"
         << "  --starts N         quick starts of each per pair at " << DEFAULT_SIZE.describe()
         << ", for the\n"
         << "                     start-up time (default " << defaults.startsPerPair << ")\n"
         << "  --seconds S        length of each run's animation phase (default "
         << describeSeconds(defaults.phases.animation) << ")\n"
         << "  --storm-seconds S  length of each run's key storm (default "
         << describeSeconds(defaults.phases.storm) << ")\n"
         << "  --presses N        arrow key presses per latency run (default "
         << defaults.latencyPresses << ")\n"
         << "  --out DIR          where report.md and the CSV files go (default "
         << defaults.outputDirectory << ")\n";
    return text.str();
}

// std::stoi and std::stod name only themselves when they fail.
template <typename Parse>
auto parseNumber(const std::string& option, const std::string& text, Parse parse) {
    try {
        std::size_t used = 0;
        const auto value = parse(text, &used);
        if (used == text.size()) {
            return value;
        }
    } catch (const std::logic_error&) {
    }
    throw std::invalid_argument(option + " wants a number, not \"" + text + "\"");
}

int parseCount(const std::string& option, const std::string& text) {
    const int count = parseNumber(
        option, text, [](const std::string& t, std::size_t* used) { return std::stoi(t, used); });
    if (count < 1) {
        throw std::invalid_argument(option + " must be at least 1");
    }
    return count;
}

std::chrono::milliseconds parseSeconds(const std::string& option, const std::string& text) {
    const double seconds = parseNumber(
        option, text, [](const std::string& t, std::size_t* used) { return std::stod(t, used); });
    if (!(seconds > 0.0)) {
        throw std::invalid_argument(option + " must be positive");
    }
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

// "1280x720" to a size.
WindowSize parseSize(const std::string& text) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) {
        throw std::invalid_argument("--sizes wants sizes like 1280x720, not \"" + text + "\"");
    }
    return {parseCount("--sizes", text.substr(0, x)), parseCount("--sizes", text.substr(x + 1))};
}

std::vector<WindowSize> parseSizes(const std::string& text) {
    std::vector<WindowSize> sizes;
    std::istringstream list(text);
    std::string size;
    while (std::getline(list, size, ',')) {
        sizes.push_back(parseSize(size));
    }
    if (sizes.empty()) {
        throw std::invalid_argument("--sizes needs at least one size");
    }
    return sizes;
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            throw std::invalid_argument("missing value after " + option);
        }
        const std::string value = argv[++i];
        if (option == "--sizes") {
            options.sizes = parseSizes(value);
        } else if (option == "--pairs") {
            options.pairs = parseCount(option, value);
        } else if (option == "--starts") {
            options.startsPerPair = parseCount(option, value);
        } else if (option == "--seconds") {
            options.phases.animation = parseSeconds(option, value);
        } else if (option == "--storm-seconds") {
            options.phases.storm = parseSeconds(option, value);
        } else if (option == "--presses") {
            options.latencyPresses = parseCount(option, value);
        } else if (option == "--out") {
            options.outputDirectory = value;
        } else {
            throw std::invalid_argument("unknown option " + option);
        }
    }
    return options;
}

// The program is the driver's; the baselines are built beside the runner.
const bench::Subject PROGRAM{bench::PROGRAM, "", "", {}};
const bench::Subject SAME_FRAME{bench::SAME_FRAME,
                                BENCH_SAME_FRAME_BASELINE,
                                BENCH_SAME_FRAME_TITLE,
                                {}};  // draws the program's frame
// The toolkit floor draws a white glyph and cube on black.
bool showsAnything(const x11_harness::RgbImage& picture) {
    return x11_harness::countNotNear(picture, driver::BACKGROUND, driver::COLOUR_TOLERANCE,
                                     picture.bounds()) > 0;
}
// The clear-only baseline draws black only: no picture tells its first
// frame from the window's first paint, so its start-up is the earlier one.
bool anyDrawing(const x11_harness::RgbImage& /*picture*/) { return true; }

const bench::Subject TOOLKIT_FLOOR{bench::TOOLKIT_FLOOR, BENCH_BASELINE, BENCH_BASELINE_TITLE,
                                   showsAnything};
const bench::Subject CLEAR_ONLY{bench::CLEAR_ONLY, BENCH_CLEAR_ONLY_BASELINE,
                                BENCH_CLEAR_ONLY_TITLE, anyDrawing};

// A screen that holds the largest window whole, at (0, 0).
x11_harness::ScreenSize screenFor(const std::vector<WindowSize>& sizes) {
    x11_harness::ScreenSize screen;
    for (const WindowSize& size : sizes) {
        screen.width = std::max(screen.width, size.width);
        screen.height = std::max(screen.height, size.height);
    }
    return screen;
}

// Everything one run of the benchmark shares: one server, and the options.
struct Session {
    Options options;
    driver::TestDisplay display{driver::DisplayOptions{screenFor(options.sizes)}};

    bench::RunFigures run(const bench::Subject& subject, WindowSize size) {
        std::cerr << "  " << size.describe() << ' ' << subject.name << '\n';
        bench::RunFigures figures = bench::measureRun(display, subject, size, options.phases);
        figures.startupMs = std::numeric_limits<double>::quiet_NaN();  // only where timed
        return figures;
    }
};

// The subjects at a size: the toolkit floor only at the default size, where
// the program's frame is small enough for the floor to be a fair one.
std::vector<bench::Subject> subjectsAt(WindowSize size) {
    if (size == DEFAULT_SIZE) {
        return {PROGRAM, SAME_FRAME, TOOLKIT_FLOOR};
    }
    return {PROGRAM, SAME_FRAME};
}

// Each pair starts with the next subject, so that none always runs first:
// whatever favours the first or the last run of a pair (a program's files
// still in the cache, a burst of other work) is spread over all of them.
std::vector<bench::Subject> inTurn(std::vector<bench::Subject> subjects, int pairNumber) {
    const auto shift =
        static_cast<std::ptrdiff_t>(static_cast<std::size_t>(pairNumber - 1) % subjects.size());
    std::rotate(subjects.begin(), subjects.begin() + shift, subjects.end());
    return subjects;
}

// One start is too noisy a sample of the start-up time on a shared machine,
// and cheap: the pair's figure is the median of several quick starts.
void measureStartups(Session& session, const std::vector<bench::Subject>& subjects, WindowSize size,
                     bench::Pair& pair) {
    std::cerr << "  " << session.options.startsPerPair << " quick starts of each\n";
    std::map<std::string, std::vector<double>> startups;
    for (int start = 0; start < session.options.startsPerPair; ++start) {
        for (const bench::Subject& subject : subjects) {
            startups[subject.name].push_back(bench::measureStartup(session.display, subject, size));
        }
    }
    for (const auto& [name, times] : startups) {
        pair.runs.at(name).startupMs = bench::median(times);
    }
}

// The subjects whose view the arrow keys turn; the toolkit floor's does not.
bool turnsOnArrows(const bench::Subject& subject) { return subject.name != bench::TOOLKIT_FLOOR; }

bench::Pair runPair(Session& session, WindowSize size, int number) {
    bench::Pair pair;
    pair.number = number;
    const std::vector<bench::Subject> subjects = inTurn(subjectsAt(size), number);
    for (const bench::Subject& subject : subjects) {
        pair.order.push_back(subject.name);
        pair.runs[subject.name] = session.run(subject, size);
    }
    for (const bench::Subject& subject : subjects) {
        if (turnsOnArrows(subject)) {
            std::cerr << "  " << size.describe() << ' ' << subject.name << ", latency\n";
            pair.runs[subject.name].latenciesMs = bench::measureLatencies(
                session.display, subject, size, session.options.latencyPresses);
        }
    }
    if (size == DEFAULT_SIZE) {
        measureStartups(session, subjects, size, pair);
    }
    return pair;
}

bench::RunFigures runClearOnly(Session& session) {
    std::cerr << "Once\n";
    bench::RunFigures figures = session.run(CLEAR_ONLY, DEFAULT_SIZE);
    std::vector<double> startups;
    for (int start = 0; start < session.options.startsPerPair; ++start) {
        startups.push_back(bench::measureStartup(session.display, CLEAR_ONLY, DEFAULT_SIZE));
    }
    figures.startupMs = bench::median(startups);
    return figures;
}

bool includesDefaultSize(const Options& options) {
    return std::find(options.sizes.begin(), options.sizes.end(), DEFAULT_SIZE) !=
           options.sizes.end();
}

void warmUp(Session& session) {
    std::cerr << "Warming up on display " << session.display.name() << "\n";
    const WindowSize first = session.options.sizes.front();
    for (const bench::Subject& subject : {PROGRAM, SAME_FRAME}) {
        bench::warmUp(session.display, subject, first, session.options.phases);
    }
    if (includesDefaultSize(session.options)) {
        for (const bench::Subject& subject : {TOOLKIT_FLOOR, CLEAR_ONLY}) {
            bench::warmUp(session.display, subject, DEFAULT_SIZE, session.options.phases);
        }
    }
}

// The first line of /proc/loadavg's three averages: "3.41 3.72 2.17".
std::string loadAverages() {
    std::ifstream file("/proc/loadavg");
    std::string one;
    std::string five;
    std::string fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The processor's name, as /proc/cpuinfo gives it.
std::string processorModel() {
    std::ifstream file("/proc/cpuinfo");
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("model name", 0) == 0) {
            return line.substr(line.find(':') + 2);
        }
    }
    return "unknown processor";
}

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::ostringstream text;
    text << std::put_time(std::gmtime(&now), "%Y-%m-%d %H:%M UTC");
    return text.str();
}

// How and where the figures were measured, for the head of the report.
bench::RunConditions conditionsAtStart(const Options& options) {
    bench::RunConditions conditions;
    conditions.command = commandLine(options);
    conditions.phases = options.phases;
    conditions.startsPerPair = options.startsPerPair;
    conditions.started = utcNow();
    conditions.processors =
        std::to_string(std::thread::hardware_concurrency()) + " x " + processorModel();
    conditions.loadAtStart = loadAverages();
    return conditions;
}

void writeReport(const std::string& path, const bench::Results& results,
                 const bench::RunConditions& conditions) {
    std::ofstream file(path);
    bench::printReport(file, results, conditions);
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

int runBenchmark(const Options& options) {
    std::filesystem::create_directories(options.outputDirectory);
    bench::RunConditions conditions = conditionsAtStart(options);
    const auto start = std::chrono::steady_clock::now();
    Session session{options};
    warmUp(session);

    bench::Results results;
    for (const WindowSize& size : options.sizes) {
        results.sizes.push_back({size, {}});
    }
    // Pair by pair over the sizes, not size by size: a busy spell on the
    // machine then weighs on every size, not on one of them.
    for (int number = 1; number <= options.pairs; ++number) {
        std::cerr << "Pair " << number << " of " << options.pairs << "\n";
        for (bench::SizeResults& size : results.sizes) {
            size.pairs.push_back(runPair(session, size.size, number));
        }
    }
    if (includesDefaultSize(options)) {
        results.clearOnly = runClearOnly(session);
    }

    conditions.minutes =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60.0;
    conditions.loadAtEnd = loadAverages();
    bench::printReport(std::cout, results, conditions);
    writeReport(options.outputDirectory + "/report.md", results, conditions);
    bench::writeCsvFiles(options.outputDirectory, results);
    std::cout << "\nreport.md and the CSV files in " << options.outputDirectory << "\n";
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << usage();
        return EXIT_SUCCESS;
    }
    Options options;
    try {
        options = parseOptions(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n" << usage();
        return 2;
    }
    try {
        return runBenchmark(options);
    } catch (const std::exception& error) {
        std::cerr << "glut-alap-bench: " << error.what() << "\n";
        return EXIT_FAILURE;
    }
}

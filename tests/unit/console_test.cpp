// SPDX-License-Identifier: MIT
// Catches a start-up that leaves a closed standard descriptor free for the
// X connection to take (key reports would then be written into the X
// protocol), that replaces descriptors that were open, or that lets a
// console reader going away kill the program with SIGPIPE.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "console.h"
#include "test_support.h"

namespace {

bool isDevNull(int descriptor) {
    struct stat opened {};
    struct stat devNull {};
    return fstat(descriptor, &opened) == 0 && stat("/dev/null", &devNull) == 0 &&
           S_ISCHR(opened.st_mode) && opened.st_rdev == devNull.st_rdev;
}

// Runs `check` in a forked child, after closing `closed` and calling
// guardConsole(); the child's exit status is what `check` returns.
int statusInChild(const std::vector<int>& closed, const std::function<int()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        for (const int descriptor : closed) {
            close(descriptor);
        }
        guardConsole();
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// 0 if every standard descriptor is open, else 1 + the first one closed.
int firstClosedDescriptor() {
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(descriptor, F_GETFD) == -1) {
            return 1 + descriptor;
        }
    }
    return 0;
}

struct ClosedCase {
    std::string name;
    std::vector<int> closed;
};

const ClosedCase CLOSED[] = {
    {"Output", {STDOUT_FILENO}},
    {"OutputAndError", {STDOUT_FILENO, STDERR_FILENO}},
    {"InputOnly", {STDIN_FILENO}},
    {"AllThree", {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}},
};

class ClosedDescriptors : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedDescriptors, AreOpenedOnDevNullSoNothingElseTakesTheirNumbers) {
    const ClosedCase& c = GetParam();
    EXPECT_EQ(statusInChild(c.closed, firstClosedDescriptor), 0);
    for (const int descriptor : c.closed) {
        EXPECT_EQ(statusInChild(c.closed, [descriptor] { return isDevNull(descriptor) ? 0 : 1; }),
                  0)
            << "descriptor " << descriptor << " is not /dev/null";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ClosedDescriptors, ::testing::ValuesIn(CLOSED), RowName());

TEST(Console, OpenDescriptorsAreLeftAsTheyWere) {
    // Standard output is a pipe here; it must stay that pipe.
    const ChildRun run = runInChildWithPipedStdout([] {
        guardConsole();
        const char line[] = "still the pipe\n";
        [[maybe_unused]] auto written = write(STDOUT_FILENO, line, sizeof line - 1);
    });
    EXPECT_EQ(run.output, "still the pipe\n");
}

TEST(Console, AWriteToAPipeWithoutReaderFailsInsteadOfKillingTheProgram) {
    const int status = statusInChild({}, [] {
        int ends[2];
        if (pipe(ends) != 0) {
            return 2;
        }
        close(ends[0]);  // the reader has gone
        const ssize_t written = write(ends[1], "x", 1);
        return written == -1 && errno == EPIPE ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "128 + " << SIGPIPE << " is death by SIGPIPE";
}

}  // namespace

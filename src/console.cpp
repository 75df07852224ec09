// SPDX-License-Identifier: MIT
#include "console.h"

#include <fcntl.h>

#include <csignal>
#include <initializer_list>

// Only where descriptors can be asked whether they are open (POSIX): a
// Windows console and its window system connection do not share numbers.
#if defined(F_GETFD)
#include <unistd.h>
#endif

namespace {

#if defined(F_GETFD)
void openClosedStandardDescriptors() {
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(descriptor, F_GETFD) == -1) {
            // open() takes the lowest free number, which is this one: the
            // ones below it are open already.
            open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        }
    }
}
#endif

}  // namespace

void guardConsole() {
#if defined(F_GETFD)
    openClosedStandardDescriptors();
#endif
#if defined(SIGPIPE)
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

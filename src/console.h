// SPDX-License-Identifier: MIT
// The console the program was started from, made safe to write to.
//
// Key reports and the menu line go to standard output. Two ways of starting
// the program would otherwise turn that writing against the window:
//   - standard output closed (`glut-alap >&-`, as some launchers do): the
//     next file the program opens, its connection to the X server, takes
//     descriptor 1, and a key report would be written into the X protocol;
//   - a pipe whose reader has gone (`glut-alap | head -1`): the next write
//     raises SIGPIPE, which ends the process.
#pragma once

// Opens /dev/null on any of standard input, output and error that is
// closed, and ignores SIGPIPE, so a console that goes away is an output
// error like any other: ignored. Call first in main, before the toolkit
// opens anything.
void guardConsole();

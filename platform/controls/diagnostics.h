// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>

// The program's messages, Qt's among them, go to standard error from a thread of their own,
// so that a reader that stops reading (a pipe no one empties, a stopped pager, a slow
// terminal) never holds up the windows, nor the end asked for by SIGTERM. What standard error
// cannot take while earlier messages wait is dropped, and how many were is written once it
// takes again. A run of one message that differs only in its numbers comes out as its first
// line and a count. On Windows, where the board has no console, Qt's own handling stays.
namespace diagnostics {

// Installs the message handler and starts its writer; best before anything else, so that
// every message takes the same way. Where no thread can be started, Qt's own handler stays.
// As the process ends, the writer has a second to write what still waits.
void start();

// Gives the writer up to `patience` to write what waits.
void finish(std::chrono::milliseconds patience);

// A fatal message: written, given up to `patience` to go out, and the process ends with
// status 1. A program that ends this way has said why, and no core dump adds to that.
[[noreturn]] void fail(const char *message, std::chrono::milliseconds patience);

} // namespace diagnostics

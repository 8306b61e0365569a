// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

// What the machine and the user's settings leave the board to start with. Where the board can
// go on, it is set up to; where it cannot, it ends with one line saying why and status 1,
// never by a signal halfway through start-up nor with a window no one can see.
namespace startupguard {

// First thing in main, before any thread: fits the process to tight resource limits
// (ulimit -s, -v, -n), and ends it where the stack or open-files limit is too low to start.
void fitToLimits();

// Before the application object: ends the program on a QT_SCALE_FACTOR that is a number but
// no size at all (0, below 0, not finite), with which Qt makes no window that can be seen.
void checkScaleSetting();

// Once the application object is made: ends the program where a size forced through Qt's
// settings makes the board so much larger than the screen that it is not worth making.
void checkScreen();

// Once the main window is made, before it is shown: ends the program where a size forced
// through Qt's settings (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, QT_FONT_DPI) makes the
// board too small to use or, larger than it is made, too large for its screen.
void checkBoardSize(const QWidget &board);

} // namespace startupguard

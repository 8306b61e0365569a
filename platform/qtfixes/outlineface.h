// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>

namespace qtfixes {

// Fault: Qt draws a face that comes only in bitmaps at the size it has nearest the one
// asked for, not at that size; Windows ships "MS Sans Serif" only as bitmaps.
// Reproduction: tests/platform/tst_outlineface.cpp, where Wine's bitmap "MS Sans Serif" asked
// for 11 pixels draws 13 (Qt 6.4.2 and 6.8.2); no upstream report found. No Qt release is
// known without the fault, so none is left out; the canary says when one draws the size.
// Makes the font take an outline face, drawn at the size asked for: the named face where it
// has outlines, else a stand-in.
void preferOutline(QFont &font);

} // namespace qtfixes

// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>

namespace qtfixes {

// Fault: Qt draws a face that comes only in bitmap sizes at the size it has nearest the one
// asked for, never at that size: Windows' "MS Sans Serif", asked for 11 pixels, draws its
// 13-pixel size. Reproduction: tests/platform/tst_qtfixes.cpp (Wine's bitmap "MS Sans Serif"
// asked for 11 pixels gives 13); no upstream report found. Every Qt release so far, 6.4.2
// and 6.8.2 among them, so it is not guarded by version; the canary says when one scales.
// Makes the font take an outline face, drawn at the size asked for: the named face where it
// has outlines, else a stand-in.
void preferOutline(QFont &font);

} // namespace qtfixes

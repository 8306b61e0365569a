// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

namespace platform {

// Qt's Windows plugin gives every top-level window the sizing frame (WS_THICKFRAME) unless it
// asks for Qt::MSWindowsFixedSizeDialogHint, which also takes its maximise button away
// (qwindowswindow.cpp: WindowCreationData::fromWindow, shouldShowMaximizeButton); so a window
// of fixed size shows resize cursors on its edges whenever it is not the active one.
// Reproduced by tst_FixedFrame::stockQt in tests/platform/tst_fixedframe.cpp on Qt 6.4.2;
// 6.8.2's source has the same code. No upstream report found.
// Takes the sizing frame off the window, keeping its buttons, its outer corner where it is and
// its client area as large as it is, and holds it to its size when maximised: call it once
// the native window exists and before it shows. It does nothing on other systems, nor on Qt
// 6.9 and later, where it has not been tried: run the canary there before raising the bound.
void dropSizingFrame(QWidget *window);

} // namespace platform

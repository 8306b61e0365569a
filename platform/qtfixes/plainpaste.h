// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

class QMimeData;

namespace qtfixes {

// Fault: Qt 6.4's QWidgetTextControl::insertFromMimeData reads source->formats().first()
// without asking whether there is a format, and an emptied clipboard (no owner, or one that
// has exited) offers none: the read crashes. It also takes an offer whose first format is
// text/markdown as formatting, and the marks are lost.
// Reproduction: tests/platform/tst_pastefixes.cpp, which pastes both into a stock
// QPlainTextEdit (Qt 6.4.2); no upstream report found. Qt 6.8.2 asks first (6.5 to 6.7 not
// checked); 6.8.2 and 6.11.2 still read the Markdown. Used with Qt 6 in place of Qt's
// insertion; the canaries say when each part goes.
// The text a plain-text box takes from the offer: its plain text exactly, or nothing.
QString plainTextToPaste(const QMimeData *source);

} // namespace qtfixes

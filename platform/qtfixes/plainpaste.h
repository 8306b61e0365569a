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
// QPlainTextEdit (Qt 6.4.2); no upstream report found. Used with Qt 6; no release is known
// without the Markdown reading, and the canaries say when each part goes.
// The text a plain-text box takes from the offer: its plain text exactly, or nothing.
QString plainTextToPaste(const QMimeData *source);

} // namespace qtfixes

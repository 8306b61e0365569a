// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

class QPlainTextEdit;

namespace qtfixes {

// Fault: QTextDocument keeps every edit for undo, and has no limit to set: in a long
// session a notes box's history grows without end (heaptrack over 200,000 random events:
// 3.9 MB in QTextDocumentPrivate::appendUndoItem, most of what the process gained).
// Reproduction: tests/reliability/tst_notesedits.cpp, whose canary makes 3,000 edits in a
// stock QPlainTextEdit and finds all 3,000 kept (Qt 6.4.2); no upstream report found. Used
// with Qt 6; no release is known with a limit, and the canary says when one keeps fewer.
// Keeps the box's undo history to its newest `steps` edits, and at most twice as many: once
// it holds twice as many, the newest are undone, the older ones dropped, and the newest
// done again, the text, cursor, scroll position and modified state left as they were. In a
// box with a line longer than 500 characters, which each step would lay out again twice,
// the whole history goes instead.
void limitUndo(QPlainTextEdit *box, int steps);

} // namespace qtfixes

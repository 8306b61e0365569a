// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "undolimit.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace qtfixes {

namespace {

// Undoing and redoing a step lays its line out again, which costs what the line holds.
constexpr int longLine = 500;

bool hasLongLine(const QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.length() > longLine)
            return true;
    }
    return false;
}

void dropOldest(QPlainTextEdit *box, int keep)
{
    QTextDocument *document = box->document();
    const int held = document->availableUndoSteps();
    if (held <= keep)
        return;
    if (hasLongLine(document)) {
        // A thousand steps done again there would hold the box for seconds: the history
        // goes whole instead, as the box's memory must stay bounded.
        const bool modified = document->isModified();
        document->clearUndoRedoStacks(QTextDocument::UndoStack);
        document->setModified(modified);
        return;
    }
    const QTextCursor cursor = box->textCursor();
    const int anchor = cursor.anchor();
    const int position = cursor.position();
    const int scrolled = box->verticalScrollBar()->value();
    const bool modified = document->isModified();
    {
        // The text ends as it began: no one is told of the steps in between.
        const QSignalBlocker quiet(document);
        int undone = 0;
        // Whole steps: one undo may take back several of the document's commands.
        while (document->availableUndoSteps() > held - keep) {
            document->undo();
            ++undone;
        }
        // Clears only what lies before the undone steps; those stay to be done again.
        document->clearUndoRedoStacks(QTextDocument::UndoStack);
        for (int i = 0; i < undone; ++i)
            document->redo();
    }
    QTextCursor restored(document);
    restored.setPosition(anchor);
    restored.setPosition(position, QTextCursor::KeepAnchor);
    box->setTextCursor(restored);
    box->verticalScrollBar()->setValue(scrolled);
    document->setModified(modified);
}

} // namespace

void limitUndo(QPlainTextEdit *box, int steps)
{
    QTextDocument *document = box->document();
    auto *due = new QTimer(document);
    due->setSingleShot(true);
    // Not inside the edit that added the step: after it, once the event is handled.
    due->setInterval(0);
    QObject::connect(due, &QTimer::timeout, box, [box, steps] { dropOldest(box, steps); });
    QObject::connect(document, &QTextDocument::undoCommandAdded, due, [document, due, steps] {
        if (document->availableUndoSteps() >= 2 * steps && !due->isActive())
            due->start();
    });
}

} // namespace qtfixes

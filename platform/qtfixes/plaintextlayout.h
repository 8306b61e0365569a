// SPDX-FileCopyrightText: 2016 The Qt Company Ltd.
// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only

#pragma once

#include <QPlainTextDocumentLayout>

class QTextBlock;
class QTextLine;

// QPlainTextDocumentLayout with its block layout replaceable. Qt's blockBoundingRect() and
// documentChanged() lay a block out through the private, non-virtual layoutBlock(), so a
// layout that breaks lines its own way must carry its own copies of all three: here, as Qt
// 6.4.2 writes them in qtbase/src/widgets/widgets/qplaintextedit.cpp, with layOut() for
// layoutBlock() and the two hooks below where a subclass breaks lines. Left out is what only Qt's
// private state can hold: the widest line, which only a horizontal scroll bar reads, and the flags
// with which QPlainTextEdit holds back signals while it appends.
// tests/platform/tst_plaintextlayout.cpp holds the copies to the Qt they are built against.
class PlainTextLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    explicit PlainTextLayout(QTextDocument *document);

    QRectF blockBoundingRect(const QTextBlock &block) const override;
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

protected:
    // Called before a block's lines are broken, its layout set to the document's text option.
    virtual void startBlock(const QTextBlock &block);
    // Breaks the block's next line where it ends in a box that wide: by default as Qt does.
    virtual void breakLine(const QTextBlock &block, QTextLine &line, qreal width);

private:
    // Qt's layoutBlock(): breaks the block into lines at the width the view last set, and
    // tells the view when that changed the document's line count.
    void layOut(const QTextBlock &block);

    int m_blockCount = 1;
};

// SPDX-FileCopyrightText: 2016 The Qt Company Ltd.
// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only

#include "plaintextlayout.h"

#include <QFontMetrics>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <climits>
#include <cmath>

PlainTextLayout::PlainTextLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document)
{ }

QRectF PlainTextLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid())
        return {};
    QTextLayout *layout = block.layout();
    if (!layout->lineCount())
        const_cast<PlainTextLayout *>(this)->layOut(block);
    QRectF bounds;
    if (block.isVisible()) {
        bounds = QRectF(QPointF(0, 0), layout->boundingRect().bottomRight());
        if (layout->lineCount() == 1)
            bounds.setWidth(qMax(bounds.width(), layout->lineAt(0).naturalTextWidth()));
        const qreal margin = document()->documentMargin();
        bounds.adjust(0, 0, margin, 0);
        if (!block.next().isValid())
            bounds.adjust(0, 0, 0, margin);
    }
    return bounds;
}

void PlainTextLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument *doc = document();
    const int newBlockCount = doc->blockCount();
    const QTextBlock changeStart = doc->findBlock(from);
    const QTextBlock changeEnd = doc->findBlock(qMax(0, from + charsRemoved + charsAdded - 1));
    bool visibilityChanged = false;

    if (changeStart == changeEnd && newBlockCount == m_blockCount) {
        if (changeStart.isValid() && changeStart.length()) {
            const qreal oldHeight = blockBoundingRect(changeStart).height();
            layOut(changeStart);
            if (blockBoundingRect(changeStart).height() == oldHeight) {
                emit updateBlock(changeStart);
                return;
            }
        }
    } else {
        for (QTextBlock block = changeStart; block.isValid(); block = block.next()) {
            block.clearLayout();
            if (block.isVisible() ? block.lineCount() == 0 : block.lineCount() > 0) {
                visibilityChanged = true;
                block.setLineCount(block.isVisible() ? 1 : 0);
            }
            if (block == changeEnd)
                break;
        }
    }

    if (newBlockCount != m_blockCount || visibilityChanged) {
        const int blockDiff = newBlockCount - m_blockCount;
        m_blockCount = newBlockCount;
        emit documentSizeChanged(documentSize());
        if (blockDiff == 1 && changeEnd.blockNumber() == newBlockCount - 1) {
            for (QTextBlock block = changeStart; block.isValid(); block = block.next()) {
                emit updateBlock(block);
                if (block == changeEnd)
                    break;
            }
            return;
        }
    }
    emit update(QRectF(0., -doc->documentMargin(), 1000000000., 1000000000.));
}

void PlainTextLayout::layOut(const QTextBlock &block)
{
    QTextDocument *doc = document();
    const qreal margin = doc->documentMargin();
    QTextLayout *layout = block.layout();
    const QTextOption option = doc->defaultTextOption();
    layout->setTextOption(option);

    qreal extraMargin = 0;
    if (option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        extraMargin = QFontMetrics(block.charFormat().font()).horizontalAdvance(QChar(0x21B5));
    // The width the view last set; the frame is exactly that wide, as no line is wider.
    const qreal textWidth = frameBoundingRect(nullptr).width();
    const qreal width = (textWidth > 0 ? textWidth : qreal(INT_MAX)) - 2 * margin - extraMargin;
    qreal height = 0;
    startBlock(block);
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        breakLine(block, line, width);
        line.setPosition(QPointF(margin, height));
        height += line.height();
        if (line.leading() < 0)
            height += std::ceil(line.leading());
    }
    layout->endLayout();

    const int previousLineCount = doc->lineCount();
    const_cast<QTextBlock &>(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
    if (doc->lineCount() != previousLineCount)
        emit documentSizeChanged(documentSize());
}

void PlainTextLayout::startBlock(const QTextBlock &) { }

void PlainTextLayout::breakLine(const QTextBlock &, QTextLine &line, qreal width)
{
    line.setLineWidth(width);
}

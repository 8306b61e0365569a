// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QString>

namespace qtfixes {

// Fault: Qt draws a face's bold as the face has it, and makes letters bolder itself only for
// a face with no bold at all; Debian's build of Wine's Tahoma Bold has the regular's letters,
// only spaced wider, so text drawn bold in it is no bolder than its regular.
// Reproduction: tests/platform/tst_qtfixes.cpp (thinBoldDrawnNoBolder), with that face under
// Qt 6.4.2; no upstream report found. No Qt release is known without the fault, so none is
// left out; the canary says when text in that face comes out bold.

// The width of the pen that thickens the outline of a bold font's letters until they look
// bold: 0 for a font that is not bold, or whose face's bold is bolder than its regular.
qreal thinBoldPen(const QFont &font);

// A line of text drawn from its top-left corner as its outline, filled, and stroked by a pen
// of the given width where that is above 0; its underline on whole pixels, as the system
// draws one.
void drawOutlined(QPainter &painter, const QFont &font, const QString &text, QPoint topLeft,
    const QColor &colour, qreal pen);

} // namespace qtfixes

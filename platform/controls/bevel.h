// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

// A one-pixel classic bevel around the edge of box: topLeft along the top and the left,
// bottomRight along the bottom and the right, which also takes the two corners they share.
// Returns what is left inside it.
inline QRect drawBevel(
    QPainter &painter, const QRect &box, const QColor &topLeft, const QColor &bottomRight)
{
    painter.fillRect(box.left(), box.top(), box.width(), 1, topLeft);
    painter.fillRect(box.left(), box.top(), 1, box.height(), topLeft);
    painter.fillRect(box.left(), box.bottom(), box.width(), 1, bottomRight);
    painter.fillRect(box.right(), box.top(), 1, box.height(), bottomRight);
    return box.adjusted(1, 1, -1, -1);
}

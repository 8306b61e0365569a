// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "tpanel.h"

#include <QPainter>

namespace {

// A one-pixel classic bevel around the edge of box: topLeft along the top and the left,
// bottomRight along the bottom and the right, which also takes the two corners they share.
// Returns what is left inside it.
QRect drawBevel(
    QPainter &painter, const QRect &box, const QColor &topLeft, const QColor &bottomRight)
{
    painter.fillRect(box.left(), box.top(), box.width(), 1, topLeft);
    painter.fillRect(box.left(), box.top(), 1, box.height(), topLeft);
    painter.fillRect(box.left(), box.bottom(), box.width(), 1, bottomRight);
    painter.fillRect(box.right(), box.top(), 1, box.height(), bottomRight);
    return box.adjusted(1, 1, -1, -1);
}

} // namespace

TPanel::TPanel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor TPanel::color() const
{
    return m_color.isValid() ? m_color : palette().color(QPalette::Button);
}

void TPanel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TPanel::setBorderStyle(BorderStyle style)
{
    m_borderStyle = style;
    update();
}

void TPanel::setBevelOuter(Bevel bevel)
{
    m_bevelOuter = bevel;
    update();
}

void TPanel::setBevelInner(Bevel bevel)
{
    m_bevelInner = bevel;
    update();
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    const QColor light = colours.color(QPalette::Light);
    const QColor dark = colours.color(QPalette::Dark);
    QRect box = rect();
    if (m_borderStyle == Single) {
        box = drawBevel(painter, box, dark, light);
        box = drawBevel(
            painter, box, colours.color(QPalette::Shadow), colours.color(QPalette::Midlight));
    }
    for (Bevel bevel : {m_bevelOuter, m_bevelInner}) {
        if (bevel == Raised)
            box = drawBevel(painter, box, light, dark);
        else if (bevel == Lowered)
            box = drawBevel(painter, box, dark, light);
    }
    painter.fillRect(box, color());
}

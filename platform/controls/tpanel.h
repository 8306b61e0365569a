// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QWidget>

// A flat surface in its own colour, framed the classic way: an optional sunken border
// and up to two bevels inside it. Children stand inside the border.
class TPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(BorderStyle borderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(Bevel bevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(Bevel bevelInner READ bevelInner WRITE setBevelInner)

public:
    enum BorderStyle { NoBorder, Single };
    Q_ENUM(BorderStyle)
    enum Bevel { NoBevel, Lowered, Raised };
    Q_ENUM(Bevel)

    explicit TPanel(QWidget *parent = nullptr);

    QColor color() const;
    void setColor(const QColor &color);
    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style);
    Bevel bevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(Bevel bevel);
    Bevel bevelInner() const { return m_bevelInner; }
    void setBevelInner(Bevel bevel);

    // Width of the sunken border, where the client area starts.
    int borderWidth() const { return m_borderStyle == Single ? 2 : 0; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    BorderStyle m_borderStyle = Single;
    Bevel m_bevelOuter = Raised;
    Bevel m_bevelInner = NoBevel;
};

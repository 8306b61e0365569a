// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QMainWindow>
#include <QPoint>
#include <QSize>

// A window built from its definition: a client area of fixed size below an optional menu
// bar, a designed or centred place on the screen, and positions and sizes that follow the
// default font the way the classic desktop scaled its windows.
class TForm : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(QSize clientSize READ clientSize WRITE setClientSize)
    Q_PROPERTY(QPoint designPosition READ designPosition WRITE setDesignPosition)
    Q_PROPERTY(Placement placement READ placement WRITE setPlacement)
    Q_PROPERTY(BorderStyle borderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    enum Placement { Designed, ScreenCenter };
    Q_ENUM(Placement)
    enum BorderStyle { Single, Dialog };
    Q_ENUM(BorderStyle)

    explicit TForm(QWidget *parent = nullptr);

    QSize clientSize() const { return m_clientSize; }
    void setClientSize(QSize size);
    QPoint designPosition() const { return m_designPosition; }
    void setDesignPosition(QPoint position) { m_designPosition = position; }
    Placement placement() const { return m_placement; }
    void setPlacement(Placement placement) { m_placement = placement; }
    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // A ratio of whole numbers, as the classic desktop scaled its windows.
    struct Scale
    {
        int numerator = 1;
        int denominator = 1;
        double value() const { return double(numerator) / denominator; }
    };

    // The scale applied to positions and sizes when the window was built: the screen's pixels
    // per inch over 96.
    Scale appliedScale() const { return m_layoutScale; }

    // Where a window of the given outer size stands when centred: halves truncated,
    // never off the top or left edge.
    static QPoint centredPosition(QSize screen, QSize window);

    // Where a window of the given outer size designed to stand at a place stands on a screen
    // whose free area is given: there if it fits, else moved up and left just enough, but
    // never past the area's top-left corner; also in device pixels at the given ratio, on
    // a screen whose top-left corner is at the given origin.
    static QPoint reachablePosition(QRect available, QPoint designed, QSize window,
        qreal devicePixelRatio = 1, QPoint screenOrigin = {});

    // Puts fonts, positions, sizes and the window's kind in their final form, and fits the
    // labels to their text. A window's constructor calls it once its definition is in
    // place; Qt Designer, which makes the same widgets, never does, so that what it saves
    // is the definition as it was written.
    void realize();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Opens the menu bar's first menu with its first item chosen, as F10 does.
    void openFirstMenu();
    void applyBorderStyle();
    void convertFonts();
    void scaleGeometry(int numerator, int denominator);
    void placeInsideEdges();
    // Where the window opens, the first time it is shown, and afterwards on its screen.
    void placeOnScreen();
    // Moves the shown window back onto its screen, by the rule it opened by, when part of it
    // is off the screen's free area; otherwise it stays where it is.
    void keepOnScreen();
    void watchScreen(QScreen *screen);

    QSize m_clientSize;
    QPoint m_designPosition;
    Placement m_placement = Designed;
    BorderStyle m_borderStyle = Single;
    QColor m_color;
    Scale m_layoutScale;
    bool m_realized = false;
    bool m_placed = false;
    QMetaObject::Connection m_screenWatch;
};

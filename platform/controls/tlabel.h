// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QLabel>

// A caption on the surface it stands on, or on its own colour when it has one. With
// autoSize it keeps its top-left corner and fits itself to its text.
class TLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)

public:
    explicit TLabel(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor fontColor() const { return palette().color(QPalette::WindowText); }
    void setFontColor(const QColor &color);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

    QSize sizeHint() const override;
    // Fits the label to its text, and again whenever its font or autoSize changes; its
    // window calls it once every property of the definition is in place.
    void fitText();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitSubstitute();
    int roomAbove(int textWidth, qreal ratio) const;

    QColor m_color;
    bool m_autoSize = true;
    bool m_fitted = false;
    // Rows of the face's own spacing above its letters that the text is drawn up over.
    qreal m_lift = 0;
    int m_inkHeight = 0;
    // Above 0 where the text is drawn from its outline, thickened by a pen this wide, rather
    // than as the system draws its letters.
    qreal m_boldPen = 0;
};

// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "tlabel.h"

#include "fontface.h"
#include "platform/qtfixes/thinbold.h"
#include "timage.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QtMath>

#include <algorithm>
#include <limits>

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::setColor(const QColor &color)
{
    m_color = color;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, color);
    setPalette(colours);
    setAutoFillBackground(color.isValid());
}

void TLabel::setFontColor(const QColor &color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

void TLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    if (m_fitted)
        fitText();
}

bool TLabel::event(QEvent *event)
{
    if (m_fitted && event->type() == QEvent::FontChange)
        fitText();
    return QLabel::event(event);
}

namespace {

// The device-pixel rows that a line of text drawn from the top edge covers, first and past the
// last. Drawn rather than taken from the metrics, which at a fractional device pixel ratio are
// rounded and describe glyphs hinted otherwise than those on the screen.
std::pair<int, int> inkRows(const QFont &font, const QString &text, qreal ratio, bool outline)
{
    const QFontMetrics metrics(font);
    const QSize line(metrics.horizontalAdvance(text) + 2 * metrics.height(), 2 * metrics.height());
    if (line.isEmpty())
        return {0, 0};
    QImage image(line * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The pen's edge is left out: a faint half row touching the box below hides nothing.
    if (outline) {
        qtfixes::drawOutlined(painter, font, text, QPoint(metrics.height(), 0), Qt::black, 0);
    } else {
        painter.setFont(font);
        painter.drawText(
            QRect(QPoint(metrics.height(), 0), line), Qt::AlignLeft | Qt::AlignTop, text);
    }
    painter.end();
    int first = -1, last = -1;
    for (int row = 0; row < image.height(); ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(row));
        if (std::any_of(pixels, pixels + image.width(), [](QRgb pixel) { return pixel != 0; })) {
            if (first < 0)
                first = row;
            last = row;
        }
    }
    return {std::max(first, 0), last + 1};
}

} // namespace

void TLabel::fitText()
{
    m_fitted = true;
    if (!m_autoSize || wordWrap())
        return;
    m_lift = 0;
    m_inkHeight = 0;
    m_boldPen = 0;
    if (isSubstituted(font()))
        fitSubstitute();
    resize(sizeHint());
}

int TLabel::roomAbove(int textWidth, qreal ratio) const
{
    // Device rows from the top edge down to one short of the nearest box stacked over the
    // text; headings and pictures lie beneath boxes and cover nothing.
    int room = std::numeric_limits<int>::max();
    if (!parentWidget())
        return room;
    const QObjectList &siblings = parentWidget()->children();
    for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
        auto *box = qobject_cast<QWidget *>(siblings[i]);
        if (!box || box->isWindow() || qobject_cast<TLabel *>(box) || qobject_cast<TImage *>(box))
            continue;
        if (box->y() > y() && box->x() < x() + textWidth && box->x() + box->width() > x())
            room = std::min(room, qRound(box->y() * ratio) - qRound(y() * ratio) - 1);
    }
    return room;
}

void TLabel::fitSubstitute()
{
    // A face standing in for an absent one has its own proportions: most keep rows free above
    // their capitals and have descenders, which would then stand on the box below a heading.
    // Its text starts at the top edge instead, and shrinks a size at a time until it clears
    // that box.
    const qreal ratio = devicePixelRatioF();
    m_boldPen = qtfixes::thinBoldPen(font());
    QFont candidate = font();
    int pixels = QFontInfo(candidate).pixelSize();
    const int room = roomAbove(QFontMetrics(candidate).horizontalAdvance(text()), ratio);
    for (;;) {
        const auto [first, pastLast] = inkRows(candidate, text(), ratio, m_boldPen > 0);
        m_lift = first / ratio;
        m_inkHeight = qCeil((pastLast - first) / ratio);
        if (pastLast - first <= room || pixels <= 1)
            break;
        candidate.setPixelSize(--pixels);
    }
    if (candidate != font())
        setFont(candidate);
}

QSize TLabel::sizeHint() const
{
    // Some faces draw below their own descent; the text is shown whole all the same.
    QSize size = QLabel::sizeHint().expandedTo(QSize(0, m_inkHeight));
    // The pen that thickens a bold reaches half its width past the letters on either side.
    size.rwidth() += qCeil(m_boldPen);
    return size;
}

void TLabel::paintEvent(QPaintEvent *event)
{
    if (m_boldPen > 0) {
        QPainter painter(this);
        painter.translate(0, -m_lift);
        qtfixes::drawOutlined(painter, font(), text(), contentsRect().topLeft(),
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()),
            m_boldPen);
        return;
    }
    if (m_lift == 0) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.translate(0, -m_lift);
    style()->drawItemText(&painter, contentsRect(),
        int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(), isEnabled(),
        text(), foregroundRole());
}

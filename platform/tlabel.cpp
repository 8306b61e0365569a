// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "tlabel.h"

#include "designing.h"
#include "fontface.h"
#include "timage.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QStyle>
#include <QtMath>

#include <algorithm>
#include <limits>
#include <numeric>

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
    if (m_polished)
        fitText();
}

bool TLabel::event(QEvent *event)
{
    // Fitting waits until every property of the definition is in place.
    if (event->type() == QEvent::Polish)
        m_polished = true;
    if (event->type() == QEvent::Polish || (m_polished && event->type() == QEvent::FontChange))
        fitText();
    return QLabel::event(event);
}

namespace {

// A line of text as its outline, drawn from its top-left corner.
QPainterPath textOutline(const QFont &font, const QString &text, QPoint topLeft)
{
    QFont letters = font;
    letters.setUnderline(false);
    QPainterPath path;
    path.addText(topLeft + QPoint(0, QFontMetrics(font).ascent()), letters, text);
    return path;
}

// Its underline, on whole pixels as the system draws it.
QRect underline(const QFont &font, const QString &text, QPoint topLeft)
{
    if (!font.underline())
        return {};
    const QFontMetrics metrics(font);
    return QRect(topLeft.x(), topLeft.y() + metrics.ascent() + metrics.underlinePos(),
        metrics.horizontalAdvance(text), std::max(1, metrics.lineWidth()));
}

// The ink of a sample in a raw font, its letters as the font's own rasteriser draws them.
qint64 ink(const QRawFont &font)
{
    qint64 total = 0;
    for (const quint32 glyph : font.glyphIndexesForString(QStringLiteral("Hamburg"))) {
        QImage coverage = font.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing);
        if (coverage.depth() != 8)
            coverage = coverage.convertToFormat(QImage::Format_Grayscale8);
        for (int row = 0; row < coverage.height(); ++row) {
            const uchar *alpha = coverage.constScanLine(row);
            total = std::accumulate(alpha, alpha + coverage.width(), total);
        }
    }
    return total;
}

// The regular of the face a bold font shows, as a raw font. The system font is mostly that face,
// loaded already for the body text; asked for anew at another size, the regular would be
// matched and set up again, which costs as much as the rest of the check together.
QRawFont regularOf(const QFont &bold, const QFontInfo &shown)
{
    const QFont system = QApplication::font();
    const QFontInfo body(system);
    if (body.family() == shown.family() && body.style() == shown.style()
        && body.weight() == QFont::Normal)
        return QRawFont::fromFont(system);
    QFont regular = bold;
    regular.setWeight(QFont::Normal);
    return QRawFont::fromFont(regular);
}

// The pen that makes a bold heading bold. Some faces' bold is no bolder than their regular
// (Debian's build of Wine's Tahoma Bold has the regular letters, only spaced wider); such a
// face is drawn from its outline, thickened by the pen. Zero for a face whose bold is bold.
qreal boldPen(const QFont &font)
{
    if (font.weight() < QFont::DemiBold)
        return 0;
    const QFontInfo shown(font);
    // Whether a face's bold is bolder than its regular is the face's own at every size, so it
    // is measured once, at the first size asked. Not at a smaller one: Wine draws the bold of
    // its Tahoma bolder at the system font's size, and its outlines, which a heading in it is
    // drawn from, are the regular's. A raw font at another size shares the face loaded for
    // the first, where a font would be set up anew.
    static QHash<QString, bool> thin;
    const QString face = shown.family() + u'\n' + shown.styleName();
    auto known = thin.find(face);
    if (known == thin.end()) {
        const QRawFont bold = QRawFont::fromFont(font);
        QRawFont regular = regularOf(font, shown);
        regular.setPixelSize(bold.pixelSize());
        known = thin.insert(face, ink(bold) * 10 < ink(regular) * 11);
    }
    return *known ? std::max(1.0, shown.pixelSize() / 16.0) : 0;
}

void drawOutlined(
    QPainter &painter, const QFont &font, const QString &text, QPoint topLeft, const QColor &colour)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = textOutline(font, text, topLeft);
    painter.fillPath(path, colour);
    if (const qreal pen = boldPen(font); pen > 0)
        painter.strokePath(path, QPen(colour, pen));
    painter.fillRect(underline(font, text, topLeft), colour);
}

// The device-pixel rows that a line of text, as wide as its advance, drawn from the top edge
// covers, first and past the last. Drawn rather than taken from the metrics, which at a
// fractional device pixel ratio are rounded and describe glyphs hinted otherwise than those
// on the screen.
std::pair<int, int> inkRows(
    const QFont &font, const QString &text, int advance, qreal ratio, bool outline)
{
    const QFontMetrics metrics(font);
    const QSize line(advance + 2 * metrics.height(), 2 * metrics.height());
    QImage image(line * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The pen's edge is left out: a faint half row touching the box below hides nothing.
    if (outline) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(textOutline(font, text, QPoint(metrics.height(), 0)), Qt::black);
        painter.fillRect(underline(font, text, QPoint(metrics.height(), 0)), Qt::black);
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
    if (!m_autoSize || wordWrap() || platform::designing())
        return;
    m_lift = 0;
    m_inkHeight = 0;
    m_outline = false;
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
    m_outline = boldPen(font()) > 0;
    QFont candidate = font();
    int pixels = QFontInfo(candidate).pixelSize();
    int advance = QFontMetrics(candidate).horizontalAdvance(text());
    const int room = roomAbove(advance, ratio);
    for (;;) {
        const auto [first, pastLast] = inkRows(candidate, text(), advance, ratio, m_outline);
        m_lift = first / ratio;
        m_inkHeight = qCeil((pastLast - first) / ratio);
        if (pastLast - first <= room || pixels <= 1)
            break;
        candidate.setPixelSize(--pixels);
        advance = QFontMetrics(candidate).horizontalAdvance(text());
    }
    if (candidate != font())
        setFont(candidate);
}

QSize TLabel::sizeHint() const
{
    // Some faces draw below their own descent; the text is shown whole all the same.
    QSize size = QLabel::sizeHint().expandedTo(QSize(0, m_inkHeight));
    // The pen that thickens a bold reaches half its width past the letters on either side.
    if (m_outline)
        size.rwidth() += qCeil(boldPen(font()));
    return size;
}

void TLabel::paintEvent(QPaintEvent *event)
{
    if (m_outline) {
        QPainter painter(this);
        painter.translate(0, -m_lift);
        drawOutlined(painter, font(), text(), contentsRect().topLeft(),
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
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

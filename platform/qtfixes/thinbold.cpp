// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "thinbold.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <numeric>

namespace qtfixes {

namespace {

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

// The regular of the face a bold font shows. The system font is mostly that face, loaded
// already for the body text; asked for anew, the regular would be matched and set up again,
// which costs as much as the rest of the check together.
QRawFont regularOf(const QFont &bold, const QRawFont &shown)
{
    const QFont system = QApplication::font();
    const QFontInfo body(system);
    if (body.family() == shown.familyName() && body.style() == shown.style()
        && body.weight() == QFont::Normal)
        return QRawFont::fromFont(system);
    QFont regular = bold;
    regular.setWeight(QFont::Normal);
    return QRawFont::fromFont(regular);
}

} // namespace

qreal thinBoldPen(const QFont &font)
{
    if (font.weight() < QFont::DemiBold)
        return 0;
    // A font with no face to show (none installed, or a size of no pixels) has nothing to
    // thicken; Qt 6.4 then gives a raw font of its stand-in boxes, which crashes when asked
    // its family.
    if (QFontInfo(font).family().isEmpty())
        return 0;
    const QRawFont shown = QRawFont::fromFont(font);
    if (!shown.isValid() || shown.pixelSize() < 1)
        return 0;
    // Whether a face's bold is bolder is the face's own at every size, so it is measured
    // once, at the first size asked. Not at a smaller one: Wine draws its Tahoma's bold
    // bolder at the system font's size, and its outlines, which a heading in it is drawn
    // from, are the regular's.
    static QHash<QString, bool> thin;
    const QString face = shown.familyName() + u'\n' + shown.styleName();
    auto known = thin.find(face);
    if (known == thin.end()) {
        QRawFont regular = regularOf(font, shown);
        bool noBolder = false;
        if (regular.isValid()) {
            regular.setPixelSize(shown.pixelSize());
            noBolder = ink(shown) * 10 < ink(regular) * 11;
        }
        known = thin.insert(face, noBolder);
    }
    return *known ? std::max(1.0, qRound(shown.pixelSize()) / 16.0) : 0;
}

void drawOutlined(QPainter &painter, const QFont &font, const QString &text, QPoint topLeft,
    const QColor &colour, qreal pen)
{
    const QFontMetrics metrics(font);
    QFont letters = font;
    letters.setUnderline(false);
    QPainterPath path;
    path.addText(topLeft + QPoint(0, metrics.ascent()), letters, text);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, colour);
    if (pen > 0)
        painter.strokePath(path, QPen(colour, pen));
    if (font.underline())
        painter.fillRect(QRect(topLeft.x(), topLeft.y() + metrics.ascent() + metrics.underlinePos(),
                             metrics.horizontalAdvance(text), std::max(1, metrics.lineWidth())),
            colour);
}

} // namespace qtfixes

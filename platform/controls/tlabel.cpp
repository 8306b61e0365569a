// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "tlabel.h"

#include "fontface.h"
#include "timage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QLibraryInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QStyle>
#include <QTextLayout>
#include <QVersionNumber>
#include <QtMath>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>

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

// With no face for the font (no fonts at all, or a size of no pixels), Qt 6.4's raw font
// crashes when asked its family; the label then goes without one.
QRawFont rawFontOf(const QFont &font)
{
    const QRawFont face = QRawFont::fromFont(font);
    return QFontInfo(font).family().isEmpty() ? QRawFont() : face;
}

// The face a font shows, as a raw font at the font's size. Through fontconfig, matching a
// font to a face and setting the face up costs more than all the drawing of a heading, so
// there only a face's first size is asked of the system; the others are that face, taken to
// their size, drawn as the first is. A face that comes in fixed sizes is asked for at each,
// and so is a size below 8 pixels, where Debian's fonts configuration turns the hinting of
// some faces off. Elsewhere the system's face for each size costs no more, and the font's
// other uses share it.
QRawFont faceOf(const QFont &font)
{
#ifdef PELLIMAR_FONTCONFIG
    struct Face
    {
        QRawFont first;
        bool scalable;
    };
    static QHash<QString, Face> faces;
    if (font.pixelSize() >= 8) {
        if (faces.isEmpty())
            qAddPostRoutine([] { faces.clear(); });
        // Lines drawn along the text are no part of the face.
        QFont anySize = font;
        anySize.setPixelSize(1);
        anySize.setUnderline(false);
        anySize.setOverline(false);
        anySize.setStrikeOut(false);
        const QString key = anySize.key() + u'/' + QString::number(font.hintingPreference());
        auto known = faces.constFind(key);
        if (known == faces.cend()) {
            const QRawFont first = rawFontOf(font);
            if (!first.isValid())
                return first;
            const bool scalable
                = QFontDatabase::isSmoothlyScalable(first.familyName(), first.styleName());
            faces.insert(key, {first, scalable});
            return first;
        }
        if (known->scalable) {
            QRawFont sized = known->first;
            sized.setPixelSize(font.pixelSize());
            return sized;
        }
    }
#endif
    return rawFontOf(font);
}

// A line of text in a face, laid out and drawn as the system lays out and draws it in a font;
// without a face, or in one that lacks some of its letters, in the font itself.
class TextLine
{
public:
    TextLine(const QString &text, const QFont &font, const QRawFont &face)
        : m_layout(text, font)
        , m_font(font)
    {
        if (std::all_of(text.cbegin(), text.cend(),
                [&face](QChar letter) { return face.supportsCharacter(letter); })) {
            m_face = face;
            m_layout.setRawFont(face);
        }
        m_layout.beginLayout();
        m_line = m_layout.createLine();
        if (m_line.isValid())
            m_line.setLineWidth(0x01000000);
        m_layout.endLayout();
    }

    int advance() const { return m_line.isValid() ? qRound(m_line.horizontalAdvance()) : 0; }
    int height() const { return m_line.isValid() ? qCeil(m_line.height()) : 0; }
    // What the system's bounding rectangle of the text is.
    QSize size() const
    {
        return m_line.isValid()
            ? QRectF(0, 0, m_line.naturalTextWidth(), m_line.height()).toAlignedRect().size()
            : QSize();
    }
    void draw(QPainter &painter, QPointF topLeft) const
    {
        if (!m_line.isValid())
            return;
        if (!m_face.isValid()) {
            m_layout.draw(&painter, topLeft);
            return;
        }
        const QList<QGlyphRun> runs = m_line.glyphRuns();
        for (const QGlyphRun &run : runs)
            painter.drawGlyphRun(topLeft, run);
        // The line under the text is drawn here: Qt would draw a glyph run's own moved twice,
        // by the painter's transformation again.
        if (!m_font.underline())
            return;
        const auto [thickness, below] = underlinePlace(painter);
        const qreal baseline = qRound((topLeft.y() + m_line.y()) * 64) / 64.0 + m_line.ascent();
        QPen pen = painter.pen();
        pen.setWidthF(thickness);
        pen.setCapStyle(Qt::FlatCap);
        painter.save();
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(QLineF(qFloor(topLeft.x()), baseline + below,
            qFloor(topLeft.x() + m_line.horizontalAdvance()), baseline + below));
        painter.restore();
    }

private:
    // How thick the line under a font's text is and how far below the baseline its middle
    // lies, as Qt places it: the face's own offset rounded up to a whole pixel, then half
    // the line, but within the descent. Qt 6.11 draws the line whole pixels thick where the
    // painter does not antialias; Qt 6.8 still drew it as thick as the face says, half a
    // pixel down. The releases between are taken as the newer.
    std::pair<qreal, qreal> underlinePlace(const QPainter &painter) const
    {
        static const bool wholePixels = QLibraryInfo::version() >= QVersionNumber(6, 9);
        qreal thickness = m_face.lineThickness();
        qreal half = 0.5;
        if (wholePixels) {
            if (!painter.testRenderHint(QPainter::Antialiasing))
                thickness = std::max(1.0, std::floor(thickness + 0.5));
            half = thickness / 2;
        }
        const qreal offset = m_face.underlinePosition();
        qreal below = std::ceil(offset) + half;
        if (offset <= m_face.descent())
            below = std::min(below, m_face.descent() - half);
        return {thickness, below};
    }

    QTextLayout m_layout;
    QFont m_font;
    QRawFont m_face;
    QTextLine m_line;
};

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

// The pen that makes a bold heading bold. Some faces' bold is no bolder than their regular
// (Debian's build of Wine's Tahoma Bold has the regular letters, only spaced wider); such a
// face is drawn from its outline, thickened by the pen. Zero for a face whose bold is bold.
qreal boldPen(const QFont &font)
{
    if (font.weight() < QFont::DemiBold)
        return 0;
    const QRawFont shown = faceOf(font);
    // Whether a face's bold is bolder than its regular is the face's own at every size, so it
    // is measured once, at the first size asked. Not at a smaller one: Wine draws the bold of
    // its Tahoma bolder at the system font's size, and its outlines, which a heading in it is
    // drawn from, are the regular's. A raw font at another size shares the face loaded for
    // the first, where a font would be set up anew.
    static QHash<QString, bool> thin;
    const QString face = shown.familyName() + u'\n' + shown.styleName();
    auto known = thin.find(face);
    if (known == thin.end()) {
        QRawFont regular = regularOf(font, shown);
        regular.setPixelSize(shown.pixelSize());
        known = thin.insert(face, ink(shown) * 10 < ink(regular) * 11);
    }
    return *known ? std::max(1.0, qRound(shown.pixelSize()) / 16.0) : 0;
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
    const TextLine &letters, const QFont &font, const QString &text, qreal ratio, bool outline)
{
    const int height = letters.height();
    const QSize line(letters.advance() + 2 * height, 2 * height);
    QImage image(line * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The pen's edge is left out: a faint half row touching the box below hides nothing.
    if (outline) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(textOutline(font, text, QPoint(height, 0)), Qt::black);
        painter.fillRect(underline(font, text, QPoint(height, 0)), Qt::black);
    } else {
        painter.setPen(Qt::black);
        letters.draw(painter, QPointF(height, 0));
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
    m_outline = false;
    m_face = QRawFont();
    if (const QRawFont shown = faceOf(font()); isSubstituted(font(), shown.familyName()))
        fitSubstitute(shown);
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

void TLabel::fitSubstitute(QRawFont face)
{
    // A face standing in for an absent one has its own proportions: most keep rows free above
    // their capitals and have descenders, which would then stand on the box below a heading.
    // Its text starts at the top edge instead, and shrinks a size at a time until it clears
    // that box.
    const qreal ratio = devicePixelRatioF();
    m_outline = boldPen(font()) > 0;
    QFont candidate = font();
    int pixels = qRound(face.pixelSize());
    std::optional<TextLine> letters;
    letters.emplace(text(), candidate, face);
    const int room = roomAbove(letters->advance(), ratio);
    for (;;) {
        const auto [first, pastLast] = inkRows(*letters, candidate, text(), ratio, m_outline);
        m_lift = first / ratio;
        m_inkHeight = qCeil((pastLast - first) / ratio);
        if (pastLast - first <= room || pixels <= 1)
            break;
        candidate.setPixelSize(--pixels);
        face = faceOf(candidate);
        letters.emplace(text(), candidate, face);
    }
    if (candidate != font()) {
        setFont(candidate);
        return;
    }
    // Drawn as the system draws the text, but in the face already set up; margins, other
    // alignments and access keys are left to the label itself.
    if (!m_outline && frameWidth() == 0 && margin() == 0 && indent() <= 0 && !buddy()
        && !font().overline() && !font().strikeOut()
        && alignment() == (Qt::AlignLeft | Qt::AlignTop) && !text().contains(u'&'))
        m_face = face;
}

QSize TLabel::sizeHint() const
{
    QSize size;
    if (m_face.isValid()) {
        const QMargins edges = contentsMargins();
        size = (TextLine(text(), font(), m_face).size()
            + QSize(edges.left() + edges.right(), edges.top() + edges.bottom()))
                   .expandedTo(minimumSize());
    } else {
        size = QLabel::sizeHint();
    }
    // Some faces draw below their own descent; the text is shown whole all the same.
    size = size.expandedTo(QSize(0, m_inkHeight));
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
    if (m_face.isValid() && isEnabled()) {
        QPainter painter(this);
        painter.translate(0, -m_lift);
        painter.setPen(QPen(palette().brush(foregroundRole()), 1));
        const TextLine line(text(), font(), m_face);
        const QRect box = contentsRect();
        if (!box.contains(QRect(box.topLeft(), line.size())))
            painter.setClipRect(box);
        line.draw(painter, box.topLeft());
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

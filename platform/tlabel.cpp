#include "tlabel.h"

#include "timage.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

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

bool isSubstituted(const QFont &font)
{
    return QFontInfo(font).family().compare(font.family(), Qt::CaseInsensitive) != 0;
}

} // namespace

void TLabel::fitText()
{
    if (!m_autoSize || wordWrap())
        return;
    m_lift = 0;
    m_inkHeight = 0;
    if (isSubstituted(font()))
        fitSubstitute();
    resize(sizeHint());
}

int TLabel::roomAbove(int textWidth) const
{
    // Rows from the top edge down to one row short of the nearest box stacked over the text;
    // headings and pictures lie beneath boxes and cover nothing.
    int room = std::numeric_limits<int>::max();
    if (!parentWidget())
        return room;
    const QObjectList &siblings = parentWidget()->children();
    for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
        auto *box = qobject_cast<QWidget *>(siblings[i]);
        if (!box || box->isWindow() || qobject_cast<TLabel *>(box) || qobject_cast<TImage *>(box))
            continue;
        if (box->y() > y() && box->x() < x() + textWidth && box->x() + box->width() > x())
            room = std::min(room, box->y() - y() - 1);
    }
    return room;
}

void TLabel::fitSubstitute()
{
    // A face standing in for an absent one has its own proportions: most keep rows free above
    // their capitals and have descenders, which would then stand on the box below a heading.
    // Its text starts at the top edge instead, and shrinks a size at a time until it clears
    // that box.
    QFont candidate = font();
    int pixels = QFontInfo(candidate).pixelSize();
    const int room = roomAbove(QFontMetrics(candidate).horizontalAdvance(text()));
    for (;;) {
        const QFontMetrics metrics(candidate);
        const QRect ink = metrics.tightBoundingRect(text());
        m_lift = std::max(0, metrics.ascent() + ink.top());
        m_inkHeight = ink.height();
        if (ink.height() <= room || pixels <= 1)
            break;
        candidate.setPixelSize(--pixels);
    }
    if (candidate != font())
        setFont(candidate);
}

QSize TLabel::sizeHint() const
{
    // Some faces draw below their own descent; the text is shown whole all the same.
    return QLabel::sizeHint().expandedTo(QSize(0, m_inkHeight));
}

void TLabel::paintEvent(QPaintEvent *event)
{
    if (m_lift == 0) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect().translated(0, -m_lift),
        int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(), isEnabled(),
        text(), foregroundRole());
}

#include "tlabel.h"

#include <QEvent>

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

void TLabel::fitText()
{
    if (m_autoSize && !wordWrap())
        resize(sizeHint());
}

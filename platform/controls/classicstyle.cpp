// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "classicstyle.h"

#include "bevel.h"

#include <QIconEngine>
#include <QLibraryInfo>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QVersionNumber>

namespace {

// An icon that the style is asked for only when it is first drawn or measured.
class DeferredStandardIcon : public QIconEngine
{
public:
    DeferredStandardIcon(QStyle *style, QStyle::StandardPixmap which)
        : m_style(style)
        , m_which(which)
    { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(
        const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // QIcon::pixmap() passes the size in device-independent pixels since Qt 6.8, and in
        // device pixels before; the style's icon is asked as QIcon::pixmap() was.
        static const bool logicalSize = QLibraryInfo::version() >= QVersionNumber(6, 8);
        return icon().pixmap(logicalSize ? size : size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    QIconEngine *clone() const override { return new DeferredStandardIcon(*this); }

private:
    QIcon &icon()
    {
        if (!m_loaded) {
            if (m_style)
                m_icon = m_style->standardIcon(m_which);
            m_loaded = true;
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_loaded = false;
};

// Qt draws the classic bevels as lines, with a pen for each. Where a painter maps the
// window's pixels one to one and paints nothing through, whole-pixel rectangles cover
// exactly the same pixels for a fraction of the work, which the board's first paint
// spends on its 48 bevels. Qt's lines of a pixel or less differ, so boxes that thin are
// left to it.
bool coversWholePixels(const QPainter *painter, const QRect &box)
{
    const QTransform transform = painter->deviceTransform();
    return box.width() > 2 && box.height() > 2 && !painter->testRenderHint(QPainter::Antialiasing)
        && painter->opacity() == 1
        && painter->compositionMode() == QPainter::CompositionMode_SourceOver
        && transform.type() <= QTransform::TxTranslate && transform.dx() == int(transform.dx())
        && transform.dy() == int(transform.dy());
}

// The classic two-pixel edge: an outer and an inner bevel, then the fill, if any.
void drawShades(QPainter &painter, const QRect &box, const QColor &outerTopLeft,
    const QColor &outerBottomRight, const QColor &innerTopLeft, const QColor &innerBottomRight,
    const QBrush *fill = nullptr)
{
    const QRect inner = drawBevel(painter, box, outerTopLeft, outerBottomRight);
    if (box.width() > 4 && box.height() > 4) {
        const QRect middle = drawBevel(painter, inner, innerTopLeft, innerBottomRight);
        if (fill)
            painter.fillRect(middle, *fill);
    }
}

void drawButtonShades(QPainter &painter, const QRect &box, const QPalette &colours, bool sunken,
    const QBrush *fill = nullptr)
{
    if (sunken)
        drawShades(painter, box, colours.shadow().color(), colours.light().color(),
            colours.dark().color(), colours.button().color(), fill);
    else
        drawShades(painter, box, colours.light().color(), colours.shadow().color(),
            colours.button().color(), colours.dark().color(), fill);
}

// A scroll bar's buttons and slider take the light colour for their face's edge.
QPalette scrollBarColours(const QPalette &colours)
{
    QPalette swapped(colours);
    swapped.setColor(QPalette::Button, colours.light().color());
    swapped.setColor(QPalette::Light, colours.button().color());
    return swapped;
}

} // namespace

QIcon ClassicStyle::standardIcon(
    StandardPixmap which, const QStyleOption *option, const QWidget *widget) const
{
    // Every menu bar makes a button for menus that do not fit, hidden while they all do, as
    // they always do on the board; its icon would be read at start-up, and with it every
    // image plugin installed.
    if (which == SP_ToolBarHorizontalExtensionButton && !option)
        return QIcon(new DeferredStandardIcon(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    const State state = option->state;
    const QPalette &colours = option->palette;
    if (!coversWholePixels(painter, option->rect)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    switch (element) {
    case PE_PanelButtonCommand:
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            const bool sunken = state & State_Sunken;
            if ((button->features & QStyleOptionButton::DefaultButton && sunken)
                || !(state & (State_Raised | State_On | State_Sunken)))
                break;
            const QBrush fill = state & State_On && !sunken
                ? QBrush(colours.light().color(), Qt::Dense4Pattern)
                : colours.button();
            drawButtonShades(
                *painter, option->rect, colours, state & (State_Sunken | State_On), &fill);
            return;
        }
        break;
    case PE_Frame:
        if (qstyleoption_cast<const QStyleOptionFrame *>(option)) {
            if (state & State_Raised)
                drawButtonShades(*painter, option->rect, colours, state & State_Sunken);
            else if (state & State_Sunken)
                drawShades(*painter, option->rect, colours.dark().color(), colours.light().color(),
                    colours.shadow().color(), colours.window().color());
            else
                drawShades(*painter, option->rect, colours.light().color(),
                    colours.shadow().color(), colours.midlight().color(), colours.dark().color());
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ClassicStyle::drawControl(ControlElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    const State state = option->state;
    if (!coversWholePixels(painter, option->rect)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    switch (element) {
    case CE_ScrollBarAddLine:
    case CE_ScrollBarSubLine: {
        if (state & State_Sunken)
            break;
        drawButtonShades(*painter, option->rect, scrollBarColours(option->palette),
            state & State_On, &option->palette.button());
        const bool forward = element == CE_ScrollBarAddLine;
        PrimitiveElement arrow = forward ? PE_IndicatorArrowDown : PE_IndicatorArrowUp;
        if (state & State_Horizontal)
            arrow = forward == (option->direction == Qt::LeftToRight) ? PE_IndicatorArrowRight
                                                                      : PE_IndicatorArrowLeft;
        QStyleOption arrowOption = *option;
        arrowOption.rect = option->rect.adjusted(4, 4, -4, -4);
        proxy()->drawPrimitive(arrow, &arrowOption, painter, widget);
        return;
    }
    case CE_ScrollBarSlider:
        if (!(state & State_Enabled))
            break;
        drawButtonShades(*painter, option->rect, scrollBarColours(option->palette), false,
            &option->palette.button());
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

#ifdef Q_OS_WIN
// Windows 10 makes scroll bars 17 pixels wide. The window definitions are laid out for the
// classic 16, and the notes boxes' ruled heading lines fill what that leaves exactly.
int ClassicStyle::pixelMetric(
    PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_ScrollBarExtent)
        return 16;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
#endif

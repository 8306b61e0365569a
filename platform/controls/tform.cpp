// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "tform.h"

#include "platform/qtfixes/fixedframe.h"
#include "tlabel.h"
#include "tpanel.h"

#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include <cmath>

namespace {

// Whole-pixel scaling with rounding, as the classic desktop did it.
int mulDiv(int value, int numerator, int denominator)
{
    return int(std::lround(double(value) * numerator / denominator));
}

// The window's own widgets, not those of the windows it owns, which are built on their own.
QList<QWidget *> descendants(QWidget *root)
{
    QList<QWidget *> widgets = root ? root->findChildren<QWidget *>() : QList<QWidget *>();
    widgets.removeIf([root](const QWidget *widget) { return widget->window() != root; });
    return widgets;
}

// The controls a definition places: those on the client area and, through panels, theirs;
// not the inner parts of composite controls, such as a memo's scroll bars, which their
// owners lay out themselves.
QList<QWidget *> placedControls(QWidget *container)
{
    QList<QWidget *> controls;
    if (!container)
        return controls;
    for (QObject *child : container->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control || control->isWindow())
            continue;
        controls << control;
        if (qobject_cast<TPanel *>(control))
            controls << placedControls(control);
    }
    return controls;
}

} // namespace

TForm::TForm(QWidget *parent)
    : QMainWindow(parent)
{
    setBorderStyle(Single);
    // Menus without access keys are reached from the keyboard through F10.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, &TForm::openFirstMenu);
}

void TForm::openFirstMenu()
{
    auto *bar = qobject_cast<QMenuBar *>(menuWidget());
    if (!bar || bar->actions().isEmpty())
        return;
    QAction *title = bar->actions().constFirst();
    bar->setActiveAction(title);
    // As when the keyboard opens a menu: its first item is ready for Enter.
    if (QMenu *menu = title->menu(); menu && !menu->actions().isEmpty())
        menu->setActiveAction(menu->actions().constFirst());
}

void TForm::setClientSize(QSize size)
{
    m_clientSize = size;
    if (QWidget *client = centralWidget())
        client->setFixedSize(size);
}

void TForm::setBorderStyle(BorderStyle style)
{
    m_borderStyle = style;
    if (m_realized)
        applyBorderStyle();
}

void TForm::applyBorderStyle()
{
    // A dialog is a window of its owner's: no task-bar button of its own, above its owner.
    Qt::WindowFlags flags = (m_borderStyle == Dialog ? Qt::Dialog : Qt::Window)
        | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
    if (m_borderStyle == Single)
        flags |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    else
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    setWindowFlags(flags);
}

void TForm::setColor(const QColor &color)
{
    m_color = color;
    if (QWidget *client = centralWidget()) {
        QPalette palette = client->palette();
        palette.setColor(QPalette::Window, color);
        client->setPalette(palette);
        client->setAutoFillBackground(true);
    }
}

QPoint TForm::centredPosition(QSize screen, QSize window)
{
    return {std::max(0, (screen.width() - window.width()) / 2),
        std::max(0, (screen.height() - window.height()) / 2)};
}

QPoint TForm::reachablePosition(
    QRect available, QPoint designed, QSize window, qreal ratio, QPoint screenOrigin)
{
    // Qt gives the free area in logical pixels rounded to the nearest, so at 150 % a
    // 1024-pixel screen is 683 wide, which would be 1024.5. Only the device pixels that
    // surely exist count: those of the smallest area Qt would have given these numbers for.
    const auto fewestDevicePixels
        = [ratio](double logical) { return int(std::ceil((logical - 0.5) * ratio - 1e-9)); };
    // Qt places a window at its logical position scaled from the screen's corner, rounded.
    const auto within = [&](int place, int size, int start, int length, int origin) {
        const auto device = [&](int logical) { return qRound((logical - origin) * ratio); };
        // A free area that starts at the screen's own edge starts there exactly.
        const int deviceStart = start == origin ? 0 : fewestDevicePixels(start - origin + 1) - 1;
        const int deviceEnd = fewestDevicePixels(start - origin) + fewestDevicePixels(length);
        const int deviceSize = qRound(size * ratio);
        int first = start;
        while (first < start + length && device(first) < deviceStart)
            ++first;
        int last = start + length - size;
        while (last > first && device(last) + deviceSize > deviceEnd)
            --last;
        return std::max(first, std::min(place, last));
    };
    return {
        within(designed.x(), window.width(), available.x(), available.width(), screenOrigin.x()),
        within(designed.y(), window.height(), available.y(), available.height(), screenOrigin.y())};
}

void TForm::realize()
{
    if (m_realized)
        return;
    m_realized = true;
    applyBorderStyle();

    // The classic desktop scaled its windows for the screen's density, from 96 pixels per
    // inch.
    m_layoutScale = {logicalDpiY(), 96};
    convertFonts();
    if (m_layoutScale.numerator != m_layoutScale.denominator)
        scaleGeometry(m_layoutScale.numerator, m_layoutScale.denominator);
    placeInsideEdges();

    // The client area was set before setupUi gave the window its central widget.
    setClientSize(m_clientSize);
    if (m_color.isValid())
        setColor(m_color);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (m_placement == Designed)
        move(m_designPosition);
    // Last, in their final fonts and places: a heading looks at the boxes around it.
    for (QWidget *widget : descendants(this)) {
        if (auto *label = qobject_cast<TLabel *>(widget))
            label->fitText();
    }
}

void TForm::convertFonts()
{
    // Definitions give font sizes in points; the classic desktop rounded them to whole
    // pixels at the screen's resolution, which is what the layout was drawn for.
    const int dpi = logicalDpiY();
    QList<QWidget *> widgets = descendants(this);
    widgets.prepend(this);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->testAttribute(Qt::WA_SetFont))
            continue;
        QFont font = widget->font();
        if (font.pointSizeF() <= 0)
            continue;
        font.setPixelSize(mulDiv(mulDiv(int(std::lround(font.pointSizeF())), 96, 72), dpi, 96));
        widget->setFont(font);
    }
}

void TForm::scaleGeometry(int numerator, int denominator)
{
    for (QWidget *widget : placedControls(centralWidget())) {
        const QRect box = widget->geometry();
        const QPoint position(
            mulDiv(box.x(), numerator, denominator), mulDiv(box.y(), numerator, denominator));
        auto *label = qobject_cast<TLabel *>(widget);
        if (label && label->autoSize()) {
            label->move(position);
            continue;
        }
        widget->setGeometry(QRect(position,
            QSize(mulDiv(box.width(), numerator, denominator),
                mulDiv(box.height(), numerator, denominator))));
    }
    m_clientSize = QSize(mulDiv(m_clientSize.width(), numerator, denominator),
        mulDiv(m_clientSize.height(), numerator, denominator));
}

void TForm::placeInsideEdges()
{
    // Positions in a definition count from a panel's client area, which starts inside its
    // border; Qt counts from the outer corner.
    for (QWidget *widget : placedControls(centralWidget())) {
        if (auto *panel = qobject_cast<TPanel *>(widget->parentWidget())) {
            const int edge = panel->borderWidth();
            widget->move(widget->pos() + QPoint(edge, edge));
        }
    }
}

void TForm::showEvent(QShowEvent *event)
{
    // Only a window has a place on the screen; in Designer the form stands inside its editor.
    if (isWindow())
        placeOnScreen();
    QMainWindow::showEvent(event);
}

void TForm::placeOnScreen()
{
    if (!m_placed) {
        m_placed = true;
        // Its size is fixed: no edge to drag. A dialog's frame is thin already.
        if (m_borderStyle == Single)
            platform::dropSizingFrame(this);
        if (const QScreen *where = screen()) {
            if (m_placement == ScreenCenter) {
                move(centredPosition(where->geometry().size(), frameGeometry().size())
                    + where->geometry().topLeft());
            } else {
                // A window reaching past the screen's edge, with no window manager to drag
                // it, would keep part of the board out of reach.
                move(reachablePosition(where->availableGeometry(), m_designPosition,
                    frameGeometry().size(), devicePixelRatioF(), where->geometry().topLeft()));
            }
        }
        // The screen may shrink or go away while the window is open, and with no window
        // manager nothing else would bring the window back.
        if (QWindow *window = windowHandle()) {
            connect(window, &QWindow::screenChanged, this, [this](QScreen *where) {
                watchScreen(where);
                keepOnScreen();
            });
            watchScreen(window->screen());
        }
    } else {
        // Hidden, as About is between showings, it missed what became of the screen.
        keepOnScreen();
    }
}

void TForm::watchScreen(QScreen *where)
{
    disconnect(m_screenWatch);
    if (where) {
        m_screenWatch
            = connect(where, &QScreen::availableGeometryChanged, this, &TForm::keepOnScreen);
    }
}

void TForm::keepOnScreen()
{
    const QScreen *where = screen();
    if (!where || !isVisible())
        return;
    const QRect frame = frameGeometry();
    const QPoint reachable = reachablePosition(where->availableGeometry(), frame.topLeft(),
        frame.size(), devicePixelRatioF(), where->geometry().topLeft());
    if (reachable != frame.topLeft())
        move(reachable);
}

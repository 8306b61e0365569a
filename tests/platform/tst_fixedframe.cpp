// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// The frame of a window of fixed size on Windows, as Qt makes it and as
// platform/qtfixes/fixedframe leaves it: stockQt is the canary that expects Qt's fault, and
// fails once a Qt gives such a window a thin frame and its maximise button by itself.

#include "platform/qtfixes/fixedframe.h"
#include "support/testmain.h"

#include <QWidget>

#include <memory>

#include <windows.h>

namespace {

constexpr QSize clientSize(300, 200);

// A main window's flags, with the minimise and maximise buttons a board keeps, at a fixed size.
std::unique_ptr<QWidget> fixedWindow(Qt::WindowFlags extra = {})
{
    auto window = std::make_unique<QWidget>(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
            | Qt::WindowCloseButtonHint | extra);
    window->setFixedSize(clientSize);
    window->move(100, 80);
    return window;
}

HWND handle(QWidget *window)
{
    return reinterpret_cast<HWND>(window->winId());
}

LONG_PTR style(QWidget *window)
{
    return GetWindowLongPtrW(handle(window), GWL_STYLE);
}

QRect clientOnScreen(QWidget *window)
{
    RECT client = {};
    GetClientRect(handle(window), &client);
    MapWindowPoints(handle(window), nullptr, reinterpret_cast<POINT *>(&client), 2);
    return QRect(client.left, client.top, client.right - client.left, client.bottom - client.top);
}

QRect frameOnScreen(QWidget *window)
{
    RECT frame = {};
    GetWindowRect(handle(window), &frame);
    return QRect(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
}

} // namespace

class tst_FixedFrame : public QObject
{
    Q_OBJECT

private slots:
    void stockQt_data();
    void stockQt();
    void droppedFrame();
};

void tst_FixedFrame::stockQt_data()
{
    QTest::addColumn<Qt::WindowFlags>("extra");
    QTest::newRow("plain flags") << Qt::WindowFlags();
    QTest::newRow("fixed-size dialog hint") << Qt::WindowFlags(Qt::MSWindowsFixedSizeDialogHint);
}

void tst_FixedFrame::stockQt()
{
    QFETCH(Qt::WindowFlags, extra);
    const auto window = fixedWindow(extra);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Either the frame can be dragged, or there is no maximise button.
    const LONG_PTR shown = style(window.get());
    QVERIFY2((shown & WS_THICKFRAME) || !(shown & WS_MAXIMIZEBOX),
        "Qt gave a fixed-size window a thin frame and its maximise button: "
        "platform/qtfixes/fixedframe can go");
}

void tst_FixedFrame::droppedFrame()
{
    const auto window = fixedWindow();
    window->winId();
    const QPoint corner = frameOnScreen(window.get()).topLeft();
    const QPoint place = window->pos();
    QCOMPARE(clientOnScreen(window.get()).size(), clientSize);
    platform::dropSizingFrame(window.get());
    // Placed again before it shows, as TForm places a window, it stays where it was.
    window->move(place);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const LONG_PTR shown = style(window.get());
    QCOMPARE(
        shown & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    // A thinner frame around a client area of the same size, with its outer corner and Qt's
    // place for it where they were, and Qt knows where the client area is.
    QCOMPARE(frameOnScreen(window.get()).topLeft(), corner);
    const QRect client = clientOnScreen(window.get());
    QCOMPARE(client.size(), clientSize);
    QCOMPARE(window->geometry(), client);
    QCOMPARE(window->pos(), place);

    // Maximised, the window keeps its size, which it would not if Qt still counted the old
    // frame: the board stays as it was drawn.
    window->showMaximized();
    QTRY_VERIFY(IsZoomed(handle(window.get())));
    QTRY_COMPARE(clientOnScreen(window.get()).size(), clientSize);
    QCOMPARE(style(window.get()) & WS_THICKFRAME, 0);
    window->showNormal();
    QTRY_COMPARE(clientOnScreen(window.get()), client);
}

PELLIMAR_TEST_MAIN(tst_FixedFrame)
#include "tst_fixedframe.moc"

// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "support/boardlayout.h"
#include "support/xsession.h"

#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QTest>

#include <memory>

// The board's screen changes size or goes away while it is open, as when xrandr sets another
// mode or a monitor is unplugged. With no window manager to drag a window back, the board and
// About must come back onto the screen by themselves, and stay where they are otherwise.
class tst_ScreenChange : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void shrinkGrowAndBack();
    void shrinkAt150Percent();
    void aMonitorGoesAway();

private:
    // A fresh display of that size, dense if the resources say so, with the board on it.
    bool startBoard(const QString &screen, const QByteArray &resources = {});
    bool xrandr(const QStringList &arguments);
    // Switches the display to a mode of that size, made on first use.
    bool setScreenSize(QSize size);
    // Clicks a counter button and waits until its field has changed: events are handled in
    // order, so the board has then seen every change of the screen before the click.
    bool boardHasCaughtUp();
    // Polls until the window stands at the place; says where it stands otherwise.
    bool waitForPlace(const QString &window, QPoint place, QString *seen);
    void openAbout();
    // As a user drags it, which the board cannot tell from a window manager's move.
    bool moveWindow(const QString &window, QPoint to);

    std::unique_ptr<XSession> m_session;
    QString m_board;
    QString m_about;
    QStringList m_modes;
    int m_steps = 0;
};

namespace {

const QString fullHd = QStringLiteral("1280x1024x24");

QString placeText(const QRect &frame)
{
    const QString place = QStringLiteral("%1x%2 at %3,%4");
    return place.arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y());
}

} // namespace

void tst_ScreenChange::cleanup()
{
    m_session.reset();
    m_modes.clear();
    m_steps = 0;
}

bool tst_ScreenChange::startBoard(const QString &screen, const QByteArray &resources)
{
    m_session = std::make_unique<XSession>();
    if (!m_session->startServer(screen))
        return false;
    if (!resources.isEmpty()) {
        QTemporaryFile file;
        if (!file.open() || file.write(resources) != resources.size() || !file.flush())
            return false;
        bool ok = false;
        m_session->run(QStringLiteral("xrdb"), {QStringLiteral("-merge"), file.fileName()}, &ok);
        if (!ok)
            return false;
    }
    if (!m_session->startProgram(QStringLiteral(PELLIMAR_PROGRAM)))
        return false;
    m_board = m_session->waitForWindow(board::caption());
    return !m_board.isEmpty() && !m_session->waitForPaint(m_session->geometry(m_board)).isNull();
}

bool tst_ScreenChange::xrandr(const QStringList &arguments)
{
    bool ok = false;
    m_session->run(QStringLiteral("xrandr"), arguments, &ok);
    return ok;
}

bool tst_ScreenChange::setScreenSize(QSize size)
{
    const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    // Xvfb offers its starting size alone; any smaller one can be added.
    if (!m_modes.contains(name) && size != QSize(1280, 1024)) {
        const QString w = QString::number(size.width());
        const QString h = QString::number(size.height());
        const QString zero = QStringLiteral("0");
        if (!xrandr(
                {QStringLiteral("--newmode"), name, zero, w, zero, zero, zero, h, zero, zero, zero})
            || !xrandr({QStringLiteral("--addmode"), QStringLiteral("screen"), name}))
            return false;
        m_modes << name;
    }
    return xrandr(
        {QStringLiteral("--output"), QStringLiteral("screen"), QStringLiteral("--mode"), name});
}

bool tst_ScreenChange::boardHasCaughtUp()
{
    const QRect frame = m_session->geometry(m_board);
    const board::Counter cb = board::counter(QStringLiteral("CB"));
    const QRect field = board::onScreen(frame, cb.box);
    const QImage before = m_session->screenshot().copy(field);
    const QRect button = m_steps++ % 2 == 0 ? cb.plus : cb.minus;
    if (!m_session->click(board::onScreen(frame, button.center())))
        return false;
    return !m_session->waitForScreen([&](const QImage &shot) { return shot.copy(field) != before; })
                .isNull();
}

bool tst_ScreenChange::waitForPlace(const QString &window, QPoint place, QString *seen)
{
    QRect frame;
    const bool there
        = waitUntil([&] { return (frame = m_session->geometry(window)).topLeft() == place; });
    *seen = placeText(frame);
    return there;
}

bool tst_ScreenChange::moveWindow(const QString &window, QPoint to)
{
    bool ok = false;
    m_session->run(QStringLiteral("xdotool"),
        {QStringLiteral("windowmove"), window, QString::number(to.x()), QString::number(to.y())},
        &ok);
    return ok;
}

void tst_ScreenChange::openAbout()
{
    const QRect frame = m_session->geometry(m_board);
    const int menuHeight = board::clientOrigin(frame).y() - frame.y();
    QVERIFY(m_session->click(frame.topLeft() + QPoint(16, menuHeight / 2)));
    const QString popup = m_session->waitForPopup();
    QVERIFY2(!popup.isEmpty(), qPrintable(m_session->lastError()));
    const QRect items = m_session->geometry(popup);
    QVERIFY2(!m_session->waitForPaint(items).isNull(), "the Help menu was never drawn");
    QVERIFY(m_session->click(items.center()));
    m_about = m_session->waitForWindow(QStringLiteral("^About$"));
    QVERIFY2(!m_about.isEmpty(), qPrintable(m_session->lastError()));
}

void tst_ScreenChange::shrinkGrowAndBack()
{
    QVERIFY2(startBoard(fullHd), qPrintable(m_session->lastError()));
    QString seen;
    QVERIFY2(waitForPlace(m_board, QPoint(189, 103), &seen), qPrintable(seen));

    struct Step
    {
        QSize screen;
        QPoint place; // where the board then stands
        const char *why;
    };
    const QList<Step> steps {
        {{640, 480}, {36, 45}, "shrunk below the board's designed place"},
        {{1280, 1024}, {36, 45}, "grown again: the board stays where it was put"},
        {{800, 600}, {36, 45}, "shrunk, but the board is still whole on it"},
        {{640, 480}, {36, 45}, "shrunk to the board's exact reach"},
    };
    QPoint last(189, 103);
    for (const Step &step : steps) {
        QVERIFY2(setScreenSize(step.screen), qPrintable(m_session->lastError()));
        QElapsedTimer timer;
        timer.start();
        const bool there = waitForPlace(m_board, step.place, &seen);
        const QString failure = QStringLiteral("%1x%2, %3: the board is %4");
        const QString message
            = failure.arg(step.screen.width()).arg(step.screen.height()).arg(step.why, seen);
        QVERIFY2(there, qPrintable(message));
        if (step.place != last)
            qInfo("%s after %lld ms", qPrintable(message), timer.elapsed());
        last = step.place;
        QVERIFY2(boardHasCaughtUp(), "the board did not answer a click");
        QVERIFY2(waitForPlace(m_board, step.place, &seen), qPrintable(message));
    }

    // A place chosen on a bigger screen is kept as long as the board is whole there.
    QVERIFY(setScreenSize({1280, 1024}));
    QVERIFY(boardHasCaughtUp());
    QVERIFY(moveWindow(m_board, {400, 300}));
    QVERIFY2(waitForPlace(m_board, QPoint(400, 300), &seen), qPrintable(seen));
    QVERIFY(setScreenSize({1024, 768}));
    QVERIFY(boardHasCaughtUp());
    QVERIFY2(waitForPlace(m_board, QPoint(400, 300), &seen), qPrintable(seen));

    // About, open while the screen shrinks, and hidden while it shrinks again.
    QVERIFY(setScreenSize({1280, 1024}));
    QVERIFY(boardHasCaughtUp());
    openAbout();
    if (QTest::currentTestFailed())
        return;
    const QRect centred = m_session->geometry(m_about);
    QVERIFY(setScreenSize({800, 600}));
    const QPoint reachable(std::min(centred.x(), 800 - centred.width()),
        std::min(centred.y(), 600 - centred.height()));
    QVERIFY2(waitForPlace(m_about, reachable, &seen), qPrintable(QStringLiteral("About: ") + seen));
    QVERIFY2(waitForPlace(m_board, QPoint(196, 165), &seen), qPrintable(seen));
    QVERIFY(m_session->key(QStringLiteral("Return")));
    QVERIFY2(m_session->waitForNoWindow(QStringLiteral("^About$")), "About is still shown");
    QVERIFY(setScreenSize({640, 480}));
    QVERIFY2(waitForPlace(m_board, QPoint(36, 45), &seen), qPrintable(seen));
    openAbout();
    if (QTest::currentTestFailed())
        return;
    const QRect again = m_session->geometry(m_about);
    QVERIFY2(QRect(0, 0, 640, 480).contains(again), qPrintable(placeText(again)));
}

void tst_ScreenChange::shrinkAt150Percent()
{
    // 906 x 653 device pixels; Qt counts 1024 of them at 150 % as 683 logical ones.
    QVERIFY2(startBoard(fullHd, "Xft.dpi: 144\n"), qPrintable(m_session->lastError()));
    QString seen;
    QVERIFY2(waitForPlace(m_board, QPoint(284, 155), &seen), qPrintable(seen));
    QVERIFY(setScreenSize({1024, 768}));
    QVERIFY2(waitForPlace(m_board, QPoint(117, 114), &seen), qPrintable(seen));
    QVERIFY2(QRect(0, 0, 1024, 768).contains(m_session->geometry(m_board)), qPrintable(seen));
    // Smaller than the board: its top-left corner stays in reach.
    QVERIFY(setScreenSize({800, 600}));
    QVERIFY2(waitForPlace(m_board, QPoint(0, 0), &seen), qPrintable(seen));
}

void tst_ScreenChange::aMonitorGoesAway()
{
    // Two monitors side by side on one display; the board is put on the right one.
    QVERIFY2(startBoard(QStringLiteral("1920x1080x24")), qPrintable(m_session->lastError()));
    QVERIFY(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("left"),
        QStringLiteral("1280/338x1024/270+0+0"), QStringLiteral("screen")}));
    QVERIFY(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("right"),
        QStringLiteral("640/169x480/127+1280+0"), QStringLiteral("none")}));
    QVERIFY(boardHasCaughtUp());
    QVERIFY(moveWindow(m_board, {1300, 20}));
    QString seen;
    QVERIFY2(waitForPlace(m_board, QPoint(1300, 20), &seen), qPrintable(seen));
    QVERIFY(boardHasCaughtUp());
    QVERIFY2(waitForPlace(m_board, QPoint(1300, 20), &seen), qPrintable(seen));

    // Unplugged: the board moves onto the monitor that is left, just far enough.
    QVERIFY(xrandr({QStringLiteral("--delmonitor"), QStringLiteral("right")}));
    const int width = m_session->geometry(m_board).width();
    QVERIFY2(waitForPlace(m_board, QPoint(1280 - width, 20), &seen), qPrintable(seen));
}

QTEST_GUILESS_MAIN(tst_ScreenChange)
#include "tst_screenchange.moc"

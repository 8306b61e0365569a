// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "support/boardlayout.h"
#include "support/xsession.h"

#include <QTemporaryFile>
#include <QTest>

#include <memory>

// Where the board opens on screens of several sizes and densities: at its designed place
// where it fits there, otherwise moved up and left just enough to be reached whole.
class tst_Placement : public QObject
{
    Q_OBJECT

private slots:
    void opensWithinTheScreen_data();
    void opensWithinTheScreen();
};

void tst_Placement::opensWithinTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QPoint>("expected"); // the outer window's top-left, in device pixels

    // In the tests' face the window is 604 pixels wide and, with the menu bar, 435 high; at
    // 150 % 906 x 653.
    QTest::newRow("640x480 at 100%") << QSize(640, 480) << 96 << QPoint(36, 45);
    QTest::newRow("800x600 at 100%") << QSize(800, 600) << 96 << QPoint(189, 103);
    QTest::newRow("1280x800 at 100%") << QSize(1280, 800) << 96 << QPoint(189, 103);
    QTest::newRow("1366x768 at 100%") << QSize(1366, 768) << 96 << QPoint(189, 103);
    // Smaller than the board: its top-left corner stays in reach.
    QTest::newRow("640x480 at 150%") << QSize(640, 480) << 144 << QPoint(0, 0);
    QTest::newRow("800x600 at 150%") << QSize(800, 600) << 144 << QPoint(0, 0);
    // Qt counts 800 pixels at 150 % as 533 logical ones, which may be 799 or 800: only 799
    // count, so the board stands a row higher than it might.
    QTest::newRow("1280x800 at 150%") << QSize(1280, 800) << 144 << QPoint(284, 146);
    QTest::newRow("1366x768 at 150%") << QSize(1366, 768) << 144 << QPoint(284, 114);
    // Screens whose width or height Qt rounds up to a whole logical pixel at 150 %.
    QTest::newRow("1024x768 at 150%") << QSize(1024, 768) << 144 << QPoint(117, 114);
    QTest::newRow("1024x700 at 150%") << QSize(1024, 700) << 144 << QPoint(117, 47);
    QTest::newRow("1000x700 at 150%") << QSize(1000, 700) << 144 << QPoint(93, 47);
    // At 125 % the board is 755 x 544.
    QTest::newRow("1024x768 at 125%") << QSize(1024, 768) << 120 << QPoint(236, 129);
    QTest::newRow("1024x700 at 125%") << QSize(1024, 700) << 120 << QPoint(236, 129);
    QTest::newRow("1366x768 at 125%") << QSize(1366, 768) << 120 << QPoint(236, 129);
    QTest::newRow("800x600 at 125%") << QSize(800, 600) << 120 << QPoint(45, 56);
}

void tst_Placement::opensWithinTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(QPoint, expected);

    const QString depth24 = QStringLiteral("%1x%2x24");
    auto session = std::make_unique<XSession>();
    QVERIFY2(session->startServer(depth24.arg(screen.width()).arg(screen.height())),
        qPrintable(session->lastError()));
    if (dpi != 96) {
        // A dense screen the way desktops announce one to their programs.
        QTemporaryFile resources;
        QVERIFY(resources.open());
        const QString density = QStringLiteral("Xft.dpi: %1\n");
        resources.write(density.arg(dpi).toLatin1());
        resources.close();
        bool ok = false;
        session->run(QStringLiteral("xrdb"), {QStringLiteral("-merge"), resources.fileName()}, &ok);
        QVERIFY2(ok, qPrintable(session->lastError()));
    }
    QVERIFY2(
        session->startProgram(QStringLiteral(PELLIMAR_PROGRAM)), qPrintable(session->lastError()));
    const QString board = session->waitForWindow(board::caption());
    QVERIFY2(!board.isEmpty(), qPrintable(session->lastError()));
    const QRect frame = session->geometry(board);

    const QString place = QStringLiteral("%1x%2 at %3,%4");
    const QString seen = place.arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y());
    const QSize designed = board::clientSize() * (dpi / 96.0);
    QVERIFY2(
        frame.width() == designed.width() && frame.height() > designed.height(), qPrintable(seen));
    QVERIFY2(frame.topLeft() == expected, qPrintable(seen));
    const QRect whole(QPoint(0, 0), screen);
    if (frame.width() <= screen.width() && frame.height() <= screen.height())
        QVERIFY2(whole.contains(frame), "part of the board is off the screen");
}

QTEST_GUILESS_MAIN(tst_Placement)
#include "tst_placement.moc"

// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "support/boardlayout.h"
#include "support/xsession.h"

#include <QTest>

namespace {

const QLatin1String aboutCaption("^About$");
// Centred on the 1280 x 800 screen: (1280 - 311) / 2, (800 - 276) / 2.
constexpr QRect centred(484, 262, 311, 276);
constexpr QRect okButton(119, 244, 75, 25);

} // namespace

class tst_AboutWindow : public QObject
{
    Q_OBJECT

public:
    enum Dismissal { OkClick, ReturnKey, CloseRequest };
    Q_ENUM(Dismissal)

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensCentredFromTheHelpMenu();
    void opensFromTheKeyboardThroughF10();
    void hidesAndOpensAgain_data();
    void hidesAndOpensAgain();
    void boardStaysUsableWhileOpen();
    void closingTheBoardEndsTheProgramWithAboutOpen();

private:
    // Help > About with the mouse, through the real menu bar and popup; sets m_about.
    // Callers check QTest::currentTestFailed() afterwards.
    void openAbout();

    XSession m_session;
    QString m_board;
    QRect m_frame;
    QString m_about;
};

void tst_AboutWindow::initTestCase()
{
    QVERIFY2(m_session.startServer(), qPrintable(m_session.lastError()));
}

void tst_AboutWindow::init()
{
    QVERIFY2(m_session.startProgram(QStringLiteral(PELLIMAR_PROGRAM)),
        qPrintable(m_session.lastError()));
    m_board = m_session.waitForWindow(board::caption());
    QVERIFY2(!m_board.isEmpty(), qPrintable(m_session.lastError()));
    m_frame = m_session.geometry(m_board);
    QVERIFY2(!m_session.waitForPaint(m_frame).isNull(), "the board was never drawn");
    QVERIFY2(m_session.visibleWindows(aboutCaption).isEmpty(), "About is open from the start");
}

void tst_AboutWindow::cleanup()
{
    m_session.stopProgram();
}

void tst_AboutWindow::openAbout()
{
    // "Help" is the first and only title, at the left of the menu bar above the client area.
    const int menuHeight = board::clientOrigin(m_frame).y() - m_frame.y();
    QVERIFY2(m_session.click(m_frame.topLeft() + QPoint(16, menuHeight / 2)),
        qPrintable(m_session.lastError()));
    // Wait for the popup before clicking its item: a click that lands while it is still
    // opening would only close it.
    const QString popup = m_session.waitForPopup();
    QVERIFY2(!popup.isEmpty(), qPrintable(m_session.lastError()));
    const QRect items = m_session.geometry(popup);
    QVERIFY2(!m_session.waitForPaint(items).isNull(), "the Help menu was never drawn");
    QVERIFY2(m_session.click(items.center()), qPrintable(m_session.lastError()));
    m_about = m_session.waitForWindow(aboutCaption);
    QVERIFY2(!m_about.isEmpty(), "Help > About showed no window named About");
    QVERIFY2(
        !m_session.waitForPaint(m_session.geometry(m_about)).isNull(), "About was never drawn");
}

void tst_AboutWindow::opensCentredFromTheHelpMenu()
{
    openAbout();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_session.geometry(m_about), centred);
    QVERIFY2(m_session.visiblePopups().isEmpty(), "the Help menu stayed open");
    QCOMPARE(m_session.property(m_about, QStringLiteral("WM_CLASS")),
        QStringLiteral(R"("pellimar", "Pellimar")"));
    // The board's dialog: window managers keep it above the board and give it no task-bar
    // entry of its own.
    QCOMPARE(
        m_session.property(m_about, QStringLiteral("WM_TRANSIENT_FOR")).toULongLong(nullptr, 0),
        m_board.toULongLong(nullptr, 0));
    // Window types in the order of preference, the fallback last.
    const QString types = m_session.property(m_about, QStringLiteral("_NET_WM_WINDOW_TYPE"));
    QVERIFY2(types.startsWith(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")), qPrintable(types));

    // The OK button is where the definition puts it: a face-coloured box.
    const QImage shot = m_session.screenshot();
    QVERIFY2(!shot.isNull(), qPrintable(m_session.lastError()));
    const QRect button = okButton.translated(centred.topLeft());
    int face = 0;
    for (int y = button.top(); y <= button.bottom(); ++y) {
        for (int x = button.left(); x <= button.right(); ++x)
            face += shot.pixelColor(x, y) == QColor(192, 192, 192) ? 1 : 0;
    }
    QVERIFY2(face > button.width() * button.height() / 2, qPrintable(QString::number(face)));
}

void tst_AboutWindow::opensFromTheKeyboardThroughF10()
{
    // A click on a heading gives the board the keyboard and changes nothing.
    QVERIFY2(m_session.click(board::onScreen(m_frame, QPoint(180, 154))),
        qPrintable(m_session.lastError()));
    QVERIFY2(m_session.key(QStringLiteral("F10")), qPrintable(m_session.lastError()));
    const QString popup = m_session.waitForPopup();
    QVERIFY2(!popup.isEmpty(), "F10 opened no menu");
    QVERIFY2(
        !m_session.waitForPaint(m_session.geometry(popup)).isNull(), "the menu was never drawn");
    QVERIFY2(m_session.key(QStringLiteral("Return")), qPrintable(m_session.lastError()));
    m_about = m_session.waitForWindow(aboutCaption);
    QVERIFY2(!m_about.isEmpty(), "F10 and Enter did not open About");
    QVERIFY2(waitUntil([&] { return m_session.visiblePopups().isEmpty(); }),
        "the Help menu stayed open");
}

void tst_AboutWindow::hidesAndOpensAgain_data()
{
    QTest::addColumn<Dismissal>("dismissal");
    QTest::newRow("click on OK") << OkClick;
    // About takes the keyboard when it opens, and Return presses OK.
    QTest::newRow("Return") << ReturnKey;
    QTest::newRow("close request") << CloseRequest;
}

void tst_AboutWindow::hidesAndOpensAgain()
{
    QFETCH(Dismissal, dismissal);
    openAbout();
    if (QTest::currentTestFailed())
        return;

    bool sent = false;
    switch (dismissal) {
    case OkClick:
        sent = m_session.click(okButton.translated(centred.topLeft()).center());
        break;
    case ReturnKey:
        sent = m_session.key(QStringLiteral("Return"));
        break;
    case CloseRequest:
        sent = m_session.requestClose(m_about);
        break;
    }
    QVERIFY2(sent, qPrintable(m_session.lastError()));
    QVERIFY2(m_session.waitForNoWindow(aboutCaption), "About is still shown");
    QVERIFY2(m_session.programRunning(), "hiding About ended the program");
    QCOMPARE(m_session.visibleWindows(board::caption()), QStringList {m_board});

    openAbout();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_session.geometry(m_about), centred);
}

void tst_AboutWindow::boardStaysUsableWhileOpen()
{
    openAbout();
    if (QTest::currentTestFailed())
        return;
    const board::Counter &rb = board::counter("RB");
    const QRect field = board::onScreen(m_frame, rb.box);
    const QImage shot = m_session.screenshot();
    QVERIFY2(!shot.isNull(), qPrintable(m_session.lastError()));
    const QImage before = shot.copy(field);

    QVERIFY(m_session.click(board::onScreen(m_frame, rb.plus.center())));
    const QImage after
        = m_session.waitForScreen([&](const QImage &shot) { return shot.copy(field) != before; });
    QVERIFY2(!after.isNull(), "the click on Button1 did not reach the board");
    QCOMPARE(m_session.visibleWindows(aboutCaption), QStringList {m_about});
}

void tst_AboutWindow::closingTheBoardEndsTheProgramWithAboutOpen()
{
    openAbout();
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(m_session.requestClose(m_board), qPrintable(m_session.lastError()));
    QVERIFY2(m_session.waitForProgramExit(), "the program still runs after its board was closed");
    QCOMPARE(m_session.program().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_session.program().exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_AboutWindow)
#include "tst_aboutwindow.moc"

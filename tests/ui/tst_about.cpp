// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "support/boardfixture.h"
#include "support/boardtable.h"
#include "support/testmain.h"

#include "platform/controls/tlabel.h"
#include "platform/controls/tmemo.h"
#include "platform/controls/tpanel.h"

#include <QAction>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

void openAbout()
{
    control<QAction>(QStringLiteral("About1"))->trigger();
}

QPushButton *okButton()
{
    return control<QPushButton>(aboutBox(), QStringLiteral("OKButton"));
}

} // namespace

class tst_About : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void madeWhenFirstAskedForAndCentred();
    void definition();
    void belongsToTheBoard();
    void showHideCycleKeepsOneWindow();
    void reopensWhereItWasLeft();
    void keys_data();
    void keys();
    void boardWorksWhileOpen();
    void onlyClosingTheBoardEndsTheProgram();
};

void tst_About::initTestCase()
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
    createWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void tst_About::madeWhenFirstAskedForAndCentred()
{
    // Until Help > About, there is no About window, shown or hidden.
    QVERIFY(!aboutBox());
    QCOMPARE(TApplication::instance()->mainForm(), Form1);

    openAbout();
    TAboutBox *about = aboutBox();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QVERIFY(!about->testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(TApplication::instance()->mainForm(), Form1);
    const QRect screen = about->screen()->geometry();
    const QSize frame = about->frameGeometry().size();
    QCOMPARE(about->frameGeometry().topLeft(),
        screen.topLeft()
            + QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2));
    QVERIFY(about->pos() != QPoint(211, 108));
    clickAt(okButton());
    QVERIFY(!about->isVisible());
    QCOMPARE(aboutBox(), about);
}

void tst_About::definition()
{
    openAbout();
    TAboutBox *about = aboutBox();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QCOMPARE(about->windowTitle(), QStringLiteral("About"));
    QCOMPARE(about->centralWidget()->size(), QSize(311, 276));
    QCOMPARE(about->centralWidget()->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(!about->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!about->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(about->windowFlags().testFlag(Qt::WindowCloseButtonHint));

    auto *panel = control<TPanel>(about, QStringLiteral("Panel1"));
    QCOMPARE(panel->geometry(), QRect(8, 8, 297, 233));
    QCOMPARE(panel->borderStyle(), TPanel::NoBorder);
    QCOMPARE(panel->bevelOuter(), TPanel::Lowered);
    QCOMPARE(panel->bevelInner(), TPanel::Raised);
    QCOMPARE(okButton()->geometry(), QRect(119, 244, 75, 25));
    QCOMPARE(okButton()->text(), QStringLiteral("OK"));
    QVERIFY(okButton()->isDefault());

    auto *name = control<TLabel>(about, QStringLiteral("ProductName"));
    QCOMPARE(name->text(), boardtable::board().caption);
    QCOMPARE(name->pos(), QPoint(112, 24));
    auto *donation = control<TLabel>(about, QStringLiteral("Label3"));
    QCOMPARE(donation->geometry(), QRect(8, 136, 270, 64));
    QCOMPARE(donation->font().pixelSize(), 13);
    QCOMPARE(donation->fontColor(), QColor(0, 0, 255));
    QCOMPARE(donation->color(), QColor(192, 192, 192));
    QVERIFY(donation->wordWrap());
    QVERIFY(donation->alignment().testFlag(Qt::AlignHCenter));
    // Every label's text fits inside the panel.
    for (TLabel *label : panel->findChildren<TLabel *>()) {
        QVERIFY2(panel->rect().contains(label->geometry()), qPrintable(label->objectName()));
        QVERIFY2(!label->text().isEmpty(), qPrintable(label->objectName()));
    }
    about->close();
}

void tst_About::belongsToTheBoard()
{
    // A dialog of the board's: window managers keep it above the board, and Windows gives a
    // window that has an owner no task-bar button of its own.
    openAbout();
    TAboutBox *about = aboutBox();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QCOMPARE(about->windowType(), Qt::Dialog);
    QCOMPARE(about->windowHandle()->transientParent(), Form1->windowHandle());
#ifdef Q_OS_WIN
    const auto window = reinterpret_cast<HWND>(about->winId());
    QCOMPARE(GetWindow(window, GW_OWNER), reinterpret_cast<HWND>(Form1->winId()));
    QVERIFY(!(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW));
#endif
    about->close();
}

void tst_About::showHideCycleKeepsOneWindow()
{
    for (int round = 0; round < 3; ++round) {
        openAbout();
        openAbout(); // a second click while open only brings it forward
        // aboutBox() itself fails on a second About window.
        TAboutBox *about = aboutBox();
        QVERIFY(about->isVisible());
        // As a user would, who sees it before clicking; this also leaves no activation
        // pending for the tests after this one.
        QVERIFY(QTest::qWaitForWindowActive(about));
        QVERIFY(Form1->isEnabled());
        QVERIFY(!about->isModal());
        clickAt(okButton());
        QVERIFY(!about->isVisible());
    }
    QVERIFY(aboutBox());
}

void tst_About::reopensWhereItWasLeft()
{
    openAbout();
    aboutBox()->move(40, 50);
    aboutBox()->close();
    QVERIFY(!aboutBox()->isVisible());
    openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(aboutBox()));
    QCOMPARE(aboutBox()->pos(), QPoint(40, 50));
    aboutBox()->close();
}

void tst_About::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("hides");

    QTest::newRow("enter") << int(Qt::Key_Return) << true;
    QTest::newRow("space") << int(Qt::Key_Space) << true;
    QTest::newRow("escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("tab") << int(Qt::Key_Tab) << false;
}

void tst_About::keys()
{
    QFETCH(int, key);
    QFETCH(bool, hides);

    openAbout();
    QVERIFY(QTest::qWaitForWindowActive(aboutBox()));
    QCOMPARE(QApplication::focusWidget(), okButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(aboutBox()->isVisible(), !hides);
    if (!hides) {
        QCOMPARE(QApplication::focusWidget(), okButton()); // the only control that takes the focus
        aboutBox()->close();
    }
}

void tst_About::boardWorksWhileOpen()
{
    openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(aboutBox()));
    const QString before = fieldText("HS");
    clickAt(control("HSPlus"));
    QCOMPARE(fieldText("HS"), QString::number(before.toInt() + 1));
    clickAt(control("Role"));
    QVERIFY(!fieldText("Dice").isEmpty());
    auto *notes = control<TMemo>("Memo5");
    clickAt(notes);
    QTest::keyClicks(notes, QStringLiteral("Trace"));
    QVERIFY(notes->toPlainText().contains(QStringLiteral("Trace")));
    // The board took the focus back, but Help > About raises the window again.
    QVERIFY(aboutBox()->isVisible());
    openAbout();
    QVERIFY(QTest::qWaitForWindowActive(aboutBox()));
    aboutBox()->close();
}

void tst_About::onlyClosingTheBoardEndsTheProgram()
{
    // The event loop's own verdict: exec() returns 0 when closing a window ends the
    // program, and the fallback's 7 when the program is still running.
    constexpr int stillRunning = 7;
    QGuiApplication::setQuitOnLastWindowClosed(true);
    const auto closeAndRun = [](QWidget *window, int fallbackAfterMs) {
        QTimer::singleShot(0, window, &QWidget::close);
        QTimer::singleShot(fallbackAfterMs, qApp, [] { QCoreApplication::exit(stillRunning); });
        return QCoreApplication::exec();
    };

    openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(aboutBox()));
    QCOMPARE(closeAndRun(aboutBox(), 300), stillRunning);
    QVERIFY(Form1->isVisible());

    openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(aboutBox()));
    QCOMPARE(closeAndRun(Form1, 10000), 0);

    // As they were, for the tests that run after this one.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    aboutBox()->close();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

PELLIMAR_TEST_MAIN(tst_About)
#include "tst_about.moc"

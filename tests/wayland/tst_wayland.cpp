// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "platform/controls/timage.h"
#include "support/boardfixture.h"
#include "support/boardtable.h"
#include "support/testmain.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QWindow>

// The real windows as a Wayland compositor shows them. Runs with QT_QPA_PLATFORM=wayland
// against a headless compositor that run_wayland.py starts; the compositor places the
// windows, so nothing here looks at where they are.
class tst_Wayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boardOpensAtItsClientSize();
    void counterButtonsStepTheirField_data();
    void counterButtonsStepTheirField();
    void dieRollsIntoItsField();
    // Before About opens and closes, after which the compositor may take a while to give
    // the board back the keyboard.
    void pastingWithNothingCopiedChangesNothing();
    void aboutOpensFromTheMenuAndOkHidesIt();
};

namespace {

// Keys as a user presses them: on the X display that the compositor takes its keyboard
// from, so they reach the program through the compositor, with its serials. The arguments
// are presskeys's.
bool pressKeys(const QStringList &arguments)
{
    const QString display = qEnvironmentVariable("PELLIMAR_KEYBOARD_DISPLAY");
    const QString tool = qEnvironmentVariable("PELLIMAR_PRESS_KEYS");
    if (display.isEmpty() || tool.isEmpty())
        qFatal("run_wayland.py names no keyboard display");
    QProcess press;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    press.setProcessEnvironment(environment);
    press.setProcessChannelMode(QProcess::ForwardedChannels);
    press.start(tool, arguments);
    return press.waitForFinished(20000) && press.exitStatus() == QProcess::NormalExit
        && press.exitCode() == 0;
}

} // namespace

void tst_Wayland::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    // The start-up of app/main.cpp, up to the event loop.
    qApp->setWindowIcon(loadPicture(QStringLiteral(":/assets/icon.png")));
    TApplication::instance()->createForm(Form1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void tst_Wayland::boardOpensAtItsClientSize()
{
    const boardtable::Board &table = boardtable::board();
    QCOMPARE(Form1->windowHandle()->title(), table.caption);
    QCOMPARE(Form1->centralWidget()->size(), table.clientSize);
    // The compositor's configure events must not have stretched the fixed-size window.
    QCOMPARE(Form1->size(), table.clientSize + QSize(0, Form1->menuBar()->height()));
    QCOMPARE(Form1->windowHandle()->size(), Form1->size());
    QVERIFY(!aboutBox());
}

void tst_Wayland::counterButtonsStepTheirField_data()
{
    QTest::addColumn<QByteArray>("plus");
    QTest::addColumn<QByteArray>("minus");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("start");

    for (const boardtable::Counter &c : boardtable::board().counters)
        QTest::newRow(qPrintable(c.field->accessibleName))
            << c.plus->name.toLatin1() << c.minus->name.toLatin1() << c.field->name.toLatin1()
            << c.field->text.toInt();
}

void tst_Wayland::counterButtonsStepTheirField()
{
    QFETCH(QByteArray, plus);
    QFETCH(QByteArray, minus);
    QFETCH(QByteArray, field);
    QFETCH(int, start);

    QCOMPARE(fieldText(field), QString::number(start));
    clickAt(control(Form1, plus));
    QCOMPARE(fieldText(field), QString::number(start + 1));
    clickAt(control(Form1, minus));
    clickAt(control(Form1, minus));
    QCOMPARE(fieldText(field), QString::number(start - 1));
    clickAt(control(Form1, plus));
    QCOMPARE(fieldText(field), QString::number(start));
}

void tst_Wayland::dieRollsIntoItsField()
{
    QPushButton *die = control<QPushButton>(Form1, "Role");
    QCOMPARE(fieldText("Dice"), QString());
    for (int roll : boardtable::board().rolls.mid(0, 3)) {
        clickAt(die);
        QCOMPARE(fieldText("Dice"), QString::number(roll));
    }
}

void tst_Wayland::aboutOpensFromTheMenuAndOkHidesIt()
{
    // Through the menu from the keyboard, as a user goes: F10 opens the bar's "Help" with
    // "About" chosen, Return opens About. The popup is a compositor surface of its own, and
    // its grab needs input that the compositor has seen: Qt 6.11 refuses it otherwise.
    auto *help = control<QMenu>(Form1, "Help");
    auto *about = control<QAction>(QStringLiteral("About1"));
    QTRY_VERIFY(Form1->isActiveWindow());
    // The key is held until the menu shows: Weston accepts a popup's grab only with the
    // serial of the latest key event, and Qt names that of the press.
    QVERIFY(pressKeys({QStringLiteral("--down"), QStringLiteral("F10")}));
    QTRY_VERIFY(help->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QVERIFY(pressKeys({QStringLiteral("--up"), QStringLiteral("F10")}));
    QCOMPARE(help->activeAction(), about);
    QVERIFY(pressKeys({QStringLiteral("Return")}));

    QTRY_VERIFY(aboutBox() && aboutBox()->isVisible());
    TAboutBox *window = aboutBox();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!help->isVisible());
    QCOMPARE(window->windowHandle()->title(), QStringLiteral("About"));
    QCOMPARE(window->centralWidget()->size(), QSize(311, 276));

    // About takes the keyboard once the compositor activates it, and Return presses OK.
    // Waiting for each activation, as a user sees it, keeps the keys that follow from
    // going to a window the compositor has not yet left or reached.
    QTRY_COMPARE(QGuiApplication::focusWindow(), window->windowHandle());
    QVERIFY(pressKeys({QStringLiteral("Return")}));
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(Form1->isVisible());
    QTRY_COMPARE(QGuiApplication::focusWindow(), Form1->windowHandle());
}

void tst_Wayland::pastingWithNothingCopiedChangesNothing()
{
    // Nothing has been copied on this compositor: neither the clipboard nor the primary
    // selection has an owner. The keys come through the compositor; the middle click is
    // the program's own, but asks the compositor for its selection all the same.
    QTRY_VERIFY(Form1->isActiveWindow());
    const QList<QPlainTextEdit *> boxes = Form1->findChildren<QPlainTextEdit *>();
    QCOMPARE(boxes.size(), boardtable::board().ofKind(QStringLiteral("TMemo")).size());
    for (QPlainTextEdit *notes : boxes) {
        const QString start = notes->toPlainText();
        clickAt(notes);
        QTRY_VERIFY(notes->hasFocus());
        QTest::mouseClick(notes->viewport(), Qt::MiddleButton, {}, QPoint(20, 8));
        // A letter typed after the pastes shows when they have been handled.
        QVERIFY(pressKeys(
            {QStringLiteral("ctrl+v"), QStringLiteral("shift+Insert"), QStringLiteral("x")}));
        QTRY_COMPARE_WITH_TIMEOUT(notes->toPlainText().size(), start.size() + 1, 20000);
        QVERIFY(pressKeys({QStringLiteral("BackSpace")}));
        QTRY_COMPARE_WITH_TIMEOUT(notes->toPlainText(), start, 20000);
    }
}

PELLIMAR_TEST_MAIN(tst_Wayland)
#include "tst_wayland.moc"

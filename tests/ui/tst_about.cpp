#include "boardfixture.h"
#include "support/boardtable.h"
#include "support/testmain.h"

#include "platform/tlabel.h"
#include "platform/tmemo.h"
#include "platform/tpanel.h"

#include <QAction>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

void openAbout()
{
    Form1->findChild<QAction *>(QStringLiteral("About1"))->trigger();
}

QPushButton *okButton()
{
    return AboutBox->findChild<QPushButton *>(QStringLiteral("OKButton"));
}

int aboutWindows()
{
    int count = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        count += qobject_cast<TAboutBox *>(window) != nullptr;
    return count;
}

} // namespace

class tst_About : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void createdHiddenAtStartUp();
    void definition();
    void firstShowIsCentred();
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

void tst_About::createdHiddenAtStartUp()
{
    QVERIFY(AboutBox);
    QVERIFY(!AboutBox->isVisible());
    QCOMPARE(aboutWindows(), 1);
    QCOMPARE(TApplication::instance()->mainForm(), Form1);
}

void tst_About::definition()
{
    AboutBox->ensurePolished();
    QCOMPARE(AboutBox->windowTitle(), QStringLiteral("About"));
    QCOMPARE(AboutBox->centralWidget()->size(), QSize(311, 276));
    QCOMPARE(AboutBox->centralWidget()->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(!AboutBox->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!AboutBox->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(AboutBox->windowFlags().testFlag(Qt::WindowCloseButtonHint));

    auto *panel = AboutBox->findChild<TPanel *>(QStringLiteral("Panel1"));
    QCOMPARE(panel->geometry(), QRect(8, 8, 297, 233));
    QCOMPARE(panel->borderStyle(), TPanel::NoBorder);
    QCOMPARE(panel->bevelOuter(), TPanel::Lowered);
    QCOMPARE(panel->bevelInner(), TPanel::Raised);
    QCOMPARE(okButton()->geometry(), QRect(119, 244, 75, 25));
    QCOMPARE(okButton()->text(), QStringLiteral("OK"));
    QVERIFY(okButton()->isDefault());

    auto *name = AboutBox->findChild<TLabel *>(QStringLiteral("ProductName"));
    QCOMPARE(name->text(), boardtable::board().caption);
    QCOMPARE(name->pos(), QPoint(112, 24));
    auto *donation = AboutBox->findChild<TLabel *>(QStringLiteral("Label3"));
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
}

void tst_About::firstShowIsCentred()
{
    // A window of its own, so that it is shown for the first time whatever ran before.
    TAboutBox about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QRect screen = about.screen()->geometry();
    const QSize frame = about.frameGeometry().size();
    QCOMPARE(about.frameGeometry().topLeft(),
        screen.topLeft()
            + QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2));
    QVERIFY(about.pos() != QPoint(211, 108));
    about.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    QVERIFY(!about.isVisible());
}

void tst_About::showHideCycleKeepsOneWindow()
{
    for (int round = 0; round < 3; ++round) {
        openAbout();
        openAbout(); // a second click while open only brings it forward
        QVERIFY(AboutBox->isVisible());
        // As a user would, who sees it before clicking; this also leaves no activation
        // pending for the tests after this one.
        QVERIFY(QTest::qWaitForWindowActive(AboutBox));
        QCOMPARE(aboutWindows(), 1);
        QVERIFY(Form1->isEnabled());
        QVERIFY(!AboutBox->isModal());
        clickAt(okButton());
        QVERIFY(!AboutBox->isVisible());
    }
    QCOMPARE(aboutWindows(), 1);
}

void tst_About::reopensWhereItWasLeft()
{
    openAbout();
    AboutBox->move(40, 50);
    AboutBox->close();
    QVERIFY(!AboutBox->isVisible());
    openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
    QCOMPARE(AboutBox->pos(), QPoint(40, 50));
    AboutBox->close();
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
    QVERIFY(QTest::qWaitForWindowActive(AboutBox));
    QCOMPARE(QApplication::focusWidget(), okButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(AboutBox->isVisible(), !hides);
    if (!hides) {
        QCOMPARE(QApplication::focusWidget(), okButton()); // the only control that takes the focus
        AboutBox->close();
    }
}

void tst_About::boardWorksWhileOpen()
{
    openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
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
    QVERIFY(AboutBox->isVisible());
    openAbout();
    QVERIFY(QTest::qWaitForWindowActive(AboutBox));
    AboutBox->close();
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
    QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
    QCOMPARE(closeAndRun(AboutBox, 300), stillRunning);
    QVERIFY(Form1->isVisible());

    openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
    QCOMPARE(closeAndRun(Form1, 10000), 0);

    // As they were, for the tests that run after this one.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    AboutBox->close();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

PELLIMAR_TEST_MAIN(tst_About)
#include "tst_about.moc"

// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// Help > About on a board that a test or a benchmark builds for itself, without the
// program's start-up: the board finds its About window through the application.

#include "support/boardfixture.h"
#include "support/testmain.h"

#include <QAction>
#include <QPushButton>

#include <memory>

class tst_AboutAnywhere : public QObject
{
    Q_OBJECT

private slots:
    void boardOfItsOwnOpensAbout();
};

void tst_AboutAnywhere::boardOfItsOwnOpensAbout()
{
    QVERIFY(!aboutBox());
    auto board = std::make_unique<TForm1>();
    board->show();
    QVERIFY(QTest::qWaitForWindowActive(board.get()));
    auto *item = control<QAction>(board.get(), QStringLiteral("About1"));

    for (int round = 0; round < 2; ++round) {
        item->trigger();
        item->trigger(); // while open, only brings it forward
        // aboutBox() itself fails on a second About window.
        TAboutBox *about = aboutBox();
        QVERIFY(about);
        QCOMPARE(&TApplication::instance()->form<TAboutBox>(), about);
        QVERIFY(QTest::qWaitForWindowActive(about));
        // Made on demand, it does not become the window whose closing ends the program.
        QVERIFY(!TApplication::instance()->mainForm());
        QVERIFY(!about->testAttribute(Qt::WA_QuitOnClose));
        clickAt(control<QPushButton>(about, QStringLiteral("OKButton")));
        QVERIFY(!about->isVisible());
    }

    auto *hs = control<QLineEdit>(board.get(), QStringLiteral("HS"));
    const QString before = hs->text();
    clickAt(control<QPushButton>(board.get(), QStringLiteral("HSPlus")));
    QCOMPARE(hs->text(), QString::number(before.toInt() + 1));
}

PELLIMAR_TEST_MAIN(tst_AboutAnywhere)
#include "tst_aboutanywhere.moc"

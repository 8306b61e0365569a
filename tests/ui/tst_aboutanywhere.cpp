// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// Help > About on a board that a test or a benchmark builds for itself, without the
// program's start-up: the board finds its About window through the application.

#include "support/click.h"
#include "support/testmain.h"

#include "platform/controls/tapplication.h"
#include "ui/about/taboutbox.h"
#include "ui/board/tform1.h"

#include <QAction>
#include <QLineEdit>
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
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<TAboutBox *>(window));
    auto board = std::make_unique<TForm1>();
    board->show();
    QVERIFY(QTest::qWaitForWindowActive(board.get()));
    auto *item = board->findChild<QAction *>(QStringLiteral("About1"));
    QVERIFY(item);

    for (int round = 0; round < 2; ++round) {
        item->trigger();
        item->trigger(); // while open, only brings it forward
        TAboutBox *about = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<TAboutBox *>(window)) {
                QVERIFY2(!about, "two About windows");
                about = found;
            }
        }
        QVERIFY(about);
        QCOMPARE(&TApplication::instance()->form<TAboutBox>(), about);
        QVERIFY(QTest::qWaitForWindowActive(about));
        // Made on demand, it does not become the window whose closing ends the program.
        QVERIFY(!TApplication::instance()->mainForm());
        QVERIFY(!about->testAttribute(Qt::WA_QuitOnClose));
        clickAt(about->findChild<QPushButton *>(QStringLiteral("OKButton")));
        QVERIFY(!about->isVisible());
    }

    auto *hs = board->findChild<QLineEdit *>(QStringLiteral("HS"));
    const QString before = hs->text();
    clickAt(board->findChild<QPushButton *>(QStringLiteral("HSPlus")));
    QCOMPARE(hs->text(), QString::number(before.toInt() + 1));
}

PELLIMAR_TEST_MAIN(tst_AboutAnywhere)
#include "tst_aboutanywhere.moc"

// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// Every counter, driven by its own buttons to either end of the 32-bit range, stops there:
// it never wraps round to the other end, and it still moves back from it.

#include "support/boardfixture.h"
#include "support/testmain.h"

#include <memory>

class tst_Saturation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stopsAtTheEnd_data();
    void stopsAtTheEnd();

private:
    std::unique_ptr<TForm1> m_board;
};

void tst_Saturation::initTestCase()
{
    m_board = std::make_unique<TForm1>();
    m_board->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_board.get()));
}

void tst_Saturation::stopsAtTheEnd_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("toward");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("backFromEnd");

    for (const boardtable::Counter &counter : boardtable::board().counters) {
        const QString &field = counter.field->name, &plus = counter.plus->name,
                      &minus = counter.minus->name;
        QTest::addRow("%s top", qPrintable(field)) << field << plus << minus << "2147483646"
                                                   << "2147483647"
                                                   << "2147483646";
        QTest::addRow("%s bottom", qPrintable(field)) << field << minus << plus << "-2147483647"
                                                      << "-2147483648"
                                                      << "-2147483647";
    }
}

void tst_Saturation::stopsAtTheEnd()
{
    QFETCH(QString, field);
    QFETCH(QString, toward);
    QFETCH(QString, back);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, backFromEnd);

    auto *display = control<QLineEdit>(m_board.get(), field);
    auto *towardButton = control<QPushButton>(m_board.get(), toward);
    auto *backButton = control<QPushButton>(m_board.get(), back);
    const QString before = display->text();

    display->setText(start);
    clickAt(towardButton);
    QCOMPARE(display->text(), end);
    for (int push = 0; push < 3; ++push) {
        clickAt(towardButton);
        QCOMPARE(display->text(), end);
    }
    clickAt(backButton);
    QCOMPARE(display->text(), backFromEnd);

    display->setText(before);
}

PELLIMAR_TEST_MAIN(tst_Saturation)

#include "tst_saturation.moc"

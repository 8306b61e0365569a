// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "support/boardtable.h"
#include "tracking/die.h"

#include <QTest>

#include <array>

class tst_Die : public QObject
{
    Q_OBJECT

private slots:
    void firstDraws();
    void firstRolls();
    void longSequenceEndsWhereItMust_data();
    void longSequenceEndsWhereItMust();
    void longRollSequenceEndsWhereItMust();
    void facesAreFair();
    void drawStaysInRange_data();
    void drawStaysInRange();
    void processGeneratorIsSharedAndGivesText();
};

void tst_Die::firstDraws()
{
    tracking::Generator generator;
    const std::array<std::uint32_t, 8> expected {0, 4, 120, 28, 38, 94, 44, 22};
    for (std::uint32_t draw : expected)
        QCOMPARE(generator.draw(140), draw);
}

void tst_Die::firstRolls()
{
    tracking::Generator generator;
    const QList<int> &expected = boardtable::board().rolls;
    QCOMPARE(expected.size(), 20);
    for (int face : expected)
        QCOMPARE(tracking::rollDie(generator), face);
}

// Where long runs of draws end up, written out once for each range: a wrong step anywhere
// changes every draw after it, and a wrong scaling changes their sum.
void tst_Die::longSequenceEndsWhereItMust_data()
{
    QTest::addColumn<quint32>("range");
    QTest::addColumn<quint64>("sum");
    QTest::addColumn<QList<quint32>>("last");

    QTest::newRow("140") << 140u << Q_UINT64_C(6957516)
                         << QList<quint32> {95, 111, 8, 43, 118, 0, 106, 10};
    QTest::newRow("6") << 6u << Q_UINT64_C(250396) << QList<quint32> {4, 4, 0, 1, 5, 0, 4, 0};
    // In this range a draw is the state less one, so the last draws are the states.
    QTest::newRow("2^32-1") << 0xFFFFFFFFu << Q_UINT64_C(214981286649456)
                            << QList<quint32> {2942154888u, 3426959021u, 252834150u, 1326109443u,
                                   3626250004u, 27508585u, 3258279186u, 331400543u};
}

void tst_Die::longSequenceEndsWhereItMust()
{
    QFETCH(quint32, range);
    QFETCH(quint64, sum);
    QFETCH(QList<quint32>, last);

    constexpr int draws = 100000;
    tracking::Generator generator;
    quint64 total = 0;
    QList<quint32> tail;
    for (int i = 0; i < draws; ++i) {
        const std::uint32_t value = generator.draw(range);
        total += value;
        if (i >= draws - last.size())
            tail << value;
    }
    QCOMPARE(tail, last);
    QCOMPARE(total, sum);
}

void tst_Die::longRollSequenceEndsWhereItMust()
{
    constexpr int rolls = 100000;
    tracking::Generator generator;
    QList<int> counts(7);
    QList<int> tail;
    for (int i = 0; i < rolls; ++i) {
        const int face = tracking::rollDie(generator);
        QVERIFY2(face >= 1 && face <= 6, qPrintable(QString::number(face)));
        ++counts[face];
        if (i >= rolls - 8)
            tail << face;
    }
    QCOMPARE(tail, (QList<int> {6, 3, 4, 4, 1, 3, 1, 3}));
    QCOMPARE(counts, (QList<int> {0, 16705, 16742, 16693, 16666, 16569, 16625}));
    // The next state shows how many draws the rolls took, the discarded ones included.
    QCOMPARE(generator.draw(0xFFFFFFFFu), 3541952692u);
}

void tst_Die::facesAreFair()
{
    constexpr int rolls = 600000;
    tracking::Generator generator;
    // Faces index the array directly, so slots 0 and 7 stay empty. The range check has to come
    // before the count, or a bad face could write outside the array.
    std::array<int, 8> counts {};
    for (int i = 0; i < rolls; ++i) {
        const int face = tracking::rollDie(generator);
        QVERIFY2(face >= 1 && face <= 6, qPrintable(QString::number(face)));
        ++counts[face];
    }
    // Each face should be within 1.5 % of one sixth (about eight standard deviations).
    for (int face = 1; face <= 6; ++face) {
        // With 600000 rolls a face is expected 100000 times, and the tolerance allows fewer than
        // 1500 either way: 98600 passes, 98400 does not.
        const double share = double(counts[face]) / rolls;
        QVERIFY2(qAbs(share - 1.0 / 6) < 0.015 / 6,
            qPrintable(QString("face %1: %2").arg(face).arg(share)));
    }
}

// The two largest ranges do not fit a signed 32-bit int, so they show up signed arithmetic in the
// scaling.
void tst_Die::drawStaysInRange_data()
{
    QTest::addColumn<quint32>("range");

    QTest::newRow("1") << 1u;
    QTest::newRow("7") << 7u;
    QTest::newRow("140") << 140u;
    QTest::newRow("2^31") << 0x80000000u;
    QTest::newRow("2^32-1") << 0xFFFFFFFFu;
}

void tst_Die::drawStaysInRange()
{
    QFETCH(quint32, range);

    tracking::Generator generator;
    // The bound used after the loop is in whole numbers: for 140 it is 140 - 1 - 1 = 138, so 138
    // or 139 must have turned up; for 7 it is 7 - 0 - 1 = 6, the highest value itself.
    std::uint32_t largest = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::uint32_t value = generator.draw(range);
        QVERIFY(value < range);
        largest = std::max(largest, value);
    }
    // Draws spread over the whole range instead of piling up at its bottom.
    QVERIFY(range == 1 || largest >= range - range / 100 - 1);
}

void tst_Die::processGeneratorIsSharedAndGivesText()
{
    // No other test here draws from the shared generator, so it starts fresh in any order.
    const QList<int> &expected = boardtable::board().rolls;
    for (int i = 0; i < 5; ++i)
        QCOMPARE(QString::fromStdString(tracking::roll()), QString::number(expected[i]));
    // The rolls came from the process's generator, which goes on with the sixth.
    QCOMPARE(tracking::rollDie(tracking::processGenerator()), expected[5]);
    QCOMPARE(QString::fromStdString(tracking::roll()), QString::number(expected[6]));
}

QTEST_APPLESS_MAIN(tst_Die)
#include "tst_die.moc"

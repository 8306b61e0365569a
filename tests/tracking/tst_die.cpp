// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "support/classicdie.h"
#include "tracking/die.h"

#include <QTest>

#include <array>

// Checks the random generator and the die built on it, against fixed sequences, against the
// reference ClassicDie, and by range and spread. A default-made Generator starts from the same
// state each time, so the results repeat from run to run. Only the last test uses the process's
// shared generator, whose position carries over from call to call.
class tst_Die : public QObject
{
    Q_OBJECT

private slots:
    void firstDraws();
    void firstRolls();
    void longSequenceFollowsTheRules_data();
    void longSequenceFollowsTheRules();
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
    const std::array<int, 20> expected {4, 1, 3, 3, 2, 1, 3, 3, 4, 3, 2, 5, 1, 6, 2, 2, 3, 3, 6, 6};
    for (int face : expected)
        QCOMPARE(tracking::rollDie(generator), face);
}

void tst_Die::longSequenceFollowsTheRules_data()
{
    QTest::addColumn<quint32>("range");
    QTest::newRow("140") << 140u;
    QTest::newRow("6") << 6u;
    QTest::newRow("2^32-1") << 0xFFFFFFFFu;
}

// Drawing and rolling get a generator each, on both sides. A draw moves its generator on, so
// sharing one would mix the two sequences and neither would be checked from its start.
void tst_Die::longSequenceFollowsTheRules()
{
    QFETCH(quint32, range);

    tracking::Generator generator, rolling;
    ClassicDie reference, referenceRolls;
    for (int i = 0; i < 100000; ++i) {
        const std::uint32_t expected = reference.draw(range);
        // The message is built only on a mismatch, which matters over 100000 rounds, and it gives
        // the first index where the sequences part.
        if (generator.draw(range) != expected)
            QFAIL(qPrintable(QStringLiteral("draw %1 is not %2").arg(i).arg(expected)));
        const int face = referenceRolls.roll();
        if (tracking::rollDie(rolling) != face)
            QFAIL(qPrintable(QStringLiteral("roll %1 is not %2").arg(i).arg(face)));
    }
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
    const std::array<const char *, 5> expected {"4", "1", "3", "3", "2"};
    for (const char *face : expected)
        QCOMPARE(tracking::roll(), face);
    // The rolls came from the process's generator, which goes on with the sixth.
    QCOMPARE(tracking::rollDie(tracking::processGenerator()), 1);
    // The seventh of the sequence that firstRolls() lists, since the call above used up the sixth.
    QCOMPARE(tracking::roll(), "3");
}

QTEST_APPLESS_MAIN(tst_Die)
#include "tst_die.moc"

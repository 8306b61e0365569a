// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// A long session of clicks in a fixed pseudo-random order: no click may be lost or counted
// twice, the die may never show anything but 1 to 6, and the program may not grow.

#include "memory.h"

#include "support/boardfixture.h"
#include "support/testmain.h"
#include "tracking/die.h"

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>

using namespace reliability;

class tst_Soak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clicksLoseNothing();

private:
    std::unique_ptr<TForm1> m_board;
};

void tst_Soak::initTestCase()
{
    m_board = std::make_unique<TForm1>();
    m_board->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_board.get()));
}

void tst_Soak::clicksLoseNothing()
{
    // Fewer clicks under a memory checker, where each one costs a hundred times as much.
    const int clicks = qEnvironmentVariableIsSet("PELLIMAR_SOAK_CLICKS")
        ? qEnvironmentVariableIntValue("PELLIMAR_SOAK_CLICKS")
        : 100'000;
    const int warmUp = std::min(5'000, clicks / 10);

    const QList<boardtable::Counter> &counters = boardtable::board().counters;
    const std::size_t counterCount = counters.size();
    struct Target
    {
        QPushButton *button;
        std::size_t counter;
        int delta;
    };
    std::vector<QLineEdit *> fields(counterCount);
    std::vector<std::int64_t> expected(counterCount);
    std::vector<Target> targets;
    for (std::size_t i = 0; i < counterCount; ++i) {
        const boardtable::Counter &counter = counters[i];
        fields[i] = control<QLineEdit>(m_board.get(), counter.field->name);
        QCOMPARE(fields[i]->text(), counter.field->text);
        expected[i] = fields[i]->text().toLongLong();
        for (const boardtable::Control *button : {counter.plus, counter.minus}) {
            auto *widget = control<QPushButton>(m_board.get(), button->name);
            targets.push_back({widget, i, button->by});
        }
    }
    QLineEdit *dice = control<QLineEdit>(m_board.get(), "Dice");
    auto *role = control<QPushButton>(m_board.get(), "Role");
    targets.push_back({role, counterCount, 0});

    // Every text the field ever takes, not only the one left after each click, watched for
    // as long as the counts live.
    struct Faces : QObject
    {
        int bad = 0;
        QString firstBad;
    } faces;
    connect(dice, &QLineEdit::textChanged, &faces, [seen = &faces](const QString &text) {
        if (text.size() != 1 || text[0] < u'1' || text[0] > u'6') {
            if (seen->bad++ == 0)
                seen->firstBad = text;
        }
    });

    // Each click on the die rolls it exactly once, so the board shows a fresh generator's
    // rolls in turn: the first those the board table gives, the rest as tracking.die pins
    // the sequence down.
    tracking::Generator sequence;
    const QList<int> &firstRolls = boardtable::board().rolls;
    std::mt19937 order(20250611u);
    std::uniform_int_distribution<std::size_t> pick(0, targets.size() - 1);
    long residentAfterWarmUp = 0;
    int rolls = 0;
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < clicks; ++n) {
        if (n == warmUp)
            residentAfterWarmUp = residentKiB();
        const Target &target = targets[pick(order)];
        clickAt(target.button);
        if (target.counter == counterCount) {
            ++rolls;
            const int next = tracking::rollDie(sequence);
            if (rolls <= firstRolls.size())
                QCOMPARE(next, firstRolls[rolls - 1]);
            const QString face = QString::number(next);
            if (dice->text() != face) {
                const QString failure = QStringLiteral("roll %1 (click %2) shows \"%3\", not %4");
                QFAIL(qPrintable(
                    failure.arg(QString::number(rolls), QString::number(n), dice->text(), face)));
            }
            continue;
        }
        std::int64_t &value = expected[target.counter];
        value = std::clamp<std::int64_t>(value + target.delta,
            std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
        if (fields[target.counter]->text() != QString::number(value)) {
            const QString failure = QStringLiteral("click %1 on %2 left \"%3\", expected %4");
            QFAIL(qPrintable(failure.arg(QString::number(n), target.button->objectName(),
                fields[target.counter]->text(), QString::number(value))));
        }
    }
    QCoreApplication::processEvents();
    const long residentAtEnd = residentKiB();
    qInfo("%d clicks (%d rolls) in %lld ms; resident memory %ld KiB after %d clicks, %ld KiB "
          "at the end",
        clicks, rolls, timer.elapsed(), residentAfterWarmUp, warmUp, residentAtEnd);

    for (std::size_t i = 0; i < counterCount; ++i)
        QCOMPARE(fields[i]->text(), QString::number(expected[i]));
    const QString badDie
        = QStringLiteral("the die showed \"%1\" and %2 other texts outside 1 to 6");
    QVERIFY2(
        faces.bad == 0, qPrintable(badDie.arg(faces.firstBad, QString::number(faces.bad - 1))));
    QVERIFY(rolls > 0);

    if (memoryIsInstrumented()) {
        qInfo("memory growth not judged: a memory checker holds freed memory back");
        return;
    }
    QVERIFY(residentAfterWarmUp > 0 && residentAtEnd > 0);
    const QString growth = QStringLiteral("resident memory grew by %1 KiB");
    QVERIFY2(residentAtEnd - residentAfterWarmUp < 2048,
        qPrintable(growth.arg(residentAtEnd - residentAfterWarmUp)));
}

PELLIMAR_TEST_MAIN(tst_Soak)

#include "tst_soak.moc"

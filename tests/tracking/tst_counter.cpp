// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "tracking/counter.h"

#include <QTest>

#include <stdexcept>

class tst_Counter : public QObject
{
    Q_OBJECT

private slots:
    void step_data();
    void step();
    void rejectsMalformedText_data();
    void rejectsMalformedText();
    void formatRoundTrips_data();
    void formatRoundTrips();
};

void tst_Counter::step_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("after");

    QTest::newRow("up from zero") << "0" << +1 << "1";
    QTest::newRow("down to zero") << "1" << -1 << "0";
    // Below zero and back, one click at a time.
    QTest::newRow("down from zero") << "0" << -1 << "-1";
    QTest::newRow("down from -1") << "-1" << -1 << "-2";
    QTest::newRow("down from -2") << "-2" << -1 << "-3";
    QTest::newRow("up from -3") << "-3" << +1 << "-2";
    QTest::newRow("up from -2") << "-2" << +1 << "-1";
    QTest::newRow("up to zero") << "-1" << +1 << "0";
    QTest::newRow("carry") << "9" << +1 << "10";
    QTest::newRow("borrow") << "-9" << -1 << "-10";
    QTest::newRow("leading zeros dropped") << "007" << +1 << "8";
    QTest::newRow("minus zero") << "-0" << +1 << "1";
    QTest::newRow("top saturates") << "2147483647" << +1 << "2147483647";
    QTest::newRow("below top") << "2147483647" << -1 << "2147483646";
    QTest::newRow("to top") << "2147483646" << +1 << "2147483647";
    QTest::newRow("bottom saturates") << "-2147483648" << -1 << "-2147483648";
    QTest::newRow("above bottom") << "-2147483648" << +1 << "-2147483647";
    QTest::newRow("to bottom") << "-2147483647" << -1 << "-2147483648";
}

void tst_Counter::step()
{
    QFETCH(QString, before);
    QFETCH(int, delta);
    QFETCH(QString, after);

    QCOMPARE(QString::fromStdString(tracking::stepCounter(before.toStdString(), delta)), after);
}

void tst_Counter::rejectsMalformedText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("lone minus") << "-";
    QTest::newRow("plus sign") << "+5";
    QTest::newRow("leading space") << " 5";
    QTest::newRow("trailing space") << "5 ";
    QTest::newRow("letters") << "abc";
    QTest::newRow("trailing letter") << "5x";
    QTest::newRow("hex") << "0x10";
    QTest::newRow("decimal point") << "1.5";
    QTest::newRow("grouping") << "1,000";
    QTest::newRow("double minus") << "--1";
    QTest::newRow("above range") << "2147483648";
    QTest::newRow("below range") << "-2147483649";
    QTest::newRow("far above range") << "99999999999999999999";
    QTest::newRow("full-width digit") << QString::fromUtf8("\xef\xbc\x95");
}

void tst_Counter::rejectsMalformedText()
{
    QFETCH(QString, text);

    try {
        const std::string stepped = tracking::stepCounter(text.toStdString(), +1);
        const QString accepted = QStringLiteral("the step accepted malformed text and gave '%1'");
        QFAIL(qPrintable(accepted.arg(QString::fromStdString(stepped))));
    } catch (const std::invalid_argument &error) {
        // The message names the offending text so the error box tells what went wrong.
        QVERIFY2(std::string_view(error.what()).find("'" + text.toStdString() + "'")
                != std::string_view::npos,
            error.what());
    }
}

void tst_Counter::formatRoundTrips_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("seven") << 7 << "7";
    QTest::newRow("minus three") << -3 << "-3";
    QTest::newRow("twelve") << 12 << "12";
    QTest::newRow("max") << 2147483647 << "2147483647";
    QTest::newRow("min") << int(-2147483647 - 1) << "-2147483648";
}

void tst_Counter::formatRoundTrips()
{
    QFETCH(int, value);
    QFETCH(QString, text);

    QCOMPARE(QString::fromStdString(tracking::formatDecimal(value)), text);
    QCOMPARE(tracking::parseDecimal(text.toStdString()), value);
}

QTEST_APPLESS_MAIN(tst_Counter)
#include "tst_counter.moc"

// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// qtfixes/x11paste on a real X display (run inside tests/support/xsession, on Qt's xcb
// platform), against owners of the clipboard that answer at once, in pieces, or never, and
// offer UTF-8, COMPOUND_TEXT or Latin-1. The canaries drive Qt's own clipboard with the
// same owners and expect its faults: it waits for a silent owner, and reads no
// COMPOUND_TEXT.

#include "platform/qtfixes/x11paste.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using qtfixes::X11Paste;

namespace {

// Another program that owns the clipboard (tests/support/selection).
class Owner
{
public:
    bool start(const QString &text, const QStringList &options)
    {
        m_process.start(QStringLiteral(PELLIMAR_SELECTION),
            QStringList {QStringLiteral("own"), QStringLiteral("CLIPBOARD"), text} + options);
        return m_process.waitForStarted() && waitFor("owned");
    }
    bool waitFor(const QByteArray &line)
    {
        QElapsedTimer waited;
        waited.start();
        while (!m_printed.split('\n').contains(line)) {
            if (waited.elapsed() > 20000 || m_process.state() != QProcess::Running)
                return false;
            m_process.waitForReadyRead(50);
            m_printed += m_process.readAllStandardOutput();
        }
        return true;
    }
    ~Owner()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QByteArray m_printed;
};

const QString mixed = QString::fromUtf8("Ice\u00a0Wall: 3 — café Ωμέγα 日本語 🎲");

} // namespace

class tst_X11Paste : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stockClipboardWaitsForASilentOwner();
    void stockClipboardReadsNoCompoundText();
    void textArrives_data();
    void textArrives();
    void aSilentOwnerIsGivenUpWhileEventsGoOn();
};

void tst_X11Paste::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void tst_X11Paste::stockClipboardWaitsForASilentOwner()
{
    Owner owner;
    QVERIFY(owner.start(QStringLiteral("never"), {QStringLiteral("--silent")}));
    const QMimeData *offered = QGuiApplication::clipboard()->mimeData();
    QVERIFY(offered);
    QVERIFY(X11Paste::foreignSelection(offered).has_value());
    QElapsedTimer held;
    held.start();
    const QStringList formats = offered->formats();
    const qint64 heldFor = held.elapsed();
    QVERIFY(formats.isEmpty());
    qInfo("Qt held the thread %lld ms for a silent owner", heldFor);
    // Qt gives up after its 5 s; a Qt that stops waiting for the owner ends this canary.
    const QString failure = QStringLiteral(
        "Qt %1 held the thread only %2 ms for a silent owner: qtfixes/x11paste may go");
    const QString version = QLibraryInfo::version().toString();
    QVERIFY2(heldFor >= 4000, qPrintable(failure.arg(version, QString::number(heldFor))));
}

void tst_X11Paste::stockClipboardReadsNoCompoundText()
{
    Owner owner;
    QVERIFY(owner.start(mixed, {QStringLiteral("--as"), QStringLiteral("COMPOUND_TEXT")}));
    const QString stock = QGuiApplication::clipboard()->text();
    const QString failure = QStringLiteral(
        "Qt %1 reads COMPOUND_TEXT (\"%2\"): qtfixes/x11paste's reading of it may go");
    const QString version = QLibraryInfo::version().toString();
    QVERIFY2(stock.isEmpty(), qPrintable(failure.arg(version, stock)));
}

void tst_X11Paste::textArrives_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("options");

    QTest::newRow("UTF8_STRING") << mixed << QStringList();
    QTest::newRow("COMPOUND_TEXT only")
        << mixed << QStringList {QStringLiteral("--as"), QStringLiteral("COMPOUND_TEXT")};
    QTest::newRow("Latin-1 STRING only")
        << QString::fromUtf8("Caf\u00e9 \u00bd \u00ff\tWall")
        << QStringList {QStringLiteral("--as"), QStringLiteral("STRING")};
    QTest::newRow("late by a second")
        << mixed << QStringList {QStringLiteral("--delay"), QStringLiteral("1")};
    QTest::newRow("in pieces") << mixed.repeated(20000) << QStringList {};
}

void tst_X11Paste::textArrives()
{
    QFETCH(QString, text);
    QFETCH(QStringList, options);
    Owner owner;
    // The helper repeats; the command line holds 128 KiB at most.
    const qsizetype times = text.size() > 1000 ? text.size() / mixed.size() : 1;
    QVERIFY(owner.start(times > 1 ? mixed : text,
        options + QStringList {QStringLiteral("--times"), QString::number(times)}));
    QVERIFY(X11Paste::hasOwner(QClipboard::Clipboard));
    X11Paste paste(QClipboard::Clipboard);
    QSignalSpy arrived(&paste, &X11Paste::arrived);
    QSignalSpy abandoned(&paste, &X11Paste::abandoned);
    QVERIFY(arrived.wait(int(X11Paste::patience.count()) + 10000));
    QCOMPARE(arrived.size(), 1);
    QCOMPARE(abandoned.size(), 0);
    const QString got = arrived.first().first().toString();
    QCOMPARE(got.toUtf8().toHex(' '), text.toUtf8().toHex(' '));
    QCOMPARE(got, text);
    // Its window goes with the request.
    QVERIFY(owner.waitFor("gone"));
}

void tst_X11Paste::aSilentOwnerIsGivenUpWhileEventsGoOn()
{
    Owner owner;
    QVERIFY(owner.start(QStringLiteral("never"), {QStringLiteral("--silent")}));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(50);
    X11Paste paste(QClipboard::Clipboard);
    QSignalSpy arrived(&paste, &X11Paste::arrived);
    QSignalSpy abandoned(&paste, &X11Paste::abandoned);
    QVERIFY(owner.waitFor("asked TARGETS"));
    // The thread goes on with its events while the owner is silent.
    const int ticksBefore = ticks;
    QTRY_VERIFY_WITH_TIMEOUT(ticks > ticksBefore + 2, 5000);
    QVERIFY(abandoned.isEmpty());
    QVERIFY(abandoned.wait(int(X11Paste::patience.count()) + 10000));
    QCOMPARE(arrived.size(), 0);
    QVERIFY(owner.waitFor("gone"));
}

QTEST_MAIN(tst_X11Paste)
#include "tst_x11paste.moc"

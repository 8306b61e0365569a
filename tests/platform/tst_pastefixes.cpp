// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// Canaries of qtfixes/plainpaste: a stock QPlainTextEdit given what a notes box is given.
// An offer with no formats, as an emptied clipboard makes, ends the stock box's process
// before Qt 6.8; an offer that starts with text/markdown loses its marks. The Markdown one
// fails once Qt mends it.

#include "platform/qtfixes/plainpaste.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QVersionNumber>

namespace {

class StockBox : public QPlainTextEdit
{
public:
    using QPlainTextEdit::insertFromMimeData;
};

QMimeData *markdownFirst()
{
    auto *data = new QMimeData;
    data->setData(QStringLiteral("text/markdown"), "**Ice** Wall");
    data->setData(QStringLiteral("text/plain"), "**Ice** Wall");
    return data;
}

constexpr char childVariable[] = "PELLIMAR_PASTE_NO_FORMATS";

} // namespace

class tst_PasteFixes : public QObject
{
    Q_OBJECT

private slots:
    void stockBoxEndsOnAnOfferWithNoFormats();
    void stockBoxTakesMarkdownAsFormatting();
};

void tst_PasteFixes::stockBoxEndsOnAnOfferWithNoFormats()
{
    // In a process of its own, which the stock box's paste ends.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    const bool survived = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    // Qt 6.8.2 asks whether there is a format first; 6.5 to 6.7 are not known.
    if (QLibraryInfo::version() >= QVersionNumber(6, 8)) {
        QVERIFY2(survived, "a stock box ends on an offer with no formats again");
    } else {
        const QString failure = QStringLiteral("a stock box under Qt %1 takes an offer with no "
                                               "formats: it was mended in an older release");
        QVERIFY2(!survived, qPrintable(failure.arg(QLibraryInfo::version().toString())));
    }

    // The workaround takes nothing from it.
    const QMimeData none;
    QCOMPARE(qtfixes::plainTextToPaste(&none), QString());
}

void tst_PasteFixes::stockBoxTakesMarkdownAsFormatting()
{
#if !QT_CONFIG(textmarkdownreader)
    QSKIP("this Qt is built without its Markdown reader, and pastes Markdown as text");
#endif
    StockBox stock;
    const std::unique_ptr<QMimeData> offer(markdownFirst());
    stock.insertFromMimeData(offer.get());
    const QString failure = QStringLiteral(
        "a stock box under Qt %1 pastes Markdown as its text: qtfixes/plainpaste may go");
    QVERIFY2(stock.toPlainText() != QStringLiteral("**Ice** Wall"),
        qPrintable(failure.arg(QLibraryInfo::version().toString())));
    QCOMPARE(stock.toPlainText(), QStringLiteral("Ice Wall"));
    QCOMPARE(qtfixes::plainTextToPaste(offer.get()), QStringLiteral("**Ice** Wall"));
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(childVariable)) {
        StockBox stock;
        const QMimeData none;
        stock.insertFromMimeData(&none);
        return 0;
    }
    tst_PasteFixes test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pastefixes.moc"

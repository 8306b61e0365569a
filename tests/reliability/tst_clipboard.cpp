// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// Whatever the clipboard or a drop brings, a notes box takes its plain text exactly, or
// nothing: an empty clipboard, data with no formats, a picture, a web page's HTML or text in
// an encoding it does not name leave the board running and every box as it was. What is
// copied out again is what was pasted.

#include "support/boardfixture.h"
#include "support/testmain.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

using MakeData = std::function<QMimeData *()>;

QMimeData *withData(const QList<std::pair<QString, QByteArray>> &formats)
{
    auto *data = new QMimeData;
    for (const auto &[format, bytes] : formats)
        data->setData(format, bytes);
    return data;
}

// The box's text as it holds it: QPlainTextEdit::toPlainText() shows no-break spaces as spaces.
QString heldText(const QPlainTextEdit *notes)
{
    return notes->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

// How a box is given data from outside: the two paste keys and a drop.
enum class Route { CtrlV, ShiftInsert, Drop };

void give(QPlainTextEdit *notes, Route route, QMimeData *data)
{
    if (route == Route::Drop) {
        std::unique_ptr<QMimeData> dropped(data);
        QWidget *target = notes->viewport();
        const QPointF at = notes->cursorRect().center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, dropped.get(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, dropped.get(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction, dropped.get(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        return;
    }
    if (data)
        QApplication::clipboard()->setMimeData(data);
    else
        QApplication::clipboard()->clear();
    QCoreApplication::processEvents();
    if (route == Route::CtrlV)
        QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    else
        QTest::keyClick(notes, Qt::Key_Insert, Qt::ShiftModifier);
    QCoreApplication::processEvents();
}

} // namespace

Q_DECLARE_METATYPE(MakeData)
Q_DECLARE_METATYPE(Route)

class tst_Clipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void anEmptyClipboardPastesNothingAnywhere();
    void foreignDataGivesItsTextOrNothing_data();
    void foreignDataGivesItsTextOrNothing();
    void copyGivesBackWhatWasPasted_data();
    void copyGivesBackWhatWasPasted();

private:
    // Every notes box's text and every field's, to see that nothing else changed.
    QStringList everything() const;

    std::unique_ptr<TForm1> m_board;
    QStringList m_start;
};

QStringList tst_Clipboard::everything() const
{
    QStringList texts;
    for (const QPlainTextEdit *notes : notesBoxes(m_board.get()))
        texts << notes->objectName() + QLatin1Char('=') + notes->toPlainText();
    for (const boardtable::Counter &counter : boardtable::board().counters)
        texts << counter.field->name + QLatin1Char('=')
                + control<QLineEdit>(m_board.get(), counter.field->name)->text();
    return texts;
}

void tst_Clipboard::initTestCase()
{
    m_board = std::make_unique<TForm1>();
    m_board->show();
    m_board->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_board.get()));
    m_start = everything();
    // No notes box but those the table names, or a case could miss one.
    QCOMPARE(m_board->findChildren<QPlainTextEdit *>().size(),
        boardtable::board().ofKind(QStringLiteral("TMemo")).size());
}

void tst_Clipboard::init()
{
    // Each case starts from the board as it opened.
    for (QPlainTextEdit *notes : notesBoxes(m_board.get())) {
        const QString start = boardtable::board().control(notes->objectName()).lines.join(u'\n');
        if (notes->toPlainText() != start)
            notes->setPlainText(start);
    }
    QCOMPARE(everything(), m_start);
}

void tst_Clipboard::anEmptyClipboardPastesNothingAnywhere()
{
    // As at the start of a session, or once the program that copied has closed. Cleared,
    // the system clipboards of X11 and Windows offer data with no formats at all.
    for (QPlainTextEdit *notes : notesBoxes(m_board.get())) {
        clickAt(notes);
        QVERIFY(notes->hasFocus());
        give(notes, Route::CtrlV, nullptr);
        give(notes, Route::ShiftInsert, nullptr);
    }
    QCOMPARE(everything(), m_start);
    QVERIFY(m_board->isVisible());
}

void tst_Clipboard::foreignDataGivesItsTextOrNothing_data()
{
    QTest::addColumn<MakeData>("make");
    QTest::addColumn<QString>("taken"); // what the box gains at its cursor

    QTest::newRow("no formats") << MakeData([] { return new QMimeData; }) << QString();
    QTest::newRow("empty text") << MakeData([] {
        auto *data = new QMimeData;
        data->setText(QString());
        return data;
    }) << QString();
    QTest::newRow("only a picture") << MakeData([] {
        auto *data = new QMimeData;
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::green);
        data->setImageData(picture);
        return data;
    }) << QString();
    QTest::newRow("only HTML") << MakeData([] {
        auto *data = new QMimeData;
        data->setHtml(QStringLiteral("<p><b>Ice</b> Wall</p>"));
        return data;
    }) << QString();
    QTest::newRow("only Markdown") << MakeData([] {
        QMimeData *data = withData({{QStringLiteral("text/markdown"), "**Ice** Wall"}});
        return data;
    }) << QString();
    // Offered first, Markdown would otherwise be taken as formatting and lose its marks.
    QTest::newRow("Markdown, then its text") << MakeData([] {
        return withData({{QStringLiteral("text/markdown"), "**Ice** Wall"},
            {QStringLiteral("text/plain"), "**Ice** Wall"}});
    }) << QStringLiteral("**Ice** Wall");
    QTest::newRow("HTML, then its text") << MakeData([] {
        auto *data = new QMimeData;
        data->setHtml(QStringLiteral("<p><b>Ice</b> Wall</p>"));
        data->setText(QStringLiteral("Ice Wall"));
        return data;
    }) << QStringLiteral("Ice Wall");
    QTest::newRow("text in a named encoding only") << MakeData([] {
        return withData({{QStringLiteral("text/plain;charset=ISO-2022-JP"), "\x1b$B$3$s\x1b(B"}});
    }) << QString();
    // Latin-1 where UTF-8 is meant: each stray byte is one replacement character.
    QTest::newRow("text not in UTF-8") << MakeData([] {
        QMimeData *data = withData({{QStringLiteral("text/plain"), "caf\xe9 \xff\xfe"}});
        return data;
    }) << QString::fromUtf8("caf\ufffd \ufffd\ufffd");
    QTest::newRow("a file") << MakeData([] {
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/run 3.txt"))});
        return data;
    }) << QStringLiteral("file:///tmp/run 3.txt");
    QTest::newRow("plain text") << MakeData([] {
        auto *data = new QMimeData;
        data->setText(QString::fromUtf8("Ice\u00a0Wall\r\n3 bits — 中文 🎲"));
        return data;
    }) << QString::fromUtf8("Ice\u00a0Wall\n3 bits — 中文 🎲");
}

void tst_Clipboard::foreignDataGivesItsTextOrNothing()
{
    QFETCH(MakeData, make);
    QFETCH(QString, taken);

    auto *notes = control<QPlainTextEdit>(m_board.get(), QStringLiteral("Memo2"));
    const QString start = notes->toPlainText();
    clickAt(notes);
    QVERIFY(notes->hasFocus());
    for (Route route : {Route::CtrlV, Route::ShiftInsert, Route::Drop}) {
        QTextCursor cursor = notes->textCursor();
        cursor.setPosition(3);
        notes->setTextCursor(cursor);
        give(notes, route, make());
        const QString seen = QStringLiteral("given by %1");
        QVERIFY2(
            heldText(notes) == QString(start).insert(3, taken), qPrintable(seen.arg(int(route))));
        notes->setPlainText(start);
    }
    QCOMPARE(everything(), m_start);
}

void tst_Clipboard::copyGivesBackWhatWasPasted_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("copied");

    const auto row = [](const char *name, const char *pasted, const char *copied) {
        QTest::newRow(name) << QString::fromUtf8(pasted) << QString::fromUtf8(copied);
    };
    // The characters Qt's plain text rewrites, and their neighbours it leaves alone.
    row("no-break space", "3\u00a0bits and\u00a0\u00a0two", "3\u00a0bits and\u00a0\u00a0two");
    row("no-break space alone", "\u00a0", "\u00a0");
    row("narrow no-break space", "10\u202fMU", "10\u202fMU");
    row("figure space", "1\u20072", "1\u20072");
    row("word joiner and zero-width space", "Ice\u2060Wall\u200b3", "Ice\u2060Wall\u200b3");
    row("soft hyphen", "Data\u00adFort", "Data\u00adFort");
    row("tabs", "Ice\tWall\t\t3", "Ice\tWall\t\t3");
    row("trailing spaces and empty lines", "Ice  \n\n\n  ", "Ice  \n\n\n  ");
    // Lines break as the plain-text format breaks them, whatever ended them when pasted.
    row("Windows line ends", "Ice\r\nWall\r\n", "Ice\nWall\n");
    row("old Mac line ends", "Ice\rWall", "Ice\nWall");
    row("paragraph separator", "Ice\u2029Wall", "Ice\nWall");
    row("line separator", "Ice\u2028Wall", "Ice\nWall");
    row("combining marks and emoji", "e\u0301 a\u0308 🎲🃏", "e\u0301 a\u0308 🎲🃏");
    row("right to left", "עברית العربية", "עברית العربية");
}

void tst_Clipboard::copyGivesBackWhatWasPasted()
{
    QFETCH(QString, pasted);
    QFETCH(QString, copied);

    auto *notes = control<QPlainTextEdit>(m_board.get(), QStringLiteral("Memo4"));
    clickAt(notes);
    notes->clear();
    give(notes, Route::CtrlV, withData({{QStringLiteral("text/plain"), pasted.toUtf8()}}));
    QTest::keyClick(notes, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(notes, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::processEvents();
    const QMimeData *offered = QApplication::clipboard()->mimeData();
    QVERIFY(offered);
    QCOMPARE(offered->text(), copied);
    // Pasted again, it is the same text.
    notes->clear();
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QTest::keyClick(notes, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(notes, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::clipboard()->text(), copied);
}

PELLIMAR_TEST_MAIN(tst_Clipboard)

#include "tst_clipboard.moc"

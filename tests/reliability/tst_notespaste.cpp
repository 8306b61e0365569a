// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// Five megabytes pasted into a notes box, more typed after it, then Tab out: the box keeps
// every character, whatever the script, however long the line.

#include "support/boardfixture.h"
#include "support/testmain.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

namespace {

// Five megabytes, or what PELLIMAR_NOTES_BYTES says: memory checkers run with less.
qsizetype pastedBytes()
{
    return qEnvironmentVariableIsSet("PELLIMAR_NOTES_BYTES")
        ? qEnvironmentVariableIntValue("PELLIMAR_NOTES_BYTES")
        : 5 * 1000 * 1000;
}

// Lines cut from one repeated piece until the text holds at least the given UTF-8 bytes.
QString repeatUntil(qsizetype bytes, const QString &piece, qsizetype lineLength)
{
    QString text;
    qsizetype size = 0;
    const qsizetype pieceBytes = piece.toUtf8().size();
    text.reserve(bytes);
    qsizetype column = 0;
    while (size < bytes) {
        for (QChar c : piece) {
            text.append(c);
            // Break only between whole characters, never inside a surrogate pair.
            if (lineLength > 0 && ++column >= lineLength && !c.isHighSurrogate()) {
                text.append(QLatin1Char('\n'));
                column = 0;
            }
        }
        size += pieceBytes;
    }
    return text;
}

// Typing as a keyboard does it: one key event per character, each carrying its text, so
// that characters outside Latin-1 arrive too.
void type(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        const Qt::Key key = c.isLetterOrNumber() && c.unicode() < 0x80
            ? Qt::Key(c.toUpper().unicode())
            : (c == u' ' ? Qt::Key_Space : Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

// The widest visual line of the box's text, every block laid out.
qreal widestLine(QPlainTextEdit *notes)
{
    qreal widest = 0;
    QTextDocument *document = notes->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        document->documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            widest = qMax(widest, layout->lineAt(i).naturalTextWidth());
    }
    return widest;
}

} // namespace

class tst_NotesPaste : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pasteTypeAndLeave_data();
    void pasteTypeAndLeave();

private:
    std::unique_ptr<TForm1> m_board;
};

void tst_NotesPaste::initTestCase()
{
    m_board = std::make_unique<TForm1>();
    m_board->show();
    m_board->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_board.get()));
}

void tst_NotesPaste::pasteTypeAndLeave_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<qlonglong>("bytes");

    const QString latin = QStringLiteral("Ice: Wall of Static, 3 subroutines; bits 12 | ");
    const QString mixed = QString::fromUtf8(
        "Zwölf Boxkämpfer jagen Éva — Ελληνικά, русский, עברית, العربية, 中文字符, "
        "日本語のテキスト, 한국어, emoji 🎲🃏 and combining e\u0301 a\u0308; ");

    const qlonglong bytes = pastedBytes();
    QTest::newRow("short lines") << "Other" << repeatUntil(bytes, latin, 80) << bytes;
    QTest::newRow("many scripts") << "DataFort" << repeatUntil(bytes, mixed, 120) << bytes;
    QTest::newRow("lines of 100000 characters")
        << "Memo3" << repeatUntil(bytes, mixed, 100000) << bytes;
    QTest::newRow("all in one line") << "Notes" << repeatUntil(bytes, latin, 0) << bytes;
    // Unbroken, every visual line is a piece of one word wider than the box. A fifth of the
    // size keeps the suite quick; scripts/bench times the full size.
    QTest::newRow("one line without spaces")
        << "Memo5" << repeatUntil(bytes / 5, QStringLiteral("IcewallofStaticthreesubroutines"), 0)
        << bytes / 5;
}

void tst_NotesPaste::pasteTypeAndLeave()
{
    QFETCH(QString, box);
    QFETCH(QString, pasted);
    QFETCH(qlonglong, bytes);

    auto *notes = control<QPlainTextEdit>(m_board.get(), box);
    QVERIFY(pasted.toUtf8().size() >= bytes);

    notes->clear();
    clickAt(notes);
    QVERIFY(notes->hasFocus());

    QApplication::clipboard()->setText(pasted);
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    qInfo("pasting %lld characters into %s took %lld ms", qlonglong(pasted.size()), qPrintable(box),
        timer.elapsed());

    // Few keys: in one line of megabytes every key lays the whole line out again, about a
    // second each.
    const QString typed = QString::fromUtf8(" ß—✓");
    timer.restart();
    type(notes, typed);
    qInfo("typing %lld characters after it took %lld ms", qlonglong(typed.size()), timer.elapsed());
    QTest::keyClick(notes, Qt::Key_Tab);
    QVERIFY(!notes->hasFocus());
    QVERIFY(QApplication::focusWidget());

    // Wrapped at the box's width, never wider, and nothing to scroll sideways.
    const QString tooWide = QStringLiteral("a line %1 wide in a box %2 wide");
    QVERIFY2(widestLine(notes) <= notes->viewport()->width(),
        qPrintable(tooWide.arg(widestLine(notes)).arg(notes->viewport()->width())));
    QVERIFY(!notes->horizontalScrollBar()->isVisible());
    QCOMPARE(notes->horizontalScrollBar()->maximum(), 0);

    // The board still answers a click.
    auto *field = control<QLineEdit>(m_board.get(), "MU");
    const int count = field->text().toInt();
    clickAt(control<QPushButton>(m_board.get(), "MUPlus"));
    QCOMPARE(field->text(), QString::number(count + 1));

    const QString kept = notes->toPlainText();
    QCOMPARE(kept.size(), pasted.size() + typed.size());
    // Compared in one piece, a difference would print five megabytes; find it instead.
    if (kept != pasted + typed) {
        qsizetype at = 0;
        const QString expected = pasted + typed;
        while (at < kept.size() && kept[at] == expected[at])
            ++at;
        const QString failure
            = QStringLiteral("first difference at character %1: \"%2\" instead of \"%3\"");
        QFAIL(qPrintable(failure.arg(QString::number(at), kept.mid(at, 20), expected.mid(at, 20))));
    }
    notes->clear();
}

PELLIMAR_TEST_MAIN(tst_NotesPaste)

#include "tst_notespaste.moc"

// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// Long sessions of edits in the notes boxes: the undo history keeps the newest thousand
// edits and never twice as many, Ctrl+Z and Ctrl+Shift+Z still take back and do again the
// recent ones, and the process's memory, printed along a session of random events, levels
// off. The canary makes the same edits in a stock box, which keeps every one.

#include "memory.h"

#include "platform/controls/tmemo.h"
#include "support/boardfixture.h"
#include "support/testmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

#include <deque>
#include <memory>
#include <random>

using namespace reliability;

namespace {

// Edits that Qt never merges into one step: each goes in at the other end of the text, a
// line break every forty at either end, as notes have.
void editAtAlternateEnds(QPlainTextEdit *box, int edit)
{
    QTextCursor cursor = box->textCursor();
    cursor.movePosition(edit % 2 ? QTextCursor::Start : QTextCursor::End);
    box->setTextCursor(cursor);
    if (edit % 80 < 2) {
        QTest::keyClick(box, Qt::Key_Return);
        return;
    }
    const QChar c = QChar(u'a' + edit % 26);
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Edits from the last session (PELLIMAR_NOTES_EDITS), fewer under a memory checker.
int randomEvents()
{
    return qEnvironmentVariableIsSet("PELLIMAR_NOTES_EDITS")
        ? qEnvironmentVariableIntValue("PELLIMAR_NOTES_EDITS")
        : 400'000;
}

} // namespace

class tst_NotesEdits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stockBoxKeepsEveryEdit();
    void historyKeepsTheNewestEdits();
    void historyOfALongLineIsBoundedToo();
    void randomSessionLevelsOff();

private:
    std::unique_ptr<TForm1> m_board;
};

void tst_NotesEdits::initTestCase()
{
    m_board = std::make_unique<TForm1>();
    m_board->show();
    m_board->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_board.get()));
}

void tst_NotesEdits::stockBoxKeepsEveryEdit()
{
    QPlainTextEdit stock;
    stock.show();
    const int edits = 3 * TMemo::undoSteps;
    for (int edit = 0; edit < edits; ++edit)
        editAtAlternateEnds(&stock, edit);
    QCoreApplication::processEvents();
    // A line break may take more than one of the document's steps.
    const QString failure = QStringLiteral("a stock box kept %1 of %2 edits: "
                                           "qtfixes/undolimit may go");
    const int kept = stock.document()->availableUndoSteps();
    QVERIFY2(kept >= edits, qPrintable(failure.arg(kept).arg(edits)));
}

void tst_NotesEdits::historyKeepsTheNewestEdits()
{
    auto *memo = control<QPlainTextEdit>(m_board.get(), QStringLiteral("Memo3"));
    m_board->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_board.get()));
    clickAt(memo);
    QVERIFY(memo->hasFocus());
    QTextDocument *document = memo->document();
    document->clearUndoRedoStacks();
    const int limit = TMemo::undoSteps;
    // The text after each of the newest edits, the newest last.
    std::deque<QString> texts {memo->toPlainText()};
    int deepest = 0;
    int drops = 0;
    qint64 longestDrop = 0; // microseconds
    QElapsedTimer timer;
    for (int edit = 0; edit < 5 * limit + 123; ++edit) {
        editAtAlternateEnds(memo, edit);
        const int before = memo->textCursor().position();
        const int scrolled = memo->verticalScrollBar()->value();
        const int held = document->availableUndoSteps();
        timer.start();
        QCoreApplication::processEvents();
        if (document->availableUndoSteps() < held) {
            ++drops;
            longestDrop = std::max(longestDrop, timer.nsecsElapsed() / 1000);
        }
        deepest = std::max(deepest, document->availableUndoSteps());
        const int steps = document->availableUndoSteps();
        const QString failure = QStringLiteral("%1 steps after edit %2");
        QVERIFY2(steps <= 2 * limit, qPrintable(failure.arg(steps).arg(edit)));
        // Dropping the oldest steps leaves the box as the user had it.
        QCOMPARE(memo->textCursor().position(), before);
        QCOMPARE(memo->verticalScrollBar()->value(), scrolled);
        texts.push_back(memo->toPlainText());
        if (texts.size() > std::size_t(limit) + 1)
            texts.pop_front();
    }
    // The step that makes it twice the limit is dropped with the oldest before the next.
    QVERIFY2(deepest >= 2 * limit - 1, "the history never reached its bound");
    QVERIFY(document->availableUndoSteps() >= limit);
    QVERIFY(document->isModified());
    qInfo("%d drops of the oldest steps in a box of %d characters, the longest %lld us", drops,
        document->characterCount(), longestDrop);

    // The newest thousand edits are taken back one by one, and done again.
    for (int step = 1; step <= limit; ++step) {
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        if (memo->toPlainText() != texts[texts.size() - 1 - step])
            QFAIL(qPrintable(QStringLiteral("undo %1 did not give the text before it").arg(step)));
    }
    for (int step = limit - 1; step >= limit - 10; --step) {
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(memo->toPlainText(), texts[texts.size() - 1 - step]);
    }
}

void tst_NotesEdits::historyOfALongLineIsBoundedToo()
{
    // A pasted line of many kilobytes: each step taken back and done again would lay it out
    // again, so there the history is dropped whole.
    auto *memo = control<QPlainTextEdit>(m_board.get(), QStringLiteral("Memo5"));
    const QString line(5000, u'x');
    memo->setPlainText(line);
    QTextDocument *document = memo->document();
    QCOMPARE(document->availableUndoSteps(), 0);
    QString expected = line;
    QElapsedTimer timer;
    timer.start();
    for (int edit = 0; edit < 2 * TMemo::undoSteps + 10; ++edit) {
        editAtAlternateEnds(memo, edit);
        const QString c = edit % 80 < 2 ? QStringLiteral("\n") : QString(QChar(u'a' + edit % 26));
        expected = edit % 2 ? c + expected : expected + c;
        QCoreApplication::processEvents();
        QVERIFY(document->availableUndoSteps() <= 2 * TMemo::undoSteps);
    }
    qInfo("%d edits at either end of a %lld-character line in %lld ms", 2 * TMemo::undoSteps + 10,
        qsizetype(line.size()), timer.elapsed());
    QCOMPARE(memo->toPlainText(), expected);
    QVERIFY(document->availableUndoSteps() < TMemo::undoSteps);
    // What came after the history was dropped still goes back: the last edit, at the start.
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memo->toPlainText(), expected.mid(1));
}

void tst_NotesEdits::randomSessionLevelsOff()
{
    // Typing, deleting, moving and clicking about every box, as a long game does, with each
    // box's notes kept to about two thousand characters.
    const QList<QPlainTextEdit *> boxes = m_board->findChildren<QPlainTextEdit *>();
    QVERIFY(!boxes.isEmpty());
    for (QPlainTextEdit *box : boxes)
        box->document()->clearUndoRedoStacks();
    const int events = randomEvents();
    const QString typed
        = QString::fromUtf8("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ 0123456789 .,:;- é ü 中 🎲");
    std::mt19937 order(20270104u);
    const auto pick = [&order](qsizetype n) { return qsizetype(order() % std::size_t(n)); };
    QPlainTextEdit *box = boxes.first();
    clickAt(box);
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n <= events; ++n) {
        if (n % std::max(1, events / 10) == 0) {
            int steps = 0;
            int characters = 0;
            for (const QPlainTextEdit *each : boxes) {
                steps = std::max(steps, each->document()->availableUndoSteps());
                characters += each->document()->characterCount();
            }
            qInfo("%7d events, %6lld ms: resident %6ld KiB, deepest history %4d steps, notes "
                  "%5d characters",
                n, timer.elapsed(), residentKiB(), steps, characters);
            QVERIFY(steps <= 2 * TMemo::undoSteps);
        }
        const qsizetype kind = pick(100);
        if (kind < 6) {
            box = boxes[pick(boxes.size())];
            const QPoint at(
                int(pick(box->viewport()->width())), int(pick(box->viewport()->height())));
            QTest::mouseClick(m_board->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                box->viewport()->mapTo(m_board.get(), at));
        } else if (kind < 55 && box->document()->characterCount() <= 2000) {
            if (kind < 50) {
                const QChar c = typed[pick(typed.size())];
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            } else {
                QTest::keyClick(box, Qt::Key_Return);
            }
        } else if (kind < 70) {
            // Also in place of typing once the box is full.
            QTest::keyClick(box, Qt::Key_Backspace);
        } else if (kind < 75) {
            QTest::keyClick(box, Qt::Key_Delete);
        } else if (kind < 94) {
            static constexpr Qt::Key moves[] = {
                Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End};
            QTest::keyClick(box, moves[pick(6)], pick(4) ? Qt::NoModifier : Qt::ShiftModifier);
        } else if (kind < 98) {
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        } else {
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        if (n % 64 == 0)
            QCoreApplication::processEvents();
    }
}

PELLIMAR_TEST_MAIN(tst_NotesEdits)

#include "tst_notesedits.moc"

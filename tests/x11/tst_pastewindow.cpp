// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "support/boardlayout.h"
#include "support/xsession.h"

#include <QTest>

// Pasting into the notes boxes of the board in a real X session, where the clipboard and the
// primary selection belong to other programs or to no one: Ctrl+V, Shift+Insert and a
// middle click take the text there is, and nothing when there is none. An owner that
// answers late or never leaves the board answering meanwhile; text offered only as
// COMPOUND_TEXT or Latin-1 STRING, or sent in pieces, arrives whole.
class tst_PasteWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nothingToPasteChangesNothing_data();
    void nothingToPasteChangesNothing();
    void primarySelectionOnlyReachesTheMiddleClick();
    void lateTextArrivesWhileTheBoardAnswers();
    void aSilentOwnerIsGivenUp();
    void foreignTextArrivesWhole_data();
    void foreignTextArrivesWhole();

private:
    // Clicks a counter button and waits until its field has changed: events are handled in
    // order, so whatever came before has then had its effect. Alternates "+" and "-".
    bool stepCorpBits();
    // The counters' fields and the notes boxes as a screenshot shows them.
    QStringList changedParts(const QImage &shot) const;
    // Below the last line of the box and right of its end: the end of its text.
    QPoint endOf(const QString &memo) const;
    // Waits until the box looks different from the last screenshot.
    bool waitForChange(const QString &memo);
    // What the box holds, copied out of it whole through the clipboard.
    QString copiedOut(const QString &memo);
    // Copies the box out until it holds the text or the session's patience runs out.
    QString waitForText(const QString &memo, const QString &expected);

    XSession m_session;
    QString m_board;
    QRect m_frame;
    QImage m_start;
    QImage m_last;
    int m_steps = 0;
};

namespace {

const QStringList gestures {
    QStringLiteral("middle click"), QStringLiteral("ctrl+v"), QStringLiteral("shift+Insert")};

QStringList notesBoxes()
{
    QStringList names;
    for (const boardtable::Control *memo : boardtable::board().ofKind(QStringLiteral("TMemo")))
        names << memo->name;
    return names;
}

} // namespace

void tst_PasteWindow::initTestCase()
{
    // A fresh server: nothing has ever been copied on it.
    QVERIFY2(m_session.startServer(), qPrintable(m_session.lastError()));
    bool held = true;
    m_session.selectionText(QStringLiteral("CLIPBOARD"), &held);
    QVERIFY2(!held, "the new display's clipboard has an owner");
}

void tst_PasteWindow::init()
{
    QVERIFY2(m_session.startProgram(QStringLiteral(PELLIMAR_PROGRAM)),
        qPrintable(m_session.lastError()));
    m_board = m_session.waitForWindow(board::caption());
    QVERIFY2(!m_board.isEmpty(), qPrintable(m_session.lastError()));
    m_frame = m_session.geometry(m_board);
    QVERIFY2(m_frame.isValid(), qPrintable(m_session.lastError()));
    m_start = m_last = m_session.waitForPaint(m_frame);
    QVERIFY2(!m_start.isNull(), "the board was never drawn");
    m_steps = 0;
}

void tst_PasteWindow::cleanup()
{
    m_session.stopProgram();
    m_session.dropSelections();
}

bool tst_PasteWindow::stepCorpBits()
{
    const board::Counter cb = board::counter(QStringLiteral("CB"));
    const QRect field = board::onScreen(m_frame, cb.box);
    const QImage before = m_last.copy(field);
    if (!m_session.click(
            board::onScreen(m_frame, m_steps++ % 2 == 0 ? cb.plus.center() : cb.minus.center())))
        return false;
    m_last
        = m_session.waitForScreen([&](const QImage &shot) { return shot.copy(field) != before; });
    // A field also changes when the board is gone from the screen.
    return !m_last.isNull() && m_session.visibleWindows(board::caption()) == QStringList {m_board};
}

QStringList tst_PasteWindow::changedParts(const QImage &shot) const
{
    QStringList changed;
    for (const board::Counter &counter : board::counters()) {
        if (shot.copy(board::onScreen(m_frame, counter.box))
            != m_start.copy(board::onScreen(m_frame, counter.box)))
            changed << counter.field;
    }
    for (const QString &name : notesBoxes()) {
        const QRect box = board::onScreen(m_frame, boardtable::board().inClient(name));
        if (shot.copy(box) != m_start.copy(box))
            changed << name;
    }
    return changed;
}

void tst_PasteWindow::nothingToPasteChangesNothing_data()
{
    QTest::addColumn<bool>("ownerExited");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("no owner ever") << false << notesBoxes();
    // An owner that has exited leaves no owner behind, and no clipboard manager keeps its
    // text; the board saw it come and go. What differs is how the board learns of it, not
    // the box, so two boxes do.
    QTest::newRow("the owner has exited")
        << true << QStringList {QStringLiteral("Other"), QStringLiteral("Memo5")};
}

void tst_PasteWindow::nothingToPasteChangesNothing()
{
    QFETCH(bool, ownerExited);
    QFETCH(QStringList, boxes);
    if (ownerExited) {
        QVERIFY2(m_session.holdSelection(QStringLiteral("CLIPBOARD"), QStringLiteral("copied")),
            qPrintable(m_session.lastError()));
        QVERIFY2(m_session.holdSelection(QStringLiteral("PRIMARY"), QStringLiteral("selected")),
            qPrintable(m_session.lastError()));
        m_session.dropSelections();
        bool held = true;
        m_session.selectionText(QStringLiteral("CLIPBOARD"), &held);
        QVERIFY2(!held, "the clipboard still has an owner");
    }

    for (const QString &name : boxes) {
        const QRect box = boardtable::board().inClient(name);
        // On the first line, clear of the frame and the scroll bar.
        const QPoint inText = board::onScreen(m_frame, box.topLeft() + QPoint(box.width() / 3, 8));
        for (const QString &gesture : gestures) {
            QVERIFY(m_session.click(inText));
            if (gesture == gestures.first())
                QVERIFY(m_session.click(inText, 1, 2));
            else
                QVERIFY(m_session.key(gesture));
            const QString failure = QStringLiteral("the board ended after %1 in %2");
            QVERIFY2(stepCorpBits(), qPrintable(failure.arg(gesture, name)));
            // The Corp's bits are one up after every other step.
            const QStringList stepped
                = m_steps % 2 ? QStringList {QStringLiteral("CB")} : QStringList();
            const QString changed = QStringLiteral("%1 in %2 changed %3");
            QVERIFY2(changedParts(m_last) == stepped,
                qPrintable(changed.arg(gesture, name, changedParts(m_last).join(u' '))));
        }
    }
    // An even number of steps has brought the Corp's bits back.
    QCOMPARE(changedParts(m_last), QStringList());
}

void tst_PasteWindow::primarySelectionOnlyReachesTheMiddleClick()
{
    // Selected in another program, never copied: only the middle click pastes it.
    const QString selected = QString::fromUtf8("Ice\u00a0Wall: 3 — 中文 🎲");
    QVERIFY2(m_session.holdSelection(QStringLiteral("PRIMARY"), selected),
        qPrintable(m_session.lastError()));

    const boardtable::Control &memo = boardtable::board().control(QStringLiteral("Memo1"));
    const QRect box = boardtable::board().inClient(memo.name);
    // Below the last line and right of its end: the end of the text.
    const QPoint atEnd = board::onScreen(m_frame, box.bottomRight() - QPoint(24, 5));
    QVERIFY(m_session.click(atEnd));
    QVERIFY(m_session.key(QStringLiteral("ctrl+v")));
    QVERIFY(m_session.key(QStringLiteral("shift+Insert")));
    QVERIFY2(stepCorpBits(), "the board ended after Ctrl+V and Shift+Insert");
    QCOMPARE(changedParts(m_last), QStringList {QStringLiteral("CB")});

    QVERIFY(m_session.click(atEnd, 1, 2));
    QVERIFY2(stepCorpBits(), "the board ended after the middle click");
    QCOMPARE(changedParts(m_last), QStringList {memo.name});

    // What the box holds, copied out of it whole.
    QVERIFY(m_session.click(atEnd));
    QVERIFY(m_session.key(QStringLiteral("ctrl+a")));
    QVERIFY(m_session.key(QStringLiteral("ctrl+c")));
    const QString expected = memo.lines.join(u'\n') + selected;
    QString copied;
    waitUntil([&] {
        bool held = false;
        copied = m_session.selectionText(QStringLiteral("CLIPBOARD"), &held);
        return held && copied == expected;
    });
    QCOMPARE(copied, expected);
}

QPoint tst_PasteWindow::endOf(const QString &memo) const
{
    return board::onScreen(
        m_frame, boardtable::board().inClient(memo).bottomRight() - QPoint(24, 5));
}

bool tst_PasteWindow::waitForChange(const QString &memo)
{
    const QRect box = board::onScreen(m_frame, boardtable::board().inClient(memo));
    const QImage before = m_last.copy(box);
    const QImage changed
        = m_session.waitForScreen([&](const QImage &shot) { return shot.copy(box) != before; });
    if (changed.isNull())
        return false;
    m_last = m_session.waitForPaint(box);
    return !m_last.isNull();
}

QString tst_PasteWindow::copiedOut(const QString &memo)
{
    if (!m_session.click(endOf(memo)) || !m_session.key(QStringLiteral("ctrl+a"))
        || !m_session.key(QStringLiteral("ctrl+c")))
        return QStringLiteral("(not copied)");
    QString copied;
    QString previous;
    // The copy is done once the board owns the clipboard and gives the same twice.
    waitUntil([&] {
        bool held = false;
        previous = copied;
        copied = m_session.selectionText(QStringLiteral("CLIPBOARD"), &held);
        return held && !copied.isEmpty() && copied == previous;
    });
    return copied;
}

QString tst_PasteWindow::waitForText(const QString &memo, const QString &expected)
{
    QString held;
    waitUntil([&] { return (held = copiedOut(memo)) == expected; });
    return held;
}

void tst_PasteWindow::lateTextArrivesWhileTheBoardAnswers()
{
    // An owner that has been asked and has not answered yet: a program that is busy, or a
    // remote session that lags. It answers only once the board has answered a click.
    const QString late = QStringLiteral("Ice Wall: 3");
    QVERIFY2(m_session.holdSelection(QStringLiteral("CLIPBOARD"), late, {QStringLiteral("--hold")}),
        qPrintable(m_session.lastError()));
    const QString memo = QStringLiteral("Memo1");
    QVERIFY(m_session.click(endOf(memo)));
    QVERIFY(m_session.key(QStringLiteral("ctrl+v")));
    QVERIFY2(m_session.waitForOwner("asked TARGETS"), "the board never asked the owner");

    QVERIFY2(stepCorpBits(), "the board did not answer a click while a paste was on its way");
    QCOMPARE(changedParts(m_last), QStringList {QStringLiteral("CB")});

    m_session.tellOwner("answer");
    QVERIFY2(waitForChange(memo), "the text never arrived");
    QCOMPARE(changedParts(m_last), (QStringList {QStringLiteral("CB"), memo}));
    const boardtable::Control &control = boardtable::board().control(memo);
    QCOMPARE(waitForText(memo, control.lines.join(u'\n') + late), control.lines.join(u'\n') + late);
}

void tst_PasteWindow::aSilentOwnerIsGivenUp()
{
    // An owner that hangs: it takes every request and answers none.
    QVERIFY2(m_session.holdSelection(QStringLiteral("CLIPBOARD"), QStringLiteral("never"),
                 {QStringLiteral("--silent")}),
        qPrintable(m_session.lastError()));
    const QString memo = QStringLiteral("Memo2");
    QVERIFY(m_session.click(endOf(memo)));
    QVERIFY(m_session.key(QStringLiteral("ctrl+v")));
    QVERIFY2(m_session.waitForOwner("asked TARGETS"), "the board never asked the owner");
    QVERIFY2(stepCorpBits(), "the board did not answer a click while the owner was silent");

    // Given up: the board drops the window it asked from, and asks no more.
    QVERIFY2(m_session.waitForOwner("gone"), "the board never gave up the paste");
    QVERIFY(!m_session.ownerOutput().contains("asked UTF8_STRING"));
    QVERIFY(m_session.click(endOf(memo)));
    QVERIFY(m_session.key(QStringLiteral("x")));
    QVERIFY2(waitForChange(memo), "the board did not take a key after giving up");
    const boardtable::Control &control = boardtable::board().control(memo);
    const QString typed = control.lines.join(u'\n') + u'x';
    QCOMPARE(waitForText(memo, typed), typed);
}

void tst_PasteWindow::foreignTextArrivesWhole_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("times");

    // As older X programs offer it: ISO 2022 pieces for Greek, Japanese and Latin-1, UTF-8
    // pieces for the rest, written by Xlib itself.
    QTest::newRow("COMPOUND_TEXT only")
        << QStringLiteral("COMPOUND_TEXT")
        << QString::fromUtf8("Ice\u00a0Wall: 3 — café Ωμέγα 日本語 🎲") << 1;
    QTest::newRow("Latin-1 STRING only")
        << QStringLiteral("STRING") << QString::fromUtf8("Caf\u00e9 \u00bd \u00ff\tWall") << 1;
    // More than one request holds: the owner sends it in pieces (INCR).
    QTest::newRow("UTF-8 in pieces") << QStringLiteral("UTF8_STRING")
                                     << QString::fromUtf8("Line of the Corp's notes — é\n") << 8000;
}

void tst_PasteWindow::foreignTextArrivesWhole()
{
    QFETCH(QString, target);
    QFETCH(QString, text);
    QFETCH(int, times);
    QVERIFY2(
        m_session.holdSelection(QStringLiteral("CLIPBOARD"), text,
            {QStringLiteral("--as"), target, QStringLiteral("--times"), QString::number(times)}),
        qPrintable(m_session.lastError()));
    const QString memo = QStringLiteral("Memo4");
    const boardtable::Control &control = boardtable::board().control(memo);
    QVERIFY(m_session.click(endOf(memo)));
    QVERIFY(m_session.key(QStringLiteral("ctrl+v")));
    QVERIFY2(waitForChange(memo), "nothing arrived");
    const QString pasted = control.lines.join(u'\n') + text.repeated(times);
    QCOMPARE(waitForText(memo, pasted), pasted);
}

QTEST_GUILESS_MAIN(tst_PasteWindow)
#include "tst_pastewindow.moc"

// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// Holds platform/qtfixes/plaintextlayout's copies of Qt's plain-text layout to the Qt they are
// built against: the same text in the same box must give the same lines, the same block bounds
// and the same signals to the view, edit after edit. A Qt that lays out or signals differently
// fails here rather than in a notes box.

#include "platform/qtfixes/plaintextlayout.h"
#include "support/testmain.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>

namespace {

// A plain-text box whose document is laid out by the copies, set up as TMemo sets up its own.
class CopyBox : public QPlainTextEdit
{
public:
    explicit CopyBox(QWidget *parent)
        : QPlainTextEdit(parent)
    {
        auto *document = new QTextDocument(this);
        document->setDocumentLayout(new PlainTextLayout(document));
        document->documentLayout()->setPaintDevice(viewport());
        document->setDefaultFont(font());
        setDocument(document);
    }
};

// Everything a view learns from the layout: every block's bounds and lines, and the size.
QStringList layoutOf(QPlainTextEdit *box)
{
    const QString blockFacts = QStringLiteral("block %1 at %2: %3,%4 %5x%6 in %7 lines");
    const QString lineFacts = QStringLiteral("  line %1+%2 at %3,%4 height %5 natural width %6");
    QStringList facts;
    QTextDocument *document = box->document();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QRectF bounds = layout->blockBoundingRect(block);
        facts << blockFacts.arg(block.blockNumber())
                     .arg(block.position())
                     .arg(bounds.x())
                     .arg(bounds.y())
                     .arg(bounds.width())
                     .arg(bounds.height())
                     .arg(block.lineCount());
        const QTextLayout *lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            facts << lineFacts.arg(line.textStart())
                         .arg(line.textLength())
                         .arg(line.x())
                         .arg(line.y())
                         .arg(line.height())
                         .arg(line.naturalTextWidth());
        }
    }
    facts << QStringLiteral("%1 lines").arg(layout->documentSize().height());
    return facts;
}

// The signals the layout sends its view, in order.
class SignalLog : public QObject
{
public:
    explicit SignalLog(QAbstractTextDocumentLayout *layout)
    {
        connect(layout, &QAbstractTextDocumentLayout::update, this, [this](const QRectF &r) {
            const QString update = QStringLiteral("update %1,%2 %3x%4");
            m_lines << update.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        });
        connect(layout, &QAbstractTextDocumentLayout::updateBlock, this,
            [this](const QTextBlock &block) {
                m_lines << QStringLiteral("update block %1").arg(block.blockNumber());
            });
        connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF &size) { m_lineCount = size.height(); });
    }

    // The repaints asked for, in order, and the number of lines when that changed. Qt's own
    // layout also reports the size when only its widest line changed, which the copies do
    // not track; the view takes only the line count from a wrapping layout.
    QStringList take()
    {
        QStringList taken = std::exchange(m_lines, {});
        if (m_lineCount != m_taken)
            taken << QStringLiteral("now %1 lines").arg(m_lineCount);
        m_taken = m_lineCount;
        return taken;
    }

private:
    QStringList m_lines;
    qreal m_lineCount = 1;
    qreal m_taken = 1;
};

using Edit = std::function<void(QTextDocument *)>;

// A place in the document as a share of its length, so one edit suits every text.
int at(QTextDocument *document, double share)
{
    return int(share * (document->characterCount() - 1));
}

Edit insertAt(double share, const QString &text)
{
    return [=](QTextDocument *document) {
        QTextCursor cursor(document);
        cursor.setPosition(at(document, share));
        cursor.insertText(text);
    };
}

Edit removeBetween(double from, double to, int atLeast = 0)
{
    return [=](QTextDocument *document) {
        QTextCursor cursor(document);
        cursor.setPosition(at(document, from));
        cursor.setPosition(qMax(at(document, to), atLeast), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    };
}

} // namespace

class tst_PlainTextLayout : public QObject
{
    Q_OBJECT

private slots:
    void sameAsQt_data();
    void sameAsQt();
};

void tst_PlainTextLayout::sameAsQt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("margin");
    QTest::addColumn<int>("wrap");

    const int anywhere = QTextOption::WrapAtWordBoundaryOrAnywhere;
    const int byWord = QTextOption::WordWrap;
    const QString sentences
        = QStringLiteral("Ice: Wall of Static, 3 subroutines; bits 12 | ").repeated(8);
    const QString headings = QStringLiteral("Programs\n\nResources\n\nHardware\n\nOther");
    const QString longWord = QString(300, QLatin1Char('x'));

    QTest::newRow("empty") << QString() << 113 << 0.5 << anywhere;
    QTest::newRow("one short line") << QStringLiteral("Archives") << 113 << 0.5 << anywhere;
    QTest::newRow("headings, narrow box") << headings << 113 << 0.5 << anywhere;
    QTest::newRow("headings, Qt's own margin") << headings << 113 << 4.0 << anywhere;
    QTest::newRow("sentences, narrow") << sentences << 60 << 0.5 << anywhere;
    QTest::newRow("sentences, wide") << sentences << 300 << 0.5 << anywhere;
    QTest::newRow("sentences, by word only") << sentences << 113 << 0.5 << byWord;
    QTest::newRow("long word, anywhere") << longWord << 113 << 0.5 << anywhere;
    QTest::newRow("long word, by word only") << longWord << 113 << 0.5 << byWord;
    QTest::newRow("tabs and right-to-left")
        << QString::fromUtf8("a\tb\tc\n\xd7\x90\xd7\x91 \xd7\x92\xd7\x93 ").repeated(6) << 90 << 0.5
        << anywhere;
}

void tst_PlainTextLayout::sameAsQt()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(qreal, margin);
    QFETCH(int, wrap);

    QWidget window;
    auto *stock = new QPlainTextEdit(&window);
    auto *copy = new CopyBox(&window);
    for (QPlainTextEdit *box : {stock, static_cast<QPlainTextEdit *>(copy)}) {
        box->setWordWrapMode(QTextOption::WrapMode(wrap));
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->document()->setDocumentMargin(margin);
        // Only one box could hold the focus, and the view lays out the block its cursor is in
        // when it has it; on a desktop that activates the window, that alone tells them apart.
        box->setFocusPolicy(Qt::NoFocus);
    }
    stock->setGeometry(0, 0, width, 200);
    copy->setGeometry(0, 210, width, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(qobject_cast<PlainTextLayout *>(copy->document()->documentLayout()));

    SignalLog stockLog(stock->document()->documentLayout());
    SignalLog copyLog(copy->document()->documentLayout());
    stock->setPlainText(text);
    copy->setPlainText(text);
    QCOMPARE(copyLog.take(), stockLog.take());
    QCOMPARE(layoutOf(copy), layoutOf(stock));

    const QList<QPair<const char *, Edit>> edits {
        {"a letter at the start", insertAt(0, QStringLiteral("y"))},
        {"a word at the end", insertAt(1, QStringLiteral(" zz"))},
        {"enough to wrap once more", insertAt(0, QStringLiteral("wrap ").repeated(6))},
        {"a line break at the end", insertAt(1, QStringLiteral("\n"))},
        {"a new last line", insertAt(1, QStringLiteral("\nlast"))},
        {"a line break in the middle", insertAt(0.5, QStringLiteral("\n"))},
        {"two lines at the start", insertAt(0, QStringLiteral("one\ntwo\n"))},
        {"the first letter", removeBetween(0, 0, 1)},
        {"the first half", removeBetween(0, 0.5)},
        {"all of it", removeBetween(0, 1)},
    };
    for (const auto &[what, edit] : edits) {
        edit(stock->document());
        edit(copy->document());
        const QStringList stockSignals = stockLog.take();
        QVERIFY2(!stockSignals.isEmpty(), what);
        QCOMPARE(copyLog.take(), stockSignals);
        QCOMPARE(layoutOf(copy), layoutOf(stock));
    }
}

PELLIMAR_TEST_MAIN(tst_PlainTextLayout)
#include "tst_plaintextlayout.moc"

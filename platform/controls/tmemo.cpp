// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "tmemo.h"

#include "platform/qtfixes/plainpaste.h"
#include "platform/qtfixes/plaintextlayout.h"
#include "platform/qtfixes/undolimit.h"
#include "platform/qtfixes/x11paste.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

#include <optional>

namespace {

// Qt's own plain-text layout lays out every visual line of a word wider than the box by
// first measuring the whole rest of the word, and only then breaking it anywhere; for one
// long unbroken line that costs the square of its length. This layout breaks each line
// exactly as Qt's would, but goes straight to breaking anywhere where the line starts with
// a word already known to be wider than the box, so a block costs what its text costs.
class NotesLayout : public PlainTextLayout
{
public:
    explicit NotesLayout(QTextDocument *document)
        : PlainTextLayout(document)
    { }

private:
    // Words up to this many characters are left to Qt's own line breaking, which measures a
    // word whole; only longer ones are looked up and may go straight to breaking anywhere.
    static constexpr int shortWord = 256;
    static constexpr int longBlock = 10000;

    // Where Qt's own line breaking ends the word that starts a line: at the first space it
    // may break at, or at the first line-break opportunity, whichever comes first. Both are
    // looked up forwards only, so a whole block costs one pass over its text.
    class WordEnds
    {
    public:
        explicit WordEnds(const QString &text)
            : m_text(text)
        { }

        qsizetype after(qsizetype start)
        {
            if (m_space < start) {
                m_space = start;
                while (m_space < m_text.size() && !breakableSpace(m_text.at(m_space)))
                    ++m_space;
            }
            if (m_space - start <= shortWord)
                return m_space;
            if (m_break <= start) {
                if (!m_finder)
                    m_finder.emplace(QTextBoundaryFinder::Line, m_text);
                m_finder->setPosition(start);
                m_break = m_finder->toNextBoundary();
                if (m_break < 0)
                    m_break = m_text.size();
            }
            return qMin(m_space, m_break);
        }

    private:
        static bool breakableSpace(QChar c)
        {
            return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
        }

        QString m_text;
        std::optional<QTextBoundaryFinder> m_finder;
        qsizetype m_space = -1;
        qsizetype m_break = -1;
    };

    void startBlock(const QTextBlock &block) override
    {
        m_words.reset();
        // A long block keeps what its layout shaped for the paint and the cursor that follow,
        // which would otherwise shape the whole block again; the layout needed that much anyway.
        block.layout()->setCacheEnabled(block.length() > longBlock);
    }

    void breakLine(const QTextBlock &block, QTextLine &line, qreal width) override
    {
        const qsizetype start = line.textStart();
        const QTextOption byWord = document()->defaultTextOption();
        if (byWord.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere
            && block.length() - 1 - start > shortWord) {
            if (!m_words)
                m_words.emplace(block.text());
            const qsizetype wordEnd = m_words->after(start);
            if (wordEnd - start > shortWord) {
                QTextOption anywhere = byWord;
                anywhere.setWrapMode(QTextOption::WrapAnywhere);
                QTextLayout *layout = block.layout();
                layout->setTextOption(anywhere);
                line.setLineWidth(width);
                layout->setTextOption(byWord);
                // Unless the word fits after all (zero-width marks, say), which Qt's own
                // breaking then handles.
                if (wordEnd > start + line.textLength())
                    return;
            }
        }
        line.setLineWidth(width);
    }

    // Where the words of the block being laid out end, looked up as its lines need them.
    std::optional<WordEnds> m_words;
};

} // namespace

TMemo::TMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // Set up as the stock box sets up its own document, which this one replaces.
    // The document is given its font and margin before its layout, which would otherwise
    // lay out its empty line again at each.
    auto *notes = new QTextDocument(this);
    notes->setDefaultFont(font());
    // Classic edit boxes keep their text just clear of the frame; a whole pixel a side would
    // wrap the board's ruled heading lines, which are drawn to fill the box.
    notes->setDocumentMargin(0.5);
    notes->setDocumentLayout(new NotesLayout(notes));
    notes->documentLayout()->setPaintDevice(viewport());
    setDocument(notes);
    setLineWrapMode(WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
#if QT_VERSION < QT_VERSION_CHECK(7, 0, 0)
    // Far more than a game's notes take back, and a bound on a session's memory.
    qtfixes::limitUndo(this, undoSteps);
#endif
}

bool TMemo::canInsertFromMimeData(const QMimeData *source) const
{
#if QT_VERSION < QT_VERSION_CHECK(7, 0, 0)
    // Asking another program what it offers would wait for it.
    if (const std::optional<QClipboard::Mode> mode = qtfixes::X11Paste::foreignSelection(source))
        return qtfixes::X11Paste::hasOwner(*mode);
    return !qtfixes::plainTextToPaste(source).isEmpty();
#else
    return source && source->hasText() && !source->text().isEmpty();
#endif
}

void TMemo::insertFromMimeData(const QMimeData *source)
{
#if QT_VERSION < QT_VERSION_CHECK(7, 0, 0)
    if (isReadOnly())
        return;
    if (const std::optional<QClipboard::Mode> mode = qtfixes::X11Paste::foreignSelection(source))
        return pasteWhenItComes(*mode);
    // What is pasted now stands in for a paste still on its way.
    delete m_paste;
    m_paste = nullptr;
    const QString text = qtfixes::plainTextToPaste(source);
    if (text.isEmpty())
        return;
    insertPlainText(text);
    ensureCursorVisible();
#else
    QPlainTextEdit::insertFromMimeData(source);
#endif
}

void TMemo::pasteWhenItComes(QClipboard::Mode mode)
{
    delete m_paste;
    m_paste = new qtfixes::X11Paste(mode, this);
    const auto done = [this, paste = m_paste] {
        paste->deleteLater();
        if (m_paste == paste)
            m_paste = nullptr;
    };
    connect(m_paste, &qtfixes::X11Paste::abandoned, this, done);
    connect(m_paste, &qtfixes::X11Paste::arrived, this, [this, done](const QString &text) {
        done();
        if (text.isEmpty() || isReadOnly())
            return;
        insertPlainText(text);
        ensureCursorVisible();
    });
}

QMimeData *TMemo::createMimeDataFromSelection() const
{
    // The selection's own characters: Qt's plain text would turn no-break spaces into
    // spaces. Paragraph and line separators are how the document holds line breaks.
    QString text = textCursor().selectedText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

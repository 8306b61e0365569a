#include "tmemo.h"

#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

#include <climits>
#include <cmath>
#include <optional>

namespace {

// Qt's own plain-text layout lays out every visual line of a word wider than the box by
// first measuring the whole rest of the word, and only then breaking it anywhere; for one
// long unbroken line that costs the square of its length. This layout breaks each line
// exactly as Qt's would, but goes straight to breaking anywhere where the line starts with
// a word already known to be wider than the box, so a block costs what its text costs.
class NotesLayout : public QPlainTextDocumentLayout
{
public:
    explicit NotesLayout(QTextDocument *document)
        : QPlainTextDocumentLayout(document)
    { }

    QRectF blockBoundingRect(const QTextBlock &block) const override
    {
        if (!block.isValid())
            return {};
        QTextLayout *layout = block.layout();
        if (!layout->lineCount())
            const_cast<NotesLayout *>(this)->layOut(block);
        QRectF bounds;
        if (block.isVisible()) {
            bounds = QRectF(QPointF(0, 0), layout->boundingRect().bottomRight());
            if (layout->lineCount() == 1)
                bounds.setWidth(qMax(bounds.width(), layout->lineAt(0).naturalTextWidth()));
            const qreal margin = document()->documentMargin();
            bounds.adjust(0, 0, margin, 0);
            if (!block.next().isValid())
                bounds.adjust(0, 0, 0, margin);
        }
        return bounds;
    }

    // What Qt's plain-text layout does on a change, with every block laid out by layOut().
    void documentChanged(int from, int charsRemoved, int charsAdded) override
    {
        QTextDocument *doc = document();
        const int newBlockCount = doc->blockCount();
        const QTextBlock changeStart = doc->findBlock(from);
        const QTextBlock changeEnd = doc->findBlock(qMax(0, from + charsRemoved + charsAdded - 1));
        bool visibilityChanged = false;

        if (changeStart == changeEnd && newBlockCount == m_blockCount) {
            if (changeStart.isValid() && changeStart.length()) {
                const qreal oldHeight = blockBoundingRect(changeStart).height();
                layOut(changeStart);
                if (blockBoundingRect(changeStart).height() == oldHeight) {
                    emit updateBlock(changeStart);
                    return;
                }
            }
        } else {
            for (QTextBlock block = changeStart; block.isValid(); block = block.next()) {
                block.clearLayout();
                if (block.isVisible() ? block.lineCount() == 0 : block.lineCount() > 0) {
                    visibilityChanged = true;
                    block.setLineCount(block.isVisible() ? 1 : 0);
                }
                if (block == changeEnd)
                    break;
            }
        }

        if (newBlockCount != m_blockCount || visibilityChanged) {
            const int blockDiff = newBlockCount - m_blockCount;
            m_blockCount = newBlockCount;
            emit documentSizeChanged(documentSize());
            if (blockDiff == 1 && changeEnd.blockNumber() == newBlockCount - 1) {
                for (QTextBlock block = changeStart; block.isValid(); block = block.next()) {
                    emit updateBlock(block);
                    if (block == changeEnd)
                        break;
                }
                return;
            }
        }
        emit update(QRectF(0., -doc->documentMargin(), 1000000000., 1000000000.));
    }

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

    void layOut(const QTextBlock &block)
    {
        QTextDocument *doc = document();
        const qreal margin = doc->documentMargin();
        QTextLayout *layout = block.layout();
        QTextOption byWord = doc->defaultTextOption();
        QTextOption anywhere = byWord;
        anywhere.setWrapMode(QTextOption::WrapAnywhere);
        const bool wraps = byWord.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;
        layout->setTextOption(byWord);

        // The width the view last set; the frame is exactly that wide, as no line is wider.
        const qreal textWidth = frameBoundingRect(nullptr).width();
        const qreal width = (textWidth > 0 ? textWidth : qreal(INT_MAX)) - 2 * margin;
        std::optional<WordEnds> words;
        qreal height = 0;
        // A long block keeps what its layout shaped for the paint and the cursor that follow,
        // which would otherwise shape the whole block again; the layout needed that much anyway.
        layout->setCacheEnabled(block.length() > longBlock);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            const qsizetype start = line.textStart();
            bool laidOut = false;
            if (wraps && block.length() - 1 - start > shortWord) {
                if (!words)
                    words.emplace(block.text());
                const qsizetype wordEnd = words->after(start);
                if (wordEnd - start > shortWord) {
                    layout->setTextOption(anywhere);
                    line.setLineWidth(width);
                    layout->setTextOption(byWord);
                    // Unless the word fits after all (zero-width marks, say), which Qt's own
                    // breaking then handles.
                    laidOut = wordEnd > start + line.textLength();
                }
            }
            if (!laidOut)
                line.setLineWidth(width);
            line.setPosition(QPointF(margin, height));
            height += line.height();
            if (line.leading() < 0)
                height += std::ceil(line.leading());
        }
        layout->endLayout();

        const int previousLineCount = doc->lineCount();
        const_cast<QTextBlock &>(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
        if (doc->lineCount() != previousLineCount)
            emit documentSizeChanged(documentSize());
    }

    int m_blockCount = 1;
};

} // namespace

TMemo::TMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // Set up as the stock box sets up its own document, which this one replaces.
    auto *notes = new QTextDocument(this);
    notes->setDocumentLayout(new NotesLayout(notes));
    notes->documentLayout()->setPaintDevice(viewport());
    notes->setDefaultFont(font());
    setDocument(notes);
    setLineWrapMode(WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    // Classic edit boxes keep their text just clear of the frame; a whole pixel a side would
    // wrap the board's ruled heading lines, which are drawn to fill the box.
    document()->setDocumentMargin(0.5);
}

bool TMemo::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText() && !source->text().isEmpty();
}

void TMemo::insertFromMimeData(const QMimeData *source)
{
    // Qt 6.4's own insertion reads the first of the offered formats without asking whether
    // there is one, and an empty clipboard (no owner, or an owner that has exited) offers
    // none; it would also take a text/markdown offer as formatting instead of as the text.
    if (isReadOnly() || !source || source->formats().isEmpty())
        return;
    const QString text = source->text();
    if (text.isEmpty())
        return;
    insertPlainText(text);
    ensureCursorVisible();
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

// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "platform/controls/tbutton.h"
#include "platform/controls/tedit.h"
#include "platform/controls/tform.h"
#include "platform/controls/timage.h"
#include "platform/controls/tlabel.h"
#include "platform/controls/tmemo.h"
#include "platform/controls/tpanel.h"
#include "support/testmain.h"

#include <QApplication>
#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace {

// Drives the controls, the form and the application's error box, and checks what a user would see:
// pixels of grabbed images, focus, text and clicks after simulated input, and geometry once a form
// is realized or shown. The slots build their widgets locally, so what passes from one test to the
// next is the application's count of last-resort catches. A slot with a _data partner runs once
// per row and reads the row with QFETCH. The error-box tests arm expectMessageBox before the step
// that opens the box, because that step returns only after the box has closed.
const QColor green(0, 128, 0);

// The picture in an image at box on a plain green surface of that size.
TImage *showPicture(TPanel &surface, QSize size, QRect box, const QString &path)
{
    surface.setBorderStyle(TPanel::NoBorder);
    surface.setBevelOuter(TPanel::NoBevel);
    surface.setColor(green);
    surface.resize(size);
    auto *image = new TImage(&surface);
    image->setGeometry(box);
    image->setPicture(path);
    return image;
}

// Runs check on the modal box that the next event opens, then closes it.
void expectMessageBox(const std::function<void(QMessageBox *)> &check, bool *seen)
{
    *seen = false;
    // The zero timer fires in the box's own nested event loop, so it must be set before the box
    // opens. The lambda copies check but keeps only the pointer to seen, which has to outlive the
    // timer. With no modal box up, seen stays false and the caller's QVERIFY fails.
    QTimer::singleShot(0, qApp, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        *seen = true;
        // A failed QCOMPARE inside check returns from check alone, so accept below still closes
        // the box and the test does not hang in its loop.
        check(box);
        box->accept();
    });
}

// Where each visual line of a text box starts and how long it is, block by block.
QList<QPair<int, int>> wrappedLines(QPlainTextEdit *box)
{
    QList<QPair<int, int>> lines;
    QTextDocument *document = box->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Called for its effect, not its result: a plain-text layout breaks a block into lines
        // when asked for its bounds, and a block not yet shown could otherwise report no lines.
        document->documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // A line's start counts from its block, so the block's position is added to get a
            // place in the document: in "one\ntwo" the second block's first line starts at 4 + 0.
            lines.append({block.position() + line.textStart(), line.textLength()});
        }
    }
    return lines;
}

} // namespace

class tst_Platform : public QObject
{
    Q_OBJECT

private slots:
    void panelFrame_data();
    void panelFrame();
    void panelNeverTakesFocus();
    void disabledEditIsClosedAndGreyed();
    void buttonKeys_data();
    void buttonKeys();
    void memoBehaviour();
    void memoWrapsLikeStockTextBox_data();
    void memoWrapsLikeStockTextBox();
    void imageDrawsNaturalSizeFromTopLeft();
    void pictureReadOrNotAsItsFileIs_data();
    void pictureReadOrNotAsItsFileIs();
    void labelFitsTextUnlessWrapped();
    void boldHeadingIsBoldInEveryStandIn_data();
    void boldHeadingIsBoldInEveryStandIn();
    void standInHeadingDrawnAsItsFace_data();
    void standInHeadingDrawnAsItsFace();
    void formConvertsPointsToWholePixels_data();
    void formConvertsPointsToWholePixels();
    void formPlacesChildrenInsidePanelBorders();
    void formLaysItselfOutOnlyWhenAsked();
    void formScalesForTheScreenNotTheFace_data();
    void formScalesForTheScreenNotTheFace();
    void centredPosition_data();
    void centredPosition();
    void reachablePosition_data();
    void reachablePosition();
    void errorBoxShowsFailureAndLoopGoesOn();
    void lastResortCatchesWhatNoHandlerDid_data();
    void lastResortCatchesWhatNoHandlerDid();
};

// Points are pixels of a 20 by 20 panel, so 0 is the outermost ring at the top left and 19 the
// same ring at the bottom right. With the border, pixels 0 and 1 are border, 2 is the bevel and
// the fill runs from 3 to 16.
void tst_Platform::panelFrame_data()
{
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("inner");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("expected");

    const QColor white(255, 255, 255), grey(128, 128, 128), black(0, 0, 0), face(192, 192, 192);
    const int single = TPanel::Single, none = TPanel::NoBorder;
    const int raised = TPanel::Raised, lowered = TPanel::Lowered, flat = TPanel::NoBevel;

    // Sunken border (shadow outside, dark shadow inside), then the raised bevel, then the fill.
    QTest::newRow("single: outer top-left") << single << raised << flat << QPoint(0, 0) << grey;
    QTest::newRow("single: inner top-left") << single << raised << flat << QPoint(1, 5) << black;
    QTest::newRow("single: bevel top-left") << single << raised << flat << QPoint(5, 2) << white;
    QTest::newRow("single: fill") << single << raised << flat << QPoint(3, 3) << green;
    QTest::newRow("single: outer bottom-right")
        << single << raised << flat << QPoint(19, 19) << white;
    QTest::newRow("single: inner bottom-right")
        << single << raised << flat << QPoint(18, 10) << face;
    QTest::newRow("single: bevel bottom-right")
        << single << raised << flat << QPoint(10, 17) << grey;
    QTest::newRow("single: fill near corner")
        << single << raised << flat << QPoint(16, 16) << green;
    // No border: a lowered bevel outside a raised one, one pixel each.
    QTest::newRow("bevels: outer top-left") << none << lowered << raised << QPoint(0, 7) << grey;
    // Without a border the bevels move out to the edge: the outer one is ring 0 and 19, the inner
    // one ring 1 and 18, and the fill starts at 2.
    QTest::newRow("bevels: inner top-left") << none << lowered << raised << QPoint(1, 1) << white;
    QTest::newRow("bevels: fill") << none << lowered << raised << QPoint(2, 2) << green;
    QTest::newRow("bevels: outer bottom-right")
        << none << lowered << raised << QPoint(19, 3) << white;
    QTest::newRow("bevels: inner bottom-right")
        << none << lowered << raised << QPoint(18, 18) << grey;
}

void tst_Platform::panelFrame()
{
    QFETCH(int, border);
    QFETCH(int, outer);
    QFETCH(int, inner);
    QFETCH(QPoint, point);
    QFETCH(QColor, expected);

    TPanel panel;
    panel.setBorderStyle(TPanel::BorderStyle(border));
    panel.setBevelOuter(TPanel::Bevel(outer));
    panel.setBevelInner(TPanel::Bevel(inner));
    panel.setColor(green);
    panel.resize(20, 20);
    // Grabbing paints the panel into an image without showing it, so no window needs to be exposed
    // first.
    const QImage image = panel.grab().toImage();
    QCOMPARE(image.pixelColor(point), expected);
    // The border width leaves the bevels out: the single-border rows also have a raised bevel and
    // still report 2, and the rows with two bevels report 0.
    QCOMPARE(panel.borderWidth(), border == TPanel::Single ? 2 : 0);
}

void tst_Platform::panelNeverTakesFocus()
{
    QWidget window;
    auto *panel = new TPanel(&window);
    auto *button = new TButton(&window);
    window.show();
    // Focus is only reported for an active window, so without this wait focusWidget could be null
    // whatever the panel does.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(QApplication::focusWidget(), button);
    QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
}

void tst_Platform::disabledEditIsClosedAndGreyed()
{
    QWidget window;
    auto *edit = new TEdit(&window);
    auto *other = new TButton(&window);
    edit->setGeometry(0, 0, 65, 21);
    other->setGeometry(0, 30, 25, 25);
    edit->setText(QStringLiteral("8"));
    edit->setEnabled(false);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    other->setFocus();
    // In an open edit this double click would take the focus and select the "8", and the keys
    // after it would change the text. The three checks below cover those effects one by one.
    QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClicks(edit, QStringLiteral("12"));
    QCOMPARE(QApplication::focusWidget(), other);
    QCOMPARE(edit->text(), QStringLiteral("8"));
    QVERIFY(!edit->hasSelectedText());

    // Greyed text on the window colour: only white and grey shades, and some real grey.
    const QImage image = edit->grab().toImage();
    // This point lies well to the right of the single digit, so it shows the background alone.
    QCOMPARE(image.pixelColor(30, 10), QColor(Qt::white));
    bool grey = false;
    for (int y = 3; y < 18; ++y) {
        for (int x = 3; x < 20; ++x) {
            const QColor c = image.pixelColor(x, y);
            QCOMPARE(c.red(), c.green());
            // The scan keeps to x 3 to 19 and y 3 to 17, inside the frame of the 65 by 21 box, so
            // the frame's own dark pixels do not count as text.
            QVERIFY2(c.red() >= 128,
                qPrintable(QString("text darker than grey at %1,%2").arg(x).arg(y)));
            // Smoothed glyph edges give lighter shades as well, so one pixel from 128 to 159 is
            // enough. Without this condition a box that painted no text at all would pass.
            grey = grey || c.red() < 160;
        }
    }
    QVERIFY(grey);
}

void tst_Platform::buttonKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("clicks");

    const Qt::KeyboardModifiers none = Qt::NoModifier, keypad = Qt::KeypadModifier;
    QTest::newRow("space") << int(Qt::Key_Space) << none << 1;
    QTest::newRow("return") << int(Qt::Key_Return) << none << 1;
    // What a keypad sends; some keyboards send its Enter without the modifier.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << keypad << 1;
    QTest::newRow("enter, no keypad") << int(Qt::Key_Enter) << none << 1;
    QTest::newRow("ctrl+return") << int(Qt::Key_Return)
                                 << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
    // Here keypad already has the column's flag type, so combining it with Ctrl keeps that type;
    // the lone enumerator in the row above needs the explicit conversion.
    QTest::newRow("ctrl+keypad enter") << int(Qt::Key_Enter) << (keypad | Qt::ControlModifier) << 0;
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << 0;
    QTest::newRow("letter") << int(Qt::Key_A) << none << 0;
}

void tst_Platform::buttonKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, clicks);

    QWidget window;
    auto *button = new TButton(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    // Created after the focus is set, so it counts only the clicks that the key below causes.
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // Sends both press and release, which matters for Space, since a button clicks on its release.
    QTest::keyClick(button, Qt::Key(key), modifiers);
    QCOMPARE(clicked.count(), clicks);
}

void tst_Platform::memoBehaviour()
{
    QWidget window;
    auto *memo = new TMemo(&window);
    auto *next = new TButton(&window);
    memo->setGeometry(0, 0, 113, 81);
    next->setGeometry(0, 90, 25, 25);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Checked while the memo is still empty: the bar is there before there is anything to scroll.
    QVERIFY(memo->verticalScrollBar()->isVisible());
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("one"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("two"));
    // Tab has to leave the memo rather than type into it: the text stays "one\ntwo" with no tab
    // character, and the focus lands on the button.
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(memo->toPlainText(), QStringLiteral("one\ntwo"));
    QCOMPARE(QApplication::focusWidget(), next);

    // A line too long for the box wraps instead of scrolling sideways.
    memo->setPlainText(QString(60, QLatin1Char('w')));
    QVERIFY(memo->document()->firstBlock().layout()->lineCount() > 1);
}

// Each text is long enough to wrap in a box 113 pixels wide, which the test insists on. The rows
// vary where a break is allowed, what stands before a long word and how many characters make up
// one visible glyph.
void tst_Platform::memoWrapsLikeStockTextBox_data()
{
    QTest::addColumn<QString>("text");

    const auto times = [](const QString &piece, int count) { return piece.repeated(count); };
    const QString x = QStringLiteral("x");
    QTest::newRow("one long word") << times(x, 3000);
    QTest::newRow("long word between short ones")
        << QStringLiteral("ab cd ") + times(x, 2000) + QStringLiteral(" ef gh ij");
    QTest::newRow("two long words") << times(x, 900) + QStringLiteral(" ") + times(x, 700);
    QTest::newRow("spaces before a long word") << QStringLiteral("   ") + times(x, 2000);
    QTest::newRow("bracket and space before a long word") << QStringLiteral("( ") + times(x, 1000);
    QTest::newRow("tab before a long word") << QStringLiteral("a\t") + times(x, 1000);
    // A no-break space offers no place to break, so these 1600 characters count as one word
    // although they look like 400 short ones.
    QTest::newRow("no-break spaces inside a long word") << times(QStringLiteral("abc\u00a0"), 400);
    // The opposite case: each of the 40 soft hyphens is a permitted break inside what otherwise
    // reads as a single word.
    QTest::newRow("soft hyphens inside a long word") << times(times(x, 50) + QChar(0xad), 40);
    QTest::newRow("ideographs, each a break") << times(QString::fromUtf8("中文字符"), 500);
    // Each emoji takes two QChars, so 1000 of them are 2000 positions, and a line must not start
    // between the two halves of a pair.
    QTest::newRow("emoji, surrogate pairs") << times(QString::fromUtf8("🎲"), 1000);
    QTest::newRow("right-to-left word") << times(QString::fromUtf8("א"), 1500);
    // Combining marks sit on the letter before them, so this word has 301 characters but is about
    // one letter wide. Length in characters therefore says nothing about whether a word fits the
    // line.
    const QString narrowWord = QStringLiteral("e") + times(QChar(0x301), 300);
    QTest::newRow("long but narrow: one letter, many marks")
        << times(narrowWord + QStringLiteral(" lorem ipsum dolor sit amet consectetur "), 10);
    // Several blocks, so the comparison also covers block positions; the closing line break leaves
    // an empty last block.
    QTest::newRow("long words on many lines")
        << times(times(x, 400) + QStringLiteral("\nshort line\n"), 6);
    QTest::newRow("ordinary sentences")
        << times(QStringLiteral("Ice: Wall of Static, 3 subroutines; bits 12 | "), 60);
}

// The box breaks its lines where Qt's stock text box does, whatever the text; only how long
// that takes differs.
void tst_Platform::memoWrapsLikeStockTextBox()
{
    QFETCH(QString, text);

    QWidget window;
    auto *memo = new TMemo(&window);
    auto *stock = new QPlainTextEdit(&window);
    // Wrap mode, scroll bar policies, margin and size are matched to the memo, because each of
    // them affects the width left for text or the choice of breaks. A difference in any one would
    // move the line breaks for reasons that have nothing to do with the layout.
    stock->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    stock->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    stock->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stock->document()->setDocumentMargin(memo->document()->documentMargin());
    memo->setGeometry(0, 0, 113, 81);
    stock->setGeometry(120, 0, 113, 81);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    memo->setPlainText(text);
    stock->setPlainText(text);
    const QList<QPair<int, int>> lines = wrappedLines(memo);
    // Guards against an empty comparison: two boxes that never wrapped would agree without showing
    // anything.
    QVERIFY(lines.size() > 1);
    QCOMPARE(lines, wrappedLines(stock));

    // Typed at the end, the block is laid out again, still the same way.
    memo->moveCursor(QTextCursor::End);
    stock->moveCursor(QTextCursor::End);
    memo->insertPlainText(QStringLiteral("yy"));
    stock->insertPlainText(QStringLiteral("yy"));
    QCOMPARE(wrappedLines(memo), wrappedLines(stock));
    // Nothing reaches past the right edge, so there is no sideways range to scroll even though the
    // bar is hidden.
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
}

void tst_Platform::imageDrawsNaturalSizeFromTopLeft()
{
    QTemporaryDir dir;
    QImage picture(4, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("p.png"));
    QVERIFY(picture.save(path));

    TPanel surface;
    TImage *image = showPicture(surface, QSize(20, 20), QRect(2, 2, 8, 5), path);
    QCOMPARE(image->pictureSize(), QSize(4, 6));

    const QImage shot = surface.grab().toImage();
    QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(5, 6), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(6, 2), green); // right of the picture, inside the box
    QCOMPARE(shot.pixelColor(2, 7), green); // picture's last row, cut by the box
}

void tst_Platform::pictureReadOrNotAsItsFileIs_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("size");

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage picture(3, 5, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 128));
    QVERIFY(picture.save(&buffer, "PNG"));

    QTest::newRow("picture") << png << QSize(3, 5);
    QTest::newRow("cut short") << png.left(png.size() / 2) << QSize(0, 0);
    QTest::newRow("not a picture") << QByteArray("just text") << QSize(0, 0);
    QTest::newRow("no file") << QByteArray() << QSize(0, 0);
}

// A picture that cannot be read, whole, is shown as nothing, by the image and by the icon.
void tst_Platform::pictureReadOrNotAsItsFileIs()
{
    QFETCH(QByteArray, content);
    QFETCH(QSize, size);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.png"));
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

    const QIcon icon = loadPicture(path);
    TPanel surface;
    TImage *image = showPicture(surface, QSize(10, 10), QRect(0, 0, 10, 10), path);
    const QImage shot = surface.grab().toImage();
    QCOMPARE(image->pictureSize(), size);
    QCOMPARE(icon.isNull(), size.isEmpty());
    QCOMPARE(icon.availableSizes(), size.isEmpty() ? QList<QSize>() : QList<QSize> {size});
    const QColor blended = size.isEmpty() ? green : QColor(5, 74, 15);
    QCOMPARE(shot.pixelColor(1, 1), blended);
}

void tst_Platform::labelFitsTextUnlessWrapped()
{
    TPanel surface;
    surface.setColor(green);
    auto *fitted = new TLabel(&surface);
    fitted->setGeometry(10, 10, 200, 40);
    fitted->setText(QStringLiteral("Hand Size"));
    auto *wrapped = new TLabel(&surface);
    wrapped->setGeometry(10, 60, 80, 33);
    wrapped->setAutoSize(false);
    wrapped->setWordWrap(true);
    wrapped->setText(QStringLiteral("a sentence long enough to need two lines"));
    fitted->fitText();
    wrapped->fitText();
    surface.resize(220, 120);
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));

    const QFontMetrics metrics(fitted->font());
    QCOMPARE(fitted->pos(), QPoint(10, 10));
    // A face with leading between lines adds it below the single line too.
    QCOMPARE(fitted->size(),
        metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, fitted->text()).size());
    QCOMPARE(fitted->width(), metrics.horizontalAdvance(fitted->text()));
    QCOMPARE(wrapped->geometry(), QRect(10, 60, 80, 33));
    // Without a colour of its own a label shows the surface behind it.
    QVERIFY(!fitted->autoFillBackground());
    QCOMPARE(surface.grab().toImage().pixelColor(fitted->geometry().bottomRight()), green);
}

void tst_Platform::boldHeadingIsBoldInEveryStandIn_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("systemFace");
    QTest::addColumn<bool>("thin");

    const QStringList tahoma {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
        QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")};
    const QString liberation = QStringLiteral("/usr/share/fonts/truetype/liberation/");
    // The regular face is either the system font's own or one asked for apart from it.
    QTest::newRow("DejaVu Sans, the system font's face")
        << QStringList() << QStringLiteral("DejaVu Sans") << true << false;
    QTest::newRow("Liberation Sans, apart from the system font")
        << QStringList {liberation + "LiberationSans-Regular.ttf",
               liberation + "LiberationSans-Bold.ttf"}
        << QStringLiteral("Liberation Sans") << false << false;
    // Debian's build of Wine's Tahoma Bold: the regular letters, only spaced wider.
    QTest::newRow("Wine's Tahoma, the system font's face")
        << tahoma << QStringLiteral("Tahoma") << true << true;
}

void tst_Platform::boldHeadingIsBoldInEveryStandIn()
{
    QFETCH(QStringList, files);
    QFETCH(QString, family);
    QFETCH(bool, systemFace);
    QFETCH(bool, thin);

    for (const QString &file : std::as_const(files))
        QVERIFY2(QFontDatabase::addApplicationFont(file) >= 0,
            qPrintable(file + QStringLiteral(": install the Debian package that holds it")));
    const QFont before = QApplication::font();
    const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
    if (systemFace) {
        QFont system = before;
        system.setFamily(family);
        QApplication::setFont(system);
        QCOMPARE(QFontInfo(system).family(), family);
    }
    const QString absent = QStringLiteral("Absent Heading Face ") + family;
    QFont::insertSubstitution(absent, family);

    const auto heading = [&absent](QFont::Weight weight) {
        auto *label = new TLabel;
        QFont font(absent);
        font.setPixelSize(27);
        font.setWeight(weight);
        label->setFont(font);
        label->setColor(Qt::white);
        label->setFontColor(Qt::black);
        label->setText(QStringLiteral("Hand Size"));
        label->fitText();
        return std::unique_ptr<TLabel>(label);
    };
    const auto bold = heading(QFont::Bold), regular = heading(QFont::Normal);
    QCOMPARE(QFontInfo(bold->font()).family(), family);
    QCOMPARE(QFontInfo(bold->font()).bold(), true);
    const auto ink = [](QWidget &widget) {
        const QImage shot = widget.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        qint64 total = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                total += 255 - shot.constScanLine(y)[x];
        return total;
    };
    // A face whose bold is no bolder is drawn thickened, a pen wider than its letters; a
    // bold that is bold is drawn as it is.
    const qint64 boldInk = ink(*bold), regularInk = ink(*regular);
    QVERIFY2(boldInk * 10 > regularInk * 11,
        qPrintable(QStringLiteral("%1 against %2").arg(boldInk).arg(regularInk)));
    QLabel plain;
    plain.setFont(bold->font());
    plain.setText(bold->text());
    QCOMPARE(bold->sizeHint().width() > plain.sizeHint().width(), thin);
}

void tst_Platform::standInHeadingDrawnAsItsFace_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QList<int>>("sizes");

    // Several sizes of one face in a row, as the board asks for its headings.
    QTest::newRow("DejaVu Sans, the board's heading sizes")
        << QString() << QStringLiteral("DejaVu Sans") << false << QList<int> {27, 19, 16, 13};
    QTest::newRow("DejaVu Sans, underlined")
        << QString() << QStringLiteral("DejaVu Sans") << true << QList<int> {19, 27, 9};
    QTest::newRow("Liberation Sans, underlined, from small to large")
        << QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf")
        << QStringLiteral("Liberation Sans") << true << QList<int> {13, 16, 40};
}

void tst_Platform::standInHeadingDrawnAsItsFace()
{
    QFETCH(QString, file);
    QFETCH(QString, family);
    QFETCH(bool, underline);
    QFETCH(QList<int>, sizes);

    if (!file.isEmpty())
        QVERIFY2(QFontDatabase::addApplicationFont(file) >= 0,
            qPrintable(file + QStringLiteral(": install the Debian package that holds it")));
    // A comma would make the name a list of families.
    const QString absent
        = QStringLiteral("Absent Face ") + QString::fromUtf8(QTest::currentDataTag()).remove(u',');
    QFont::insertSubstitution(absent, family);

    const QString text = QStringLiteral("Hand Size");
    const auto fontOf = [underline](const QString &name, int pixels) {
        QFont font(name);
        font.setPixelSize(pixels);
        font.setBold(true);
        font.setUnderline(underline);
        return font;
    };
    const QRect place(8, 8, 200, 60);
    const auto white = [&place] {
        QImage picture(place.size() + QSize(16, 16), QImage::Format_RGB32);
        picture.fill(Qt::white);
        return picture;
    };
    // The system's own drawing of the text in the face, raised by some rows, in a box.
    const auto systemDrawing = [&](const QFont &font, int lift, QSize box) {
        QImage picture = white();
        QPainter painter(&picture);
        painter.setClipRect(QRect(place.topLeft(), box));
        painter.translate(place.x(), place.y() - lift);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(), box), Qt::AlignLeft | Qt::AlignTop, text);
        return picture;
    };
    for (const int pixels : std::as_const(sizes)) {
        TLabel heading;
        heading.setFont(fontOf(absent, pixels));
        heading.setFontColor(Qt::black);
        heading.setText(text);
        heading.fitText();
        QCOMPARE(QFontInfo(heading.font()).family(), family);
        const QFont face = fontOf(family, pixels);
        QCOMPARE(heading.width(),
            QFontMetrics(face).boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, text).width());

        // Drawn from its first row of ink, as the system draws it in the face.
        const QImage unraised = systemDrawing(face, 0, place.size());
        int lift = 0;
        while (lift < place.height()) {
            const auto *row = reinterpret_cast<const QRgb *>(unraised.constScanLine(8 + lift));
            if (std::any_of(row, row + unraised.width(), [](QRgb p) { return p != 0xffffffff; }))
                break;
            ++lift;
        }
        QVERIFY(lift < place.height());
        QImage drawn = white();
        QPainter painter(&drawn);
        heading.render(&painter, place.topLeft(), QRegion(), QWidget::DrawChildren);
        painter.end();
        QCOMPARE(drawn, systemDrawing(face, lift, heading.size()));
    }
}

void tst_Platform::formConvertsPointsToWholePixels_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixels");

    // Pixels are points * 96 / 72, rounded to the nearest: 8 points give 10.67 and so 11, 10 give
    // 13.33 and so 13, 14 give 18.67 and so 19.
    QTest::newRow("8") << 8 << 11;
    QTest::newRow("10") << 10 << 13;
    QTest::newRow("12") << 12 << 16;
    QTest::newRow("14") << 14 << 19;
    QTest::newRow("20") << 20 << 27;
}

void tst_Platform::formConvertsPointsToWholePixels()
{
    QFETCH(int, points);
    QFETCH(int, pixels);

    TForm form;
    form.setCentralWidget(new QWidget);
    auto *child = new TLabel(form.centralWidget());
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(points);
    // The font is set on the child itself and before realize, which is the step that turns point
    // sizes into pixel sizes.
    child->setFont(font);
    form.realize();
    // The expected pixels hold only at 96 dots per inch, so another resolution fails here with a
    // clear cause rather than as a wrong font size.
    QCOMPARE(form.logicalDpiY(), 96);
    QCOMPARE(child->font().pixelSize(), pixels);
}

void tst_Platform::formPlacesChildrenInsidePanelBorders()
{
    TForm form;
    form.setCentralWidget(new QWidget);
    form.setClientSize(QSize(300, 200));
    form.setDesignPosition(QPoint(30, 40));
    auto *side = new TPanel(form.centralWidget());
    side->setGeometry(0, 0, 249, 200);
    auto *box = new TPanel(side);
    box->setGeometry(16, 56, 85, 81);
    auto *field = new TEdit(box);
    field->setGeometry(8, 8, 65, 21);
    auto *bevelled = new TPanel(form.centralWidget());
    bevelled->setBorderStyle(TPanel::NoBorder);
    bevelled->setGeometry(250, 0, 40, 40);
    auto *inside = new TButton(bevelled);
    inside->setGeometry(8, 8, 10, 10);
    form.realize();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.appliedScale().value(), 1.0);
    QCOMPARE(field->mapTo(&form, QPoint(0, 0)) - form.centralWidget()->pos(), QPoint(28, 68));
    QCOMPARE(field->size(), QSize(65, 21));
    QCOMPARE(inside->pos(), QPoint(8, 8));
    QCOMPARE(form.centralWidget()->size(), QSize(300, 200));
    QCOMPARE(form.pos(), QPoint(30, 40));
    // The client area is fixed: a resize request does not change it.
    form.resize(500, 500);
    QCOMPARE(form.centralWidget()->size(), QSize(300, 200));
}

void tst_Platform::formLaysItselfOutOnlyWhenAsked()
{
    TForm form;
    form.setCentralWidget(new QWidget);
    form.setClientSize(QSize(200, 100));
    form.setBorderStyle(TForm::Dialog);
    auto *panel = new TPanel(form.centralWidget());
    panel->setGeometry(0, 0, 120, 80);
    auto *heading = new TLabel(panel);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(14);
    heading->setFont(font);
    heading->setText(QStringLiteral("Hand Size"));
    heading->setGeometry(8, 8, 30, 10);

    // Polished, as Qt Designer polishes the widgets it shows, the window keeps its
    // definition: what Designer saves is what it read.
    form.ensurePolished();
    QCOMPARE(heading->font().pointSize(), 14);
    QCOMPARE(heading->geometry(), QRect(8, 8, 30, 10));
    QVERIFY(!form.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));

    form.realize();
    QCOMPARE(heading->font().pixelSize(), 19);
    QCOMPARE(heading->pos(), QPoint(10, 10));
    QCOMPARE(heading->size(), heading->sizeHint());
    QVERIFY(heading->size() != QSize(30, 10));
    QVERIFY(form.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
}

void tst_Platform::formScalesForTheScreenNotTheFace_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("points");

    QTest::newRow("present, larger") << true << 16;
    QTest::newRow("present, design size") << true << 8;
    QTest::newRow("substituted, larger") << false << 16;
    QTest::newRow("substituted, design size") << false << 8;
}

void tst_Platform::formScalesForTheScreenNotTheFace()
{
    QFETCH(bool, present);
    QFETCH(int, points);

    // Whatever face stands in for the absent one is itself present under its own name.
    const QString absent = QStringLiteral("MS Sans Serif");
    const QString family = present ? QFontInfo(QFont(absent)).family() : absent;
    // Wine 10 gives every prefix its own "MS Sans Serif", as Windows has one: there is no
    // stand-in to scale by.
    if (present && family.compare(absent, Qt::CaseInsensitive) == 0)
        QSKIP("MS Sans Serif is installed here, so no face stands in for it");

    TForm form;
    form.setCentralWidget(new QWidget);
    form.setClientSize(QSize(130, 260));
    QFont font(family);
    font.setPointSize(points);
    form.setFont(font);
    auto *button = new TButton(form.centralWidget());
    button->setGeometry(13, 26, 39, 52);
    form.realize();

    // A larger face, even one present under the name the definition gives, leaves the
    // window's places and sizes as they are on a screen of 96 pixels per inch.
    QCOMPARE(form.logicalDpiY(), 96);
    QVERIFY(QFontMetrics(form.font()).height() != 13 || points == 8);
    QCOMPARE(form.appliedScale().value(), 1.0);
    QCOMPARE(button->geometry(), QRect(13, 26, 39, 52));
    QCOMPARE(form.centralWidget()->size(), QSize(130, 260));
}

void tst_Platform::centredPosition_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("expected");

    // Half the spare space, with the fraction dropped: (1280 - 311) / 2 = 484.5 gives 484, and
    // (800 - 276) / 2 = 262.
    QTest::newRow("even") << QSize(1280, 800) << QSize(311, 276) << QPoint(484, 262);
    QTest::newRow("halves truncated") << QSize(1281, 801) << QSize(310, 276) << QPoint(485, 262);
    QTest::newRow("exact fit") << QSize(311, 276) << QSize(311, 276) << QPoint(0, 0);
    // Where the window is larger than the screen the spare space is negative, and the place
    // becomes 0 so that the top-left corner stays visible. The next row shows that each axis is
    // handled on its own.
    QTest::newRow("screen too small") << QSize(300, 200) << QSize(317, 305) << QPoint(0, 0);
    QTest::newRow("too narrow only") << QSize(300, 800) << QSize(317, 305) << QPoint(0, 247);
}

void tst_Platform::centredPosition()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(QPoint, expected);

    QCOMPARE(TForm::centredPosition(screen, window), expected);
}

void tst_Platform::reachablePosition_data()
{
    // The window is 604 by 435, designed for (189, 103), so it ends at (793, 538). A screen that
    // ends sooner pulls it back by just the shortfall: 640 wide gives 640 - 604 = 36. The top-left
    // corner of the available area wins when both ends cannot fit.
    QTest::addColumn<QRect>("available");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPoint>("origin"); // the screen's top-left corner
    QTest::addColumn<QPoint>("expected");

    // The board's outer size and designed place, on screens of several sizes and shapes.
    QTest::newRow("fits") << QRect(0, 0, 1280, 800) << 1.0 << QPoint() << QPoint(189, 103);
    QTest::newRow("exactly fits") << QRect(0, 0, 793, 538) << 1.0 << QPoint() << QPoint(189, 103);
    QTest::newRow("a pixel short each way")
        << QRect(0, 0, 792, 537) << 1.0 << QPoint() << QPoint(188, 102);
    QTest::newRow("640 x 480") << QRect(0, 0, 640, 480) << 1.0 << QPoint() << QPoint(36, 45);
    QTest::newRow("too low only") << QRect(0, 0, 1366, 512) << 1.0 << QPoint() << QPoint(189, 77);
    QTest::newRow("smaller than the window")
        << QRect(0, 0, 500, 400) << 1.0 << QPoint() << QPoint(0, 0);
    QTest::newRow("panel at the top")
        << QRect(0, 30, 1366, 482) << 1.0 << QPoint() << QPoint(189, 77);
    // The area ends at 430, which would put the window at 430 - 435 = -5, under the panel; the
    // area's top, 30, takes over. Across, 800 is wide enough and the designed 189 stays.
    QTest::newRow("panel at the top, too short")
        << QRect(0, 30, 800, 400) << 1.0 << QPoint() << QPoint(189, 30);
    QTest::newRow("panel at the left, fits")
        << QRect(48, 0, 1232, 800) << 1.0 << QPoint() << QPoint(189, 103);
    QTest::newRow("second screen, designed place off it")
        << QRect(1280, 0, 1280, 800) << 1.0 << QPoint(1280, 0) << QPoint(1280, 103);
    // Scaled, the areas as Qt gives them in logical pixels, rounded to the nearest: 906 x 653
    // device pixels must fit in what is surely there. 533 may be 799 or 800 device pixels,
    // so only 799 count.
    QTest::newRow("1366 x 768 at 1.5")
        << QRect(0, 0, 911, 512) << 1.5 << QPoint() << QPoint(189, 76);
    QTest::newRow("910 x 512 at 1.5")
        << QRect(0, 0, 910, 512) << 1.5 << QPoint() << QPoint(189, 76);
    // With 799 device pixels the window may start at 799 - 653 = 146 at the latest. 97 * 1.5 =
    // 145.5 rounds to 146 and fits; 98 gives 147 and does not.
    QTest::newRow("1280 x 800 at 1.5")
        << QRect(0, 0, 853, 533) << 1.5 << QPoint() << QPoint(189, 97);
    QTest::newRow("1024 x 768 at 1.5")
        << QRect(0, 0, 683, 512) << 1.5 << QPoint() << QPoint(78, 76);
    QTest::newRow("1024 x 700 at 1.5")
        << QRect(0, 0, 683, 467) << 1.5 << QPoint() << QPoint(78, 31);
    QTest::newRow("1000 x 700 at 1.5")
        << QRect(0, 0, 667, 467) << 1.5 << QPoint() << QPoint(62, 31);
    QTest::newRow("fits at 1.5") << QRect(0, 0, 800, 540) << 1.5 << QPoint() << QPoint(189, 103);
    // 819 logical pixels can only be 1024 device ones at 125 %.
    QTest::newRow("1024 x 768 at 1.25")
        << QRect(0, 0, 819, 614) << 1.25 << QPoint() << QPoint(189, 103);
    // Shows that the fit is judged after rounding to device pixels: 448 * 1.25 = 560, less the
    // window's 544 leaves 16, and 13 * 1.25 = 16.25 rounds to 16. Simply dropping the fraction of
    // 16 / 1.25 = 12.8 would give 12.
    QTest::newRow("1024 x 560 at 1.25, exactly full")
        << QRect(0, 0, 819, 448) << 1.25 << QPoint() << QPoint(189, 13);
    // A panel of 25 device pixels shows as 17 logical ones, which could be 26.
    QTest::newRow("panel at the top at 1.5")
        << QRect(0, 17, 683, 495) << 1.5 << QPoint() << QPoint(78, 76);
    // At 300 % a panel of 4 device pixels shows as 1 logical one; 3 would be under it.
    QTest::newRow("panel at the top at 3, too short")
        << QRect(0, 1, 400, 300) << 3.0 << QPoint() << QPoint(0, 2);
    QTest::newRow("second screen at 1.5, too narrow")
        << QRect(1280, 0, 683, 512) << 1.5 << QPoint(1280, 0) << QPoint(1280, 76);
    // Scaled from its own corner: at an odd place the rounding falls otherwise.
    QTest::newRow("screen left of the first at 1.5")
        << QRect(-501, 0, 683, 512) << 1.5 << QPoint(-501, 0) << QPoint(-423, 76);
}

void tst_Platform::reachablePosition()
{
    QFETCH(QRect, available);
    QFETCH(qreal, ratio);
    QFETCH(QPoint, origin);
    QFETCH(QPoint, expected);

    // Kept the same for every row, so the rows differ only in the screen.
    const QPoint designed(189, 103);
    const QSize window(604, 435);
    QCOMPARE(TForm::reachablePosition(available, designed, window, ratio, origin), expected);
}

void tst_Platform::errorBoxShowsFailureAndLoopGoesOn()
{
    QWidget window;
    auto *failing = new TButton(&window);
    auto *working = new TButton(&window);
    working->move(0, 30);
    connect(failing, &QAbstractButton::clicked, [] {
        try {
            throw std::runtime_error("The dice fell off the table");
        } catch (const std::exception &failure) {
            TApplication::instance()->showException(failure);
        }
    });
    QSignalSpy worked(working, &QAbstractButton::clicked);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The second round shows that the first failure left the application working: the box opens
    // again, and the other button still responds after it.
    for (int round = 0; round < 2; ++round) {
        bool seen = false;
        expectMessageBox(
            [](QMessageBox *box) {
                QCOMPARE(box->windowTitle(), QStringLiteral("Pellimar"));
                QCOMPARE(box->text(), QStringLiteral("The dice fell off the table."));
                QCOMPARE(box->icon(), QMessageBox::Critical);
            },
            &seen);
        // Returns only once the box has been closed by the armed timer, so seen is already settled
        // on the next line.
        QTest::mouseClick(failing, Qt::LeftButton);
        QVERIFY(seen);
        // The handler's own catch showed it; nothing unwound through the toolkit.
        QCOMPARE(TApplication::instance()->lastResortCatches(), 0);
        QTest::mouseClick(working, Qt::LeftButton);
        QCOMPARE(worked.count(), round + 1);
    }
}

void tst_Platform::lastResortCatchesWhatNoHandlerDid_data()
{
    QTest::addColumn<bool>("standard");
    QTest::newRow("standard exception") << true;
    QTest::newRow("anything else") << false;
}

// A failure outside any handler still ends in the error box, and the loop goes on.
void tst_Platform::lastResortCatchesWhatNoHandlerDid()
{
    QFETCH(bool, standard);
    class Failing : public QObject
    {
    public:
        explicit Failing(bool standard)
            : m_standard(standard)
        { }
        bool event(QEvent *event) override
        {
            // Only the user event throws; other events the object receives go on to QObject as
            // usual.
            if (event->type() == QEvent::User) {
                if (m_standard)
                    throw std::runtime_error("Nobody caught this");
                // An int has no message to show, so the box has to find its own wording for this
                // row.
                throw 42;
            }
            return QObject::event(event);
        }

    private:
        bool m_standard;
    };
    Failing failing(standard);
    // The count carries over from row to row, so the test compares against its value here rather
    // than a fixed number.
    const int before = TApplication::instance()->lastResortCatches();
    bool seen = false;
    QString text;
    expectMessageBox([&text](QMessageBox *box) { text = box->text(); }, &seen);
    QEvent event(QEvent::User);
    // Delivered at once, inside this call. That the call returns at all shows the exception was
    // stopped on the way, and by then the box has been opened and closed.
    QCoreApplication::sendEvent(&failing, &event);
    QVERIFY(seen);
    if (standard) {
        QCOMPARE(text, QStringLiteral("Nobody caught this."));
    } else {
        // The wording is left open for a failure without a message. It must be more than a lone
        // full stop, so an empty text with the stop added would fail.
        QVERIFY(text.endsWith(QLatin1Char('.')));
        QVERIFY(text.size() > 1);
    }
    QCOMPARE(TApplication::instance()->lastResortCatches(), before + 1);
}

PELLIMAR_TEST_MAIN(tst_Platform)
#include "tst_platform.moc"

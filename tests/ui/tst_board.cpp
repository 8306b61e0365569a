// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "support/boardfixture.h"
#include "support/boardtable.h"
#include "support/testmain.h"

#include "platform/controls/tbutton.h"
#include "platform/controls/tedit.h"
#include "platform/controls/timage.h"
#include "platform/controls/tlabel.h"
#include "platform/controls/tmemo.h"
#include "platform/controls/tpanel.h"

#include <QAction>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <memory>

class tst_Board : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void firstFocusAndSpaceRightAfterStart();
    void window();
    void clientAreaFollowsDensity();
    void controls_data();
    void controls();
    void fonts_data();
    void fonts();
    void stackingOrder();
    void headingsStandClearOfTheBoxesBelow();
    void notesStartingLines_data();
    void notesStartingLines();
    void buttonsStepOnlyTheirCounter_data();
    void buttonsStepOnlyTheirCounter();
    void clicksOnFieldsAndHeadingsDoNothing();
    void tabOrder();
    void f10OpensTheHelpMenu_data();
    void f10OpensTheHelpMenu();
    void notesTakeTyping();
    void diceRollsTheFixedSequence();
    void failureInHandlerShowsErrorBox_data();
    void failureInHandlerShowsErrorBox();

private:
    // A second board that no test clicks or types into, for what the board starts with.
    std::unique_ptr<TForm1> m_untouched;
};

void tst_Board::initTestCase()
{
    m_untouched = std::make_unique<TForm1>();
    m_untouched->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_untouched.get()));
    createWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

// Tests that leave another window active (the error box) do not take the board's keys away
// from the next.
void tst_Board::init()
{
    if (!Form1->isActiveWindow()) {
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
}

void tst_Board::firstFocusAndSpaceRightAfterStart()
{
    // A board of its own, so that no earlier test has moved the focus.
    TForm1 board;
    board.show();
    QVERIFY(QTest::qWaitForWindowActive(&board));
    const QString first = boardtable::board().tabOrder.first();
    QCOMPARE(QApplication::focusWidget(), control(&board, first));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    const boardtable::Control &button = boardtable::board().control(first);
    const boardtable::Control &field = boardtable::board().control(button.steps);
    auto *display = control<QLineEdit>(&board, field.name);
    QCOMPARE(display->text(), QString::number(field.text.toInt() + button.by));
    QTest::mouseClick(
        control(&board, boardtable::board().counter(field.name).minus->name), Qt::LeftButton);
    QCOMPARE(display->text(), field.text);
}

void tst_Board::window()
{
    const boardtable::Board &table = boardtable::board();
    QCOMPARE(Form1->windowTitle(), table.caption);
    QCOMPARE(Form1->centralWidget()->size(), table.clientSize);
    QCOMPARE(Form1->centralWidget()->y(), Form1->menuBar()->height());
    QCOMPARE(Form1->size(), table.clientSize + QSize(0, Form1->menuBar()->height()));
    QCOMPARE(Form1->pos(), table.position);
    QCOMPARE(Form1->centralWidget()->palette().color(QPalette::Window), QColor(Qt::black));
    QVERIFY(!Form1->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    QVERIFY(Form1->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());

    const QList<QAction *> menus = Form1->menuBar()->actions();
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus[0]->text(), QStringLiteral("Help"));
    const QList<QAction *> items = menus[0]->menu()->actions();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0]->objectName(), QStringLiteral("About1"));
    QCOMPARE(items[0]->text(), QStringLiteral("About"));
    QVERIFY(items[0]->shortcut().isEmpty());
}

void tst_Board::clientAreaFollowsDensity()
{
    // The density reaches the window as Qt's device pixel ratio, or, with Qt's scaling off,
    // as logical pixels per inch; either way the area in device pixels is the same.
    const qreal ratio = Form1->devicePixelRatioF();
    const qreal dpi = Form1->screen()->logicalDotsPerInchY() * ratio;
    if (qEnvironmentVariableIsSet("PELLIMAR_SCREEN_DPI"))
        QCOMPARE(dpi, qEnvironmentVariable("PELLIMAR_SCREEN_DPI").toDouble());
    const QSize design = boardtable::board().clientSize;
    QCOMPARE(Form1->centralWidget()->size() * ratio, design * (dpi / 96));
}

void tst_Board::controls_data()
{
    QTest::addColumn<QString>("name");
    for (const boardtable::Control &each : boardtable::board().controls)
        QTest::newRow(qPrintable(each.name)) << each.name;
}

void tst_Board::controls()
{
    QFETCH(QString, name);
    const boardtable::Board &table = boardtable::board();
    const boardtable::Control &expected = table.control(name);

    QWidget *widget = control(m_untouched.get(), name);
    QCOMPARE(widget->metaObject()->className(), expected.kind);
    QCOMPARE(widget->parentWidget()->objectName(), expected.parent);
    QCOMPARE(widget->pos(), table.positionInParent(expected));
    // Headings fit their text, so only their corner is fixed.
    if (expected.kind == "TLabel")
        QCOMPARE(widget->size(), widget->sizeHint());
    else
        QCOMPARE(widget->size(), expected.geometry.size());
    QCOMPARE(widget->accessibleName(), expected.accessibleName);

    if (expected.kind == "TPanel") {
        QCOMPARE(static_cast<TPanel *>(widget)->color().name(), expected.colour);
        QCOMPARE(static_cast<TPanel *>(widget)->borderStyle(), TPanel::Single);
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    } else if (expected.kind == "TEdit") {
        QCOMPARE(static_cast<TEdit *>(widget)->text(), expected.text);
        QVERIFY(!widget->isEnabled());
    } else if (expected.kind == "TButton" || expected.kind == "TLabel") {
        QCOMPARE(widget->property("text").toString(), expected.text);
    } else if (expected.kind == "TImage") {
        QCOMPARE(static_cast<TImage *>(widget)->picture(), expected.picture);
        QVERIFY(!static_cast<TImage *>(widget)->pictureSize().isEmpty());
    }
}

void tst_Board::fonts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QColor>("textColour");

    const QString heading = "Copperplate Gothic Bold", system = "MS Sans Serif";
    QTest::newRow("Label1") << heading << 19 << true << QColor(Qt::black);
    QTest::newRow("Label3") << heading << 19 << true << QColor(Qt::black);
    QTest::newRow("Label7") << heading << 16 << false << QColor(Qt::black);
    QTest::newRow("Label5") << heading << 16 << false << QColor(Qt::black);
    QTest::newRow("Label6") << heading << 16 << false << QColor(Qt::black);
    QTest::newRow("Label4") << heading << 16 << false << QColor(Qt::black);
    QTest::newRow("Label8") << heading << 16 << false << QColor(Qt::black);
    QTest::newRow("Label9") << heading << 13 << false << QColor(Qt::black);
    QTest::newRow("Label10") << heading << 13 << false << QColor(Qt::black);
    QTest::newRow("Bits") << heading << 27 << true << QColor(192, 192, 192);
    QTest::newRow("RAPlus") << system << 19 << false << QColor(Qt::black);
    QTest::newRow("Button4") << system << 19 << false << QColor(Qt::black);
    QTest::newRow("Role") << system << 11 << false << QColor(Qt::black);
    QTest::newRow("Dice") << system << 11 << false << QColor(128, 128, 128);
    QTest::newRow("MU") << system << 11 << false << QColor(128, 128, 128);
    QTest::newRow("Other") << system << 11 << false << QColor(Qt::black);
}

void tst_Board::fonts()
{
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, underline);
    QFETCH(QColor, textColour);

    QWidget *widget = control(QTest::currentDataTag());
    const QFont font = widget->font();
    QCOMPARE(font.family(), family);
    // A substitute for the heading face may give up a size or two to clear the box below.
    if (family == "Copperplate Gothic Bold" && QFontInfo(font).family() != family)
        QVERIFY2(font.pixelSize() <= pixels && font.pixelSize() >= pixels - 2,
            qPrintable(QString::number(font.pixelSize())));
    else
        QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(font.underline(), underline);
    QCOMPARE(font.bold(), family != "MS Sans Serif");
    const QPalette::ColorRole role = qobject_cast<TLabel *>(widget) ? QPalette::WindowText
        : qobject_cast<QAbstractButton *>(widget)                   ? QPalette::ButtonText
                                                                    : QPalette::Text;
    QCOMPARE(
        widget->palette().color(widget->isEnabled() ? QPalette::Active : QPalette::Disabled, role),
        textColour);
}

void tst_Board::stackingOrder()
{
    const auto order = [](const char *parent) {
        QStringList names;
        for (QObject *child : control(parent)->children())
            if (child->isWidgetType())
                names << child->objectName();
        return names.join(' ');
    };
    QCOMPARE(
        order("centralwidget"), "Image3 Bits Image4 Image6 Panel1 Panel2 Panel3 Panel4 Dice Role");
    QCOMPARE(order("Panel1"),
        "Image1 Label1 Image5 Label4 Label5 Label6 Label7 Label9 "
        "Panel5 Panel6 Panel7 Other Panel8");
    QCOMPARE(order("Panel2"),
        "Image2 Label3 Image9 Label8 Label10 Panel9 DataFort Memo1 Memo2 "
        "Memo3 Memo4 Memo5 Notes");
    QCOMPARE(order("Panel5"), "MU MUPlus MUMinus");
    QCOMPARE(control<TLabel>("Bits")->color(), QColor(Qt::black));
}

namespace {

// Where the heading's glyphs and underline fall on the screen, in device pixels of its parent:
// what differs from its own background, if it has one.
QRect inkOf(TLabel *label)
{
    const qreal ratio = label->devicePixelRatioF();
    QImage image(label->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRgb background = label->autoFillBackground() ? label->color().rgba() : 0;
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0 && image.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return ink.translated(label->pos() * ratio);
}

// The same, with room to spare to the right and below, where a label's text could be cut.
QRect uncutInkOf(TLabel *label)
{
    const QSize fitted = label->size();
    label->resize(fitted * 2);
    const QRect ink = inkOf(label);
    label->resize(fitted);
    return ink;
}

} // namespace

void tst_Board::headingsStandClearOfTheBoxesBelow()
{
    // Substitute faces have descenders and other heights than the absent heading face.
    const QString cut = QStringLiteral("%1 shows %2 of its ink %3");
    const QString covered = QStringLiteral("%1 with its ink at %2 touches %3 at %4");
    const auto rect = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QStringList faults;
    for (TLabel *heading : Form1->centralWidget()->findChildren<TLabel *>()) {
        const qreal ratio = heading->devicePixelRatioF();
        const QRect ink = inkOf(heading);
        const QRect uncut = uncutInkOf(heading);
        if (ink != uncut)
            faults << cut.arg(heading->objectName(), rect(ink), rect(uncut));
        for (QObject *child : heading->parentWidget()->children()) {
            auto *other = qobject_cast<QWidget *>(child);
            if (!other || other == heading)
                continue;
            // A row of background between them, or the text would seem to stand on the box.
            const QRect box(other->pos() * ratio, other->size() * ratio);
            if (ink.adjusted(0, 0, 0, 1).intersects(box))
                faults << covered.arg(
                    heading->objectName(), rect(ink), other->objectName(), rect(box));
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void tst_Board::notesStartingLines_data()
{
    QTest::addColumn<QStringList>("lines");
    for (const boardtable::Control *memo : boardtable::board().ofKind("TMemo"))
        QTest::newRow(qPrintable(memo->name)) << memo->lines;
}

void tst_Board::notesStartingLines()
{
    QFETCH(QStringList, lines);

    auto *memo = control<TMemo>(m_untouched.get(), QLatin1String(QTest::currentDataTag()));
    QCOMPARE(memo->toPlainText().split('\n'), lines);
    // Each starting line, the rules of hyphens included, fits the box's width unwrapped.
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
}

void tst_Board::buttonsStepOnlyTheirCounter_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("start");
    const boardtable::Board &table = boardtable::board();
    for (const boardtable::Control *button : table.ofKind("TButton")) {
        if (!button->steps.isEmpty())
            QTest::newRow(qPrintable(button->name))
                << button->name << button->steps << button->by << table.control(button->steps).text;
    }
    // Counts go below zero and come back through it.
    QTest::newRow("RAMinus below zero") << "RAMinus"
                                        << "RA" << -1 << "0";
    QTest::newRow("RAPlus back through zero") << "RAPlus"
                                              << "RA" << +1 << "-2";
}

void tst_Board::buttonsStepOnlyTheirCounter()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(int, delta);
    QFETCH(QString, start);

    control<QLineEdit>(field)->setText(start);
    QMap<QString, QString> expected = counterTexts();
    for (int click = 0; click < 3; ++click) {
        clickAt(control(button));
        expected[field] = QString::number(expected[field].toInt() + delta);
        QCOMPARE(counterTexts(), expected);
    }
}

void tst_Board::clicksOnFieldsAndHeadingsDoNothing()
{
    const QMap<QString, QString> before = counterTexts();
    const QString dice = fieldText("Dice");
    for (const char *name : {"MU", "CB", "Dice", "Label5", "Bits", "Image3", "Panel6", "Label8"})
        clickAt(control(name));
    QCOMPARE(counterTexts(), before);
    QCOMPARE(fieldText("Dice"), dice);
}

void tst_Board::tabOrder()
{
    const QStringList &order = boardtable::board().tabOrder;
    const auto walk = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, qsizetype steps) {
        control(qPrintable(order.first()))->setFocus(Qt::OtherFocusReason);
        QStringList visited {QApplication::focusWidget()->objectName()};
        for (qsizetype i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            visited << QApplication::focusWidget()->objectName();
        }
        return visited;
    };
    QStringList reversed(order.rbegin(), order.rend());
    // Round the whole order and once more past the end, both ways.
    const QStringList forward = order + order.mid(0, 2);
    const QStringList backward = order.mid(0, 1) + reversed + QStringList {order.last()};
    QCOMPARE(walk(Qt::Key_Tab, Qt::NoModifier, order.size() + 1), forward);
    QCOMPARE(walk(Qt::Key_Backtab, Qt::ShiftModifier, order.size() + 1), backward);
}

void tst_Board::f10OpensTheHelpMenu_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("from a button") << "HSPlus";
    QTest::newRow("from a notes box") << "Memo3";
}

void tst_Board::f10OpensTheHelpMenu()
{
    QFETCH(QString, focus);

    QWidget *start = control(qPrintable(focus));
    start->setFocus(Qt::OtherFocusReason);
    const QString notes = control<TMemo>("Memo3")->toPlainText();
    QTest::keyClick(start, Qt::Key_F10);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("Help"));
    QVERIFY(menu->activeAction());
    QCOMPARE(menu->activeAction()->objectName(), QStringLiteral("About1"));
    // Enter takes the chosen item, Help > About.
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(aboutBox() && aboutBox()->isVisible());
    aboutBox()->close();
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(control<TMemo>("Memo3")->toPlainText(), notes);
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void tst_Board::notesTakeTyping()
{
    auto *notes = control<TMemo>("Notes");
    clickAt(notes);
    QCOMPARE(QApplication::focusWidget(), notes);
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, QStringLiteral("Worm x2"));
    QVERIFY(notes->toPlainText().endsWith(QStringLiteral("---------\nWorm x2")));
}

void tst_Board::diceRollsTheFixedSequence()
{
    // This is the only test in this process that rolls, so it sees the sequence from the start.
    QStringList expected;
    for (int face : boardtable::board().rolls)
        expected << QString::number(face);
    QStringList shown;
    const QMap<QString, QString> before = counterTexts();
    for (int i = 0; i < expected.size(); ++i) {
        clickAt(control("Role"));
        shown << fieldText("Dice");
    }
    QCOMPARE(shown, expected);
    QCOMPARE(counterTexts(), before);
}

void tst_Board::failureInHandlerShowsErrorBox_data()
{
    QTest::addColumn<QString>("malformed");
    QTest::newRow("letter") << QStringLiteral("x");
    // The field's text crosses to the rules and back into the message as UTF-8.
    QTest::newRow("digit and accent") << QString::fromUtf8("5\xc3\xa9");
}

void tst_Board::failureInHandlerShowsErrorBox()
{
    QFETCH(QString, malformed);
    const QString tags = fieldText("Tags");
    control<QLineEdit>("Tags")->setText(malformed);
    QString caption, text;
    QTimer::singleShot(0, qApp, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    clickAt(control("TagsPlus"));
    QCOMPARE(caption, QStringLiteral("Pellimar"));
    QCOMPARE(text,
        QStringLiteral("'%1' is not a whole number from -2147483648 to 2147483647.")
            .arg(malformed));
    QCOMPARE(fieldText("Tags"), malformed);

    // The loop goes on: other buttons still work.
    const QString hs = fieldText("HS");
    clickAt(control("HSPlus"));
    QCOMPARE(fieldText("HS"), QString::number(hs.toInt() + 1));
    control<QLineEdit>("Tags")->setText(tags);
}

PELLIMAR_TEST_MAIN(tst_Board)
#include "tst_board.moc"

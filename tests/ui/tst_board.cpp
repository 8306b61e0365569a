#include "boardfixture.h"
#include "support/testmain.h"

#include "platform/tbutton.h"
#include "platform/tedit.h"
#include "platform/timage.h"
#include "platform/tlabel.h"
#include "platform/tmemo.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

namespace {

const QStringList counters {"RA", "HS", "Tags", "MU", "RB", "CA", "CB"};

QMap<QString, QString> counterTexts()
{
    QMap<QString, QString> texts;
    for (const QString &name : counters)
        texts[name] = fieldText(qPrintable(name));
    return texts;
}

} // namespace

class tst_Board : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstFocusAndSpaceRightAfterStart();
    void window();
    void controls_data();
    void controls();
    void fonts_data();
    void fonts();
    void stackingOrder();
    void notesStartingLines_data();
    void notesStartingLines();
    void buttonsStepOnlyTheirCounter_data();
    void buttonsStepOnlyTheirCounter();
    void clicksOnFieldsAndHeadingsDoNothing();
    void countersGoBelowZeroAndBack();
    void tabOrder();
    void notesTakeTyping();
    void diceRollsTheFixedSequence();
    void failureInHandlerShowsErrorBox();
};

void tst_Board::initTestCase()
{
    createWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void tst_Board::firstFocusAndSpaceRightAfterStart()
{
    QCOMPARE(QApplication::focusWidget(), control("MUPlus"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(fieldText("MU"), QStringLiteral("5"));
    QTest::mouseClick(control("MUMinus"), Qt::LeftButton);
    QCOMPARE(fieldText("MU"), QStringLiteral("4"));
}

void tst_Board::window()
{
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Brindlex Pellimar 1.0"));
    QCOMPARE(Form1->centralWidget()->size(), QSize(604, 417));
    QCOMPARE(Form1->centralWidget()->y(), Form1->menuBar()->height());
    QCOMPARE(Form1->size(), QSize(604, Form1->menuBar()->height() + 417));
    QCOMPARE(Form1->pos(), QPoint(189, 103));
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

void tst_Board::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QString>("detail"); // colour of a panel, starting text of a field, caption

    const QString window = "centralwidget";
    const QString green = QColor(0, 128, 0).name(), purple = QColor(128, 0, 128).name();
    QTest::newRow("Panel1") << "TPanel" << window << QRect(0, 0, 249, 417) << green;
    QTest::newRow("Panel2") << "TPanel" << window << QRect(352, 0, 257, 417) << purple;
    QTest::newRow("Image3") << "TImage" << window << QRect(248, 128, 105, 105)
                            << ":/assets/logo.png";
    QTest::newRow("Image4") << "TImage" << window << QRect(264, 336, 33, 33)
                            << ":/assets/emblem.png";
    QTest::newRow("Image6") << "TImage" << window << QRect(304, 336, 33, 33)
                            << ":/assets/emblem.png";
    QTest::newRow("Image1") << "TImage"
                            << "Panel1" << QRect(8, 8, 25, 25) << ":/assets/runner.png";
    QTest::newRow("Image5") << "TImage"
                            << "Panel1" << QRect(216, 8, 25, 25) << ":/assets/runner.png";
    QTest::newRow("Image2") << "TImage"
                            << "Panel2" << QRect(8, 8, 25, 25) << ":/assets/corp.png";
    QTest::newRow("Image9") << "TImage"
                            << "Panel2" << QRect(216, 8, 25, 25) << ":/assets/corp.png";
    QTest::newRow("Role") << "TButton" << window << QRect(256, 376, 57, 25) << "Dice";
    QTest::newRow("Dice") << "TEdit" << window << QRect(320, 376, 25, 21) << "";

    struct Box
    {
        const char *panel, *parent;
        int x, y;
        QString colour;
        const char *field, *start, *plus, *minus;
    };
    const Box boxes[] = {
        {"Panel5", "Panel1", 144, 160, green, "MU", "4", "MUPlus", "MUMinus"},
        {"Panel6", "Panel1", 144, 56, green, "HS", "5", "HSPlus", "HSMinus"},
        {"Panel7", "Panel1", 16, 160, green, "Tags", "0", "TagsPlus", "TagsMinus"},
        {"Panel8", "Panel1", 16, 56, green, "RA", "0", "RAPlus", "RAMinus"},
        {"Panel9", "Panel2", 16, 56, purple, "CA", "0", "Button13", "Button14"},
        {"Panel3", "centralwidget", 260, 48, green, "RB", "5", "Button1", "Button2"},
        {"Panel4", "centralwidget", 260, 248, purple, "CB", "5", "Button3", "Button4"},
    };
    for (const Box &b : boxes) {
        QTest::newRow(b.panel) << "TPanel" << b.parent << QRect(b.x, b.y, 85, 81) << b.colour;
        QTest::newRow(b.field) << "TEdit" << b.panel << QRect(8, 8, 65, 21) << b.start;
        QTest::newRow(b.plus) << "TButton" << b.panel << QRect(8, 40, 25, 25) << "+";
        QTest::newRow(b.minus) << "TButton" << b.panel << QRect(48, 40, 25, 25) << "-";
    }

    QTest::newRow("Other") << "TMemo"
                           << "Panel1" << QRect(8, 264, 233, 137) << "";
    QTest::newRow("Notes") << "TMemo"
                           << "Panel2" << QRect(112, 56, 129, 81) << "";
    QTest::newRow("DataFort") << "TMemo"
                              << "Panel2" << QRect(8, 144, 113, 81) << "";
    QTest::newRow("Memo1") << "TMemo"
                           << "Panel2" << QRect(128, 144, 113, 81) << "";
    QTest::newRow("Memo2") << "TMemo"
                           << "Panel2" << QRect(8, 232, 113, 81) << "";
    QTest::newRow("Memo3") << "TMemo"
                           << "Panel2" << QRect(128, 232, 113, 81) << "";
    QTest::newRow("Memo4") << "TMemo"
                           << "Panel2" << QRect(8, 320, 113, 81) << "";
    QTest::newRow("Memo5") << "TMemo"
                           << "Panel2" << QRect(128, 320, 113, 81) << "";

    // Headings fit their text, so only their corner is fixed.
    QTest::newRow("Label1") << "TLabel"
                            << "Panel1" << QRect(80, 8, 0, 0) << "Runner";
    QTest::newRow("Label7") << "TLabel"
                            << "Panel1" << QRect(24, 40, 0, 0) << "Agenda";
    QTest::newRow("Label5") << "TLabel"
                            << "Panel1" << QRect(144, 40, 0, 0) << "Hand Size";
    QTest::newRow("Label6") << "TLabel"
                            << "Panel1" << QRect(32, 144, 0, 0) << "Tags";
    QTest::newRow("Label4") << "TLabel"
                            << "Panel1" << QRect(168, 144, 0, 0) << "MU's";
    QTest::newRow("Label9") << "TLabel"
                            << "Panel1" << QRect(8, 248, 0, 0) << "Programs/Resources/Other";
    QTest::newRow("Label3") << "TLabel"
                            << "Panel2" << QRect(104, 8, 0, 0) << "Corp";
    QTest::newRow("Label8") << "TLabel"
                            << "Panel2" << QRect(24, 40, 0, 0) << "Agenda";
    QTest::newRow("Label10") << "TLabel"
                             << "Panel2" << QRect(112, 40, 0, 0) << "Counters/Other";
    QTest::newRow("Bits") << "TLabel" << window << QRect(272, 8, 0, 0) << "Bits";
}

void tst_Board::controls()
{
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, box);
    QFETCH(QString, detail);

    QWidget *widget = control(QTest::currentDataTag());
    QCOMPARE(widget->metaObject()->className(), kind);
    QCOMPARE(widget->parentWidget()->objectName(), parent);

    // Definitions count from the parent's client area, which lies inside a panel's border.
    const auto *panel = qobject_cast<TPanel *>(widget->parentWidget());
    const QPoint origin
        = box.topLeft() + (panel ? QPoint(2, 2) * (panel->borderWidth() / 2) : QPoint());
    QCOMPARE(widget->pos(), origin);
    if (kind == "TLabel")
        QCOMPARE(widget->size(), widget->sizeHint());
    else
        QCOMPARE(widget->size(), box.size());

    if (kind == "TPanel") {
        QCOMPARE(static_cast<TPanel *>(widget)->color().name(), detail);
        QCOMPARE(static_cast<TPanel *>(widget)->borderStyle(), TPanel::Single);
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    } else if (kind == "TEdit") {
        QCOMPARE(static_cast<TEdit *>(widget)->text(), detail);
        QVERIFY(!widget->isEnabled());
    } else if (kind == "TButton" || kind == "TLabel") {
        QCOMPARE(widget->property("text").toString(), detail);
    } else if (kind == "TImage") {
        QCOMPARE(static_cast<TImage *>(widget)->picture(), detail);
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

void tst_Board::notesStartingLines_data()
{
    QTest::addColumn<QStringList>("lines");

    const QString d = "-";
    const auto fort = [&](const QString &title, int hyphens) {
        return QStringList {title, d.repeated(hyphens), "Upgrades", "", "Ice"};
    };
    QTest::newRow("Other") << QStringList {"Programs         |        MU", d.repeated(40), "",
        "Resources", d.repeated(17), "", "Hardware", d.repeated(16), "", "Ice Counters",
        d.repeated(20), "", "Other", d.repeated(9)};
    QTest::newRow("Notes") << QStringList {"Virii", d.repeated(6), "", "Other", d.repeated(9)};
    QTest::newRow("DataFort") << fort("Head Quarters", 23);
    QTest::newRow("Memo1") << fort("R&D", 23);
    QTest::newRow("Memo2") << fort("Data Fort #1", 20);
    QTest::newRow("Memo3") << fort("Data Fort #2", 20);
    QTest::newRow("Memo4") << fort("Data Fort # 3", 21);
    QTest::newRow("Memo5") << fort("Archives", 14);
}

void tst_Board::notesStartingLines()
{
    QFETCH(QStringList, lines);

    auto *memo = control<TMemo>(QTest::currentDataTag());
    QCOMPARE(memo->toPlainText().split('\n'), lines);
    // Each starting line, the rules of hyphens included, fits the box's width unwrapped.
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
}

void tst_Board::buttonsStepOnlyTheirCounter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("delta");

    QTest::newRow("RAPlus") << "RA" << +1;
    QTest::newRow("RAMinus") << "RA" << -1;
    QTest::newRow("HSPlus") << "HS" << +1;
    QTest::newRow("HSMinus") << "HS" << -1;
    QTest::newRow("TagsPlus") << "Tags" << +1;
    QTest::newRow("TagsMinus") << "Tags" << -1;
    QTest::newRow("MUPlus") << "MU" << +1;
    QTest::newRow("MUMinus") << "MU" << -1;
    QTest::newRow("Button1") << "RB" << +1;
    QTest::newRow("Button2") << "RB" << -1;
    QTest::newRow("Button13") << "CA" << +1;
    QTest::newRow("Button14") << "CA" << -1;
    QTest::newRow("Button3") << "CB" << +1;
    QTest::newRow("Button4") << "CB" << -1;
}

void tst_Board::buttonsStepOnlyTheirCounter()
{
    QFETCH(QString, field);
    QFETCH(int, delta);

    QMap<QString, QString> expected = counterTexts();
    for (int click = 0; click < 3; ++click) {
        clickAt(control(QTest::currentDataTag()));
        expected[field] = QString::number(expected[field].toInt() + delta);
        QCOMPARE(counterTexts(), expected);
    }
}

void tst_Board::clicksOnFieldsAndHeadingsDoNothing()
{
    const QMap<QString, QString> before = counterTexts();
    for (const char *name : {"MU", "CB", "Dice", "Label5", "Bits", "Image3", "Panel6", "Label8"})
        clickAt(control(name));
    QCOMPARE(counterTexts(), before);
    QCOMPARE(fieldText("Dice"), QString());
}

void tst_Board::countersGoBelowZeroAndBack()
{
    control<QLineEdit>("RA")->setText("0");
    clickAt(control("RAMinus"));
    QCOMPARE(fieldText("RA"), QStringLiteral("-1"));
    clickAt(control("RAMinus"));
    QCOMPARE(fieldText("RA"), QStringLiteral("-2"));
    clickAt(control("RAPlus"));
    clickAt(control("RAPlus"));
    QCOMPARE(fieldText("RA"), QStringLiteral("0"));
}

void tst_Board::tabOrder()
{
    const QStringList order {"MUPlus", "MUMinus", "HSPlus", "HSMinus", "TagsPlus", "TagsMinus",
        "Other", "RAPlus", "RAMinus", "Button13", "Button14", "DataFort", "Memo1", "Memo2", "Memo3",
        "Memo4", "Memo5", "Notes", "Button1", "Button2", "Button3", "Button4", "Role"};
    const auto walk = [](Qt::Key key, Qt::KeyboardModifiers modifiers, qsizetype steps) {
        control("MUPlus")->setFocus(Qt::OtherFocusReason);
        QStringList visited {QApplication::focusWidget()->objectName()};
        for (qsizetype i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            visited << QApplication::focusWidget()->objectName();
        }
        return visited;
    };
    QStringList reversed(order.rbegin(), order.rend());
    // Round the whole order and once more past the end, both ways.
    const QStringList forward = order + QStringList {"MUPlus", "MUMinus"};
    const QStringList backward = QStringList {"MUPlus"} + reversed + QStringList {"Role"};
    QCOMPARE(walk(Qt::Key_Tab, Qt::NoModifier, order.size() + 1), forward);
    QCOMPARE(walk(Qt::Key_Backtab, Qt::ShiftModifier, order.size() + 1), backward);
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
    const QStringList expected {"4", "1", "3", "3", "2", "1", "3", "3", "4", "3", "2", "5", "1",
        "6", "2", "2", "3", "3", "6", "6"};
    QStringList shown;
    const QMap<QString, QString> before = counterTexts();
    for (int i = 0; i < expected.size(); ++i) {
        clickAt(control("Role"));
        shown << fieldText("Dice");
    }
    QCOMPARE(shown, expected);
    QCOMPARE(counterTexts(), before);
}

void tst_Board::failureInHandlerShowsErrorBox()
{
    control<QLineEdit>("Tags")->setText("x");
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
    QCOMPARE(text, QStringLiteral("'x' is not a whole number from -2147483648 to 2147483647."));
    QCOMPARE(fieldText("Tags"), QStringLiteral("x"));

    // The loop goes on: other buttons still work.
    const QString hs = fieldText("HS");
    clickAt(control("HSPlus"));
    QCOMPARE(fieldText("HS"), QString::number(hs.toInt() + 1));
}

PELLIMAR_TEST_MAIN(tst_Board)
#include "tst_board.moc"

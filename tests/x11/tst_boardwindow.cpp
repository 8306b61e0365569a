// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "support/boardlayout.h"
#include "support/xsession.h"

#include <QColor>
#include <QTest>

#include <algorithm>

using board::Counter;

namespace {

const QColor green(0, 128, 0);
const QColor purple(128, 0, 128);
const QColor silver(192, 192, 192);

int countPixels(const QImage &image, const QRect &area, const std::function<bool(QColor)> &test)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

} // namespace

class tst_BoardWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void standsWhereItsDefinitionPutsIt();
    void namesItselfToTheDesktop_data();
    void namesItselfToTheDesktop();
    void colours_data();
    void colours();
    void bitsHeadingIsSilverOnBlack();
    void scrollArrowsShowWhetherTheNotesScroll_data();
    void scrollArrowsShowWhetherTheNotesScroll();
    void countersStartWithTheirTexts();
    void plusAndMinusStepOnlyTheirOwnField_data();
    void plusAndMinusStepOnlyTheirOwnField();
    void quickClicksAreEachCounted();
    void keysWorkTheClickedButton_data();
    void keysWorkTheClickedButton();
    void clicksBesideTheButtonsChangeNothing_data();
    void clicksBesideTheButtonsChangeNothing();
    void closingTheBoardEndsTheProgram();

private:
    QImage field(const QImage &shot, const Counter &counter) const
    {
        return shot.copy(board::onScreen(m_frame, counter.box));
    }
    // Clicks at a client position and waits until the field shows something other than it
    // shows in `before`; returns the screenshot that shows the change.
    QImage stepAndWait(QPoint at, const Counter &counter, const QImage &before);
    // Names the counters whose field differs between the two screenshots, but `except`.
    QStringList changedFields(
        const QImage &shot, const QImage &reference, const QString &except = {}) const;

    XSession m_session;
    QString m_board;
    QRect m_frame;
    QImage m_start;
};

void tst_BoardWindow::initTestCase()
{
    QVERIFY2(m_session.startServer(), qPrintable(m_session.lastError()));
}

void tst_BoardWindow::init()
{
    // Tests that only look share one start of the program; every other gets a fresh one.
    if (m_session.programRunning())
        return;
    QVERIFY2(m_session.startProgram(QStringLiteral(PELLIMAR_PROGRAM)),
        qPrintable(m_session.lastError()));
    m_board = m_session.waitForWindow(board::caption());
    QVERIFY2(!m_board.isEmpty(), qPrintable(m_session.lastError()));
    m_frame = m_session.geometry(m_board);
    QVERIFY2(m_frame.isValid(), qPrintable(m_session.lastError()));
    m_start = m_session.waitForPaint(m_frame);
    QVERIFY2(!m_start.isNull(), "the board was never drawn");
}

void tst_BoardWindow::cleanup()
{
    if (m_session.inputSent() || QTest::currentTestFailed())
        m_session.stopProgram();
}

QImage tst_BoardWindow::stepAndWait(QPoint at, const Counter &counter, const QImage &before)
{
    const QImage old = field(before, counter);
    if (!m_session.click(board::onScreen(m_frame, at)))
        return {};
    return m_session.waitForScreen([&](const QImage &shot) { return field(shot, counter) != old; });
}

QStringList tst_BoardWindow::changedFields(
    const QImage &shot, const QImage &reference, const QString &except) const
{
    QStringList changed;
    for (const Counter &counter : board::counters()) {
        if (counter.field != except && field(shot, counter) != field(reference, counter))
            changed << counter.field;
    }
    return changed;
}

void tst_BoardWindow::standsWhereItsDefinitionPutsIt()
{
    // No window manager places it, so it is where the program asked to be.
    QCOMPARE(m_frame.topLeft(), boardtable::board().position);
    QCOMPARE(m_frame.width(), board::clientSize().width());
    const int menuHeight = m_frame.height() - board::clientSize().height();
    QVERIFY2(menuHeight > 0, qPrintable(QString::number(m_frame.height())));

    // The menu bar: face-coloured, with the dark letters of "Help" at its left end only.
    const QRect menuBar(m_frame.topLeft(), QSize(m_frame.width(), menuHeight - 1));
    const auto dark = [](QColor colour) { return colour.lightness() < 64; };
    QCOMPARE(m_start.pixelColor(menuBar.right() - 4, menuBar.center().y()), silver);
    QVERIFY(countPixels(m_start, menuBar.adjusted(0, 0, -(menuBar.width() - 40), 0), dark) > 10);
    QCOMPARE(countPixels(m_start, menuBar.adjusted(60, 0, 0, 0), dark), 0);

    // The window found by its caption belongs to the process started here.
    QCOMPARE(m_session.property(m_board, QStringLiteral("_NET_WM_PID")),
        QString::number(m_session.program().processId()));
}

void tst_BoardWindow::namesItselfToTheDesktop_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    const QString caption = QLatin1Char('"') + boardtable::board().caption + QLatin1Char('"');
    QTest::newRow("caption") << "WM_NAME" << caption;
    QTest::newRow("caption, UTF-8") << "_NET_WM_NAME" << caption;
    QTest::newRow("class") << "WM_CLASS"
                           << R"("pellimar", "Pellimar")";
    QTest::newRow("icon name") << "_NET_WM_ICON_NAME"
                               << R"("Pellimar")";
}

void tst_BoardWindow::namesItselfToTheDesktop()
{
    QFETCH(QString, property);
    QFETCH(QString, value);
    QCOMPARE(m_session.property(m_board, property), value);
}

void tst_BoardWindow::colours_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("Runner side, between the boxes") << QPoint(120, 150) << green;
    QTest::newRow("Runner side, left margin") << QPoint(8, 200) << green;
    QTest::newRow("Runner side, below the notes") << QPoint(120, 410) << green;
    QTest::newRow("Corp side, left margin") << QPoint(358, 300) << purple;
    QTest::newRow("Corp side, right edge") << QPoint(598, 200) << purple;
    QTest::newRow("centre strip, left of the Runner bits") << QPoint(254, 100) << QColor(Qt::black);
    QTest::newRow("centre strip, above the Corp bits") << QPoint(300, 240) << QColor(Qt::black);
    QTest::newRow("centre strip, beside the dice") << QPoint(350, 360) << QColor(Qt::black);
    QTest::newRow("Runner bits box Panel3, between buttons") << QPoint(302, 100) << green;
    QTest::newRow("Runner bits box Panel3, corner") << QPoint(264, 125) << green;
    QTest::newRow("Corp bits box Panel4, between buttons") << QPoint(302, 300) << purple;
    QTest::newRow("Corp bits box Panel4, corner") << QPoint(264, 325) << purple;
    // The bevels pin the client area to the pixel: dark at the top, light at the bottom.
    QTest::newRow("Runner side, top edge") << QPoint(100, 0) << QColor(128, 128, 128);
    QTest::newRow("Runner side, bottom edge") << QPoint(100, 416) << QColor(Qt::white);
    QTest::newRow("MU field") << QPoint(210, 182) << QColor(Qt::white);
    QTest::newRow("MUPlus face") << QPoint(160, 208) << silver;
}

void tst_BoardWindow::colours()
{
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    QCOMPARE(m_start.pixelColor(board::onScreen(m_frame, at)), colour);
}

void tst_BoardWindow::bitsHeadingIsSilverOnBlack()
{
    const QRect heading
        = board::onScreen(m_frame, boardtable::board().inClient(QStringLiteral("Bits")));
    const int letters
        = countPixels(m_start, heading, [](QColor colour) { return colour == silver; });
    const int background
        = countPixels(m_start, heading, [](QColor colour) { return colour == QColor(Qt::black); });
    // Smoothed letter edges blend silver into black, which stays grey.
    const int coloured = countPixels(m_start, heading, [](QColor colour) {
        return colour.red() != colour.green() || colour.green() != colour.blue();
    });
    QVERIFY2(letters > 100, qPrintable(QString::number(letters)));
    QVERIFY2(background > 300, qPrintable(QString::number(background)));
    QCOMPARE(coloured, 0);
}

void tst_BoardWindow::scrollArrowsShowWhetherTheNotesScroll_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QColor>("arrow");

    // Where the starting text fits, the bar is disabled and its arrows greyed.
    const QColor grey(128, 128, 128), black(Qt::black);
    QTest::newRow("Notes") << "Notes" << grey;
    QTest::newRow("Memo5") << "Memo5" << grey;
    QTest::newRow("Other") << "Other" << black;
}

void tst_BoardWindow::scrollArrowsShowWhetherTheNotesScroll()
{
    QFETCH(QString, memo);
    QFETCH(QColor, arrow);

    // The bar's buttons are squares of the bar's width, inside the box's 2-pixel frame; an
    // arrow stands inside each button's 2-pixel bevel.
    const int frame = 2, bar = 16, bevel = 2;
    const QRect box = board::onScreen(m_frame, boardtable::board().inClient(memo));
    const QRect up(box.right() - frame - bar + 1, box.top() + frame, bar, bar);
    const QRect down = up.translated(0, box.height() - 2 * frame - bar);
    // How many pixels of the arrow's colour each row holds, top to bottom, leaving out rows
    // without any.
    const auto widths = [&](const QRect &button) {
        QList<int> rows;
        const QRect inside = button.adjusted(bevel, bevel, -bevel, -bevel);
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const int count = countPixels(m_start, QRect(inside.left(), y, inside.width(), 1),
                [&](QColor colour) { return colour == arrow; });
            if (count > 0)
                rows << count;
        }
        return rows;
    };
    const auto text = [](const QList<int> &rows) {
        QStringList numbers;
        for (int row : rows)
            numbers << QString::number(row);
        return numbers.join(QLatin1Char(' '));
    };
    // A triangle widens away from its tip: 1 3 5 7 pointing up, 7 5 3 1 pointing down.
    const QList<int> upRows = widths(up), downRows = widths(down);
    QVERIFY2(upRows.size() >= 3 && std::is_sorted(upRows.begin(), upRows.end())
            && upRows.first() < upRows.last(),
        qPrintable(QStringLiteral("up arrow rows: ") + text(upRows)));
    QVERIFY2(downRows.size() >= 3 && std::is_sorted(downRows.rbegin(), downRows.rend())
            && downRows.first() > downRows.last(),
        qPrintable(QStringLiteral("down arrow rows: ") + text(downRows)));
}

void tst_BoardWindow::countersStartWithTheirTexts()
{
    // The other tests read a field's number by comparing it with a field known to show
    // that number, which holds because all fields are drawn alike: two fields look the same
    // exactly when they start with the same text ("0", "5", "0", "4", "5", "0", "5").
    const QList<boardtable::Counter> &counters = boardtable::board().counters;
    for (const boardtable::Counter &one : counters) {
        for (const boardtable::Counter &other : counters) {
            const bool sameLook = field(m_start, board::counter(one.field->name))
                == field(m_start, board::counter(other.field->name));
            QVERIFY2(sameLook == (one.field->text == other.field->text),
                qPrintable(one.field->name + QLatin1Char('/') + other.field->name));
        }
    }

    const auto white = [](QColor colour) { return colour == QColor(Qt::white); };
    const auto face = [](QColor colour) { return colour == silver; };
    for (const Counter &counter : board::counters()) {
        const QRect box = board::onScreen(m_frame, counter.box);
        QVERIFY2(countPixels(m_start, box, white) > box.width() * box.height() / 2,
            qPrintable(counter.field));
        const QRect plus = board::onScreen(m_frame, counter.plus);
        const QRect minus = board::onScreen(m_frame, counter.minus);
        QVERIFY2(countPixels(m_start, plus, face) > plus.width() * plus.height() / 2,
            qPrintable(counter.plusName));
        QVERIFY2(countPixels(m_start, minus, face) > minus.width() * minus.height() / 2,
            qPrintable(counter.minusName));
    }
}

void tst_BoardWindow::plusAndMinusStepOnlyTheirOwnField_data()
{
    QTest::addColumn<int>("index");
    for (int index = 0; index < int(board::counters().size()); ++index) {
        const Counter &counter = board::counters()[index];
        QTest::addRow("%s, %s", qPrintable(counter.plusName), qPrintable(counter.minusName))
            << index;
    }
}

void tst_BoardWindow::plusAndMinusStepOnlyTheirOwnField()
{
    QFETCH(int, index);
    const Counter &counter = board::counters()[index];

    const QImage stepped = stepAndWait(counter.plus.center(), counter, m_start);
    QVERIFY2(!stepped.isNull(), "the field did not change after a click on its \"+\"");
    QCOMPARE(changedFields(stepped, m_start, counter.field), QStringList());

    if (!m_session.click(board::onScreen(m_frame, counter.minus.center())))
        QFAIL(qPrintable(m_session.lastError()));
    const QImage back = m_session.waitForScreen(
        [&](const QImage &shot) { return field(shot, counter) == field(m_start, counter); });
    QVERIFY2(!back.isNull(), "\"-\" did not bring the field back to its starting text");
    QCOMPARE(changedFields(back, m_start), QStringList());
}

void tst_BoardWindow::quickClicksAreEachCounted()
{
    const Counter &mu = board::counter("MU");
    const Counter &hs = board::counter("HS");

    // Five clicks in a row, pairs of them close enough to be double clicks: 4 becomes 9.
    QVERIFY2(m_session.click(board::onScreen(m_frame, mu.plus.center()), 5),
        qPrintable(m_session.lastError()));
    // The reference: HS from 5 to 9 in awaited single clicks, on spots 12 pixels apart so
    // that no two make a double click. They come after the clicks on MU, which are done by
    // the time HS shows 9.
    QImage shot = m_start;
    for (int step = 0; step < 4; ++step) {
        const QPoint spot = hs.plus.center() + QPoint(step % 2 == 0 ? -6 : 6, 0);
        shot = stepAndWait(spot, hs, shot);
        QVERIFY2(!shot.isNull(), qPrintable(QStringLiteral("HS step %1 not seen").arg(step + 1)));
    }
    QVERIFY2(field(shot, mu) != field(m_start, mu), "five clicks on MUPlus left MU at 4");
    QVERIFY2(field(shot, mu) == field(shot, hs), "five quick clicks took MU elsewhere than to 9");

    // And four quick clicks on "-" bring MU to 5, the starting text of RB.
    QVERIFY2(m_session.click(board::onScreen(m_frame, mu.minus.center()), 4),
        qPrintable(m_session.lastError()));
    const QImage five = m_session.waitForScreen(
        [&](const QImage &now) { return field(now, mu) == field(m_start, board::counter("RB")); });
    QVERIFY2(!five.isNull(), "four quick clicks on MUMinus did not bring MU from 9 to 5");
}

void tst_BoardWindow::keysWorkTheClickedButton_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Space") << "space";
    QTest::newRow("Return") << "Return";
    QTest::newRow("keypad Enter") << "KP_Enter";
}

void tst_BoardWindow::keysWorkTheClickedButton()
{
    QFETCH(QString, key);
    const Counter &hs = board::counter("HS");
    const QImage four = field(m_start, board::counter("MU"));
    const auto hsShowsFour = [&](bool expected) {
        return !m_session
                    .waitForScreen(
                        [&](const QImage &shot) { return (field(shot, hs) == four) == expected; })
                    .isNull();
    };

    QVERIFY(m_session.click(board::onScreen(m_frame, hs.minus.center())));
    QVERIFY2(hsShowsFour(true), "a click on HSMinus did not bring HS from 5 to 4");
    // The click gave the button the keyboard focus, so the key presses it again.
    QVERIFY(m_session.key(key));
    QVERIFY2(hsShowsFour(false), "the key did not press HSMinus");
    // HSPlus comes before HSMinus in the tab order.
    QVERIFY(m_session.key(QStringLiteral("shift+Tab")));
    QVERIFY(m_session.key(key));
    QVERIFY2(hsShowsFour(true), "Shift+Tab and the key did not press HSPlus");
}

void tst_BoardWindow::clicksBesideTheButtonsChangeNothing_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::newRow("MU field") << board::counter("MU").box.center();
    QTest::newRow("Bits field (RB)") << QPoint(320, 68);
    QTest::newRow("heading MU's") << QPoint(180, 154);
    QTest::newRow("heading Bits") << QPoint(300, 20);
    QTest::newRow("Runner side") << QPoint(120, 150);
    QTest::newRow("Runner bits box, between its buttons") << QPoint(302, 100);
}

void tst_BoardWindow::clicksBesideTheButtonsChangeNothing()
{
    QFETCH(QPoint, at);
    QVERIFY(m_session.click(board::onScreen(m_frame, at)));
    // Events are handled in order: once the Corp bits show a click on their "+" that came
    // later, the first click has had whatever effect it will have.
    const Counter &cb = board::counter("CB");
    const QImage after = stepAndWait(cb.plus.center(), cb, m_start);
    QVERIFY2(!after.isNull(), "the later click on Button3 was not seen");
    QCOMPARE(changedFields(after, m_start, cb.field), QStringList());
    const QRect around = board::onScreen(m_frame, QRect(at - QPoint(6, 6), QSize(13, 13)));
    QVERIFY2(after.copy(around) == m_start.copy(around), "the clicked place looks different");
}

void tst_BoardWindow::closingTheBoardEndsTheProgram()
{
    QVERIFY2(m_session.requestClose(m_board), qPrintable(m_session.lastError()));
    QVERIFY2(m_session.waitForProgramExit(), "the program still runs after its board was closed");
    QCOMPARE(m_session.program().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_session.program().exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_BoardWindow)
#include "tst_boardwindow.moc"

// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// What one user action costs, and what building and first painting the board costs next to
// a plain window, all in one process on the offscreen platform. Prints figures only.

#include "bench/baselinewindow.h"
#include "support/testmain.h"
#include "ui/board/tform1.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int freshWindows = 25;

std::unique_ptr<QWidget> makeWindow(const QString &kind)
{
    if (kind == QLatin1String("board"))
        return std::make_unique<TForm1>();
    return std::make_unique<BaselineWindow>();
}

qint64 median(std::vector<qint64> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

class bench_Events : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void handler_data();
    void handler();
    void click_data();
    void click();
    void construction_data() { windows(); }
    void construction();
    void firstPaint_data() { windows(); }
    void firstPaint();

private:
    void windows();
    QPushButton *button(const char *name) const
    {
        return m_board->findChild<QPushButton *>(QLatin1String(name));
    }

    std::unique_ptr<TForm1> m_board;
};

void bench_Events::initTestCase()
{
    m_board = std::make_unique<TForm1>();
    m_board->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_board.get()));
}

void bench_Events::handler_data()
{
    QTest::addColumn<bool>("roll");
    QTest::newRow("counter step") << false;
    QTest::newRow("roll") << true;
}

void bench_Events::handler()
{
    QFETCH(bool, roll);
    const auto handler = roll ? &TForm1::RoleClick : &TForm1::RAPlusClick;
    TForm1 &board = *m_board;
    QBENCHMARK
    {
        (board.*handler)();
    }
}

void bench_Events::click_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("counter step") << QStringLiteral("HSPlus");
    QTest::newRow("roll") << QStringLiteral("Role");
}

void bench_Events::click()
{
    // The whole path a mouse click takes: window, widget, button, signal, handler, field.
    QFETCH(QString, name);
    QPushButton *target = button(name.toLatin1().constData());
    QVERIFY(target);
    QWindow *window = m_board->windowHandle();
    const QPoint centre = target->mapTo(m_board.get(), target->rect().center());
    QBENCHMARK
    {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
    }
}

void bench_Events::windows()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("board") << QStringLiteral("board");
    QTest::newRow("baseline") << QStringLiteral("baseline");
}

void bench_Events::construction()
{
    QFETCH(QString, kind);
    std::vector<qint64> times;
    for (int i = 0; i < freshWindows; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto window = makeWindow(kind);
        times.push_back(timer.nsecsElapsed());
    }
    qInfo("%s: median construction %.3f ms over %d fresh windows", qPrintable(kind),
        median(times) / 1e6, freshWindows);
}

void bench_Events::firstPaint()
{
    // Each window is new, so every grab is its first paint: polish, font set-up, layout and
    // drawing every child once.
    QFETCH(QString, kind);
    std::vector<qint64> times;
    for (int i = 0; i < freshWindows; ++i) {
        const auto window = makeWindow(kind);
        QElapsedTimer timer;
        timer.start();
        const QPixmap picture = window->grab();
        times.push_back(timer.nsecsElapsed());
        QVERIFY(!picture.isNull());
    }
    qInfo("%s: median first paint %.3f ms over %d fresh windows", qPrintable(kind),
        median(times) / 1e6, freshWindows);
}

PELLIMAR_TEST_MAIN(bench_Events)

#include "eventbench.moc"

// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// A failure inside a click handler, again and again: each time exactly one error box, and
// afterwards the program goes on with the board as it was.

#include "platform/controls/tapplication.h"
#include "support/boardfixture.h"
#include "support/testmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// What the error box showed, read while it was open.
struct Sighting
{
    QMessageBox::Icon icon;
    QString caption;
    QString text;
    int openBoxes;
};

// Counts every message box shown, and answers each with a click on its OK button.
class BoxWatcher : public QObject
{
public:
    explicit BoxWatcher(QObject *parent = nullptr)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, &BoxWatcher::answer);
        m_poll.start();
    }
    ~BoxWatcher() override { qApp->removeEventFilter(this); }

    int shown = 0;
    QList<Sighting> sightings;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched))
            ++shown;
        return false;
    }

private:
    static QList<QMessageBox *> openBoxes()
    {
        QList<QMessageBox *> boxes;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
                boxes.append(box);
        }
        return boxes;
    }

    void answer()
    {
        const QList<QMessageBox *> boxes = openBoxes();
        if (boxes.isEmpty())
            return;
        QMessageBox *box = boxes.first();
        sightings.append({box->icon(), box->windowTitle(), box->text(), int(boxes.size())});
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        if (ok)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
    }

    QTimer m_poll;
};

QStringList boardState(QWidget *board)
{
    QStringList state;
    for (QLineEdit *field : board->findChildren<QLineEdit *>())
        state << field->objectName() + QLatin1Char('=') + field->text();
    for (QPlainTextEdit *notes : board->findChildren<QPlainTextEdit *>())
        state << notes->objectName() + QLatin1Char('=') + notes->toPlainText();
    return state;
}

} // namespace

class tst_ErrorLoop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eachFailureOneBox_data();
    void eachFailureOneBox();

private:
    std::unique_ptr<TForm1> m_board;
};

void tst_ErrorLoop::initTestCase()
{
    m_board = std::make_unique<TForm1>();
    m_board->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_board.get()));
}

void tst_ErrorLoop::eachFailureOneBox_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("malformed");

    QTest::newRow("letter") << "RA"
                            << "RAPlus"
                            << "x";
    QTest::newRow("empty") << "HS"
                           << "HSMinus"
                           << "";
    QTest::newRow("plus sign") << "Tags"
                               << "TagsPlus"
                               << "+1";
    QTest::newRow("leading space") << "MU"
                                   << "MUMinus"
                                   << " 4";
    QTest::newRow("fraction") << "RB"
                              << "Button1"
                              << "1.5";
    QTest::newRow("above the top") << "CA"
                                   << "Button13"
                                   << "2147483648";
    QTest::newRow("below the bottom") << "CB"
                                      << "Button4"
                                      << "-2147483649";
}

void tst_ErrorLoop::eachFailureOneBox()
{
    QFETCH(QString, field);
    QFETCH(QString, button);
    QFETCH(QString, malformed);

    auto *display = control<QLineEdit>(m_board.get(), field);
    auto *target = control<QPushButton>(m_board.get(), button);
    const QString before = display->text();

    const QString message
        = QStringLiteral("'%1' is not a whole number from -2147483648 to 2147483647.")
              .arg(malformed);

    display->setText(malformed);
    const QStringList state = boardState(m_board.get());
    BoxWatcher watcher;
    constexpr int attempts = 5;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        clickAt(target);
        QCOMPARE(watcher.shown, attempt);
        QCOMPARE(watcher.sightings.size(), attempt);
        const Sighting &seen = watcher.sightings.last();
        QCOMPARE(seen.openBoxes, 1);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.caption, QStringLiteral("Pellimar"));
        QCOMPARE(seen.text, message);
        QCOMPARE(boardState(m_board.get()), state);
        // Caught inside the handler, never left to unwind through the toolkit's frames.
        QCOMPARE(TApplication::instance()->lastResortCatches(), 0);
    }

    // The loop goes on: the same button works again once the field holds a number.
    display->setText(before);
    clickAt(target);
    QCOMPARE(watcher.shown, attempts);
    QCOMPARE(
        display->text(), QString::number(before.toInt() + boardtable::board().control(button).by));
    display->setText(before);
}

PELLIMAR_TEST_MAIN(tst_ErrorLoop)

#include "tst_errorloop.moc"

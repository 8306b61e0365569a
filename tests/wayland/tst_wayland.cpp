#include "platform/timage.h"
#include "support/boardtable.h"
#include "support/click.h"
#include "support/testmain.h"
#include "ui/about/taboutbox.h"
#include "ui/board/tform1.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWindow>

// The real windows as a Wayland compositor shows them. Runs with QT_QPA_PLATFORM=wayland
// against a headless compositor that run_wayland.py starts; the compositor places the
// windows, so nothing here looks at where they are.
class tst_Wayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boardOpensAtItsClientSize();
    void counterButtonsStepTheirField_data();
    void counterButtonsStepTheirField();
    void dieRollsIntoItsField();
    void aboutOpensFromTheMenuAndOkHidesIt();
};

namespace {

template<class T = QWidget>
T *control(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

QString fieldText(const char *name)
{
    return control<QLineEdit>(Form1, name)->text();
}

} // namespace

void tst_Wayland::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    // The start-up of app/main.cpp, up to the event loop.
    qApp->setWindowIcon(loadPicture(QStringLiteral(":/assets/icon.png")));
    TApplication::instance()->createForm(Form1);
    TApplication::instance()->createForm(AboutBox);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void tst_Wayland::boardOpensAtItsClientSize()
{
    const boardtable::Board &table = boardtable::board();
    QCOMPARE(Form1->windowHandle()->title(), table.caption);
    QCOMPARE(Form1->centralWidget()->size(), table.clientSize);
    // The compositor's configure events must not have stretched the fixed-size window.
    QCOMPARE(Form1->size(), table.clientSize + QSize(0, Form1->menuBar()->height()));
    QCOMPARE(Form1->windowHandle()->size(), Form1->size());
    QVERIFY(!AboutBox->isVisible());
}

void tst_Wayland::counterButtonsStepTheirField_data()
{
    QTest::addColumn<QByteArray>("plus");
    QTest::addColumn<QByteArray>("minus");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("start");

    for (const boardtable::Counter &c : boardtable::board().counters)
        QTest::newRow(qPrintable(c.field->accessibleName))
            << c.plus->name.toLatin1() << c.minus->name.toLatin1() << c.field->name.toLatin1()
            << c.field->text.toInt();
}

void tst_Wayland::counterButtonsStepTheirField()
{
    QFETCH(QByteArray, plus);
    QFETCH(QByteArray, minus);
    QFETCH(QByteArray, field);
    QFETCH(int, start);

    QCOMPARE(fieldText(field), QString::number(start));
    clickAt(control(Form1, plus));
    QCOMPARE(fieldText(field), QString::number(start + 1));
    clickAt(control(Form1, minus));
    clickAt(control(Form1, minus));
    QCOMPARE(fieldText(field), QString::number(start - 1));
    clickAt(control(Form1, plus));
    QCOMPARE(fieldText(field), QString::number(start));
}

void tst_Wayland::dieRollsIntoItsField()
{
    QPushButton *die = control<QPushButton>(Form1, "Role");
    QCOMPARE(fieldText("Dice"), QString());
    for (const char *roll : {"4", "1", "3"}) {
        clickAt(die);
        QCOMPARE(fieldText("Dice"), QLatin1String(roll));
    }
}

void tst_Wayland::aboutOpensFromTheMenuAndOkHidesIt()
{
    // Through the menu as a user goes: the bar's "Help", then the popup's "About". On
    // Wayland the popup is a compositor surface of its own, so this also shows it opens.
    QMenuBar *bar = Form1->menuBar();
    auto *help = control<QMenu>(Form1, "Help");
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {},
        bar->mapTo(Form1, bar->actionGeometry(help->menuAction()).center()));
    QTRY_VERIFY(help->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(help));
    auto *about = Form1->findChild<QAction *>(QStringLiteral("About1"));
    QVERIFY(about);
    QTest::mouseClick(
        help->windowHandle(), Qt::LeftButton, {}, help->actionGeometry(about).center());

    QTRY_VERIFY(AboutBox->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
    QVERIFY(!help->isVisible());
    QCOMPARE(AboutBox->windowHandle()->title(), QStringLiteral("About"));
    QCOMPARE(AboutBox->centralWidget()->size(), QSize(311, 276));

    clickAt(control(AboutBox, "OKButton"));
    QTRY_VERIFY(!AboutBox->isVisible());
    QVERIFY(Form1->isVisible());
}

PELLIMAR_TEST_MAIN(tst_Wayland)
#include "tst_wayland.moc"

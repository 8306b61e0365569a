// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// What the board's start-up reads: no image plugin, and yet the menu bar's overflow button,
// whose icon start-up no longer reads, draws the style's own icon when it is shown.

#include "support/boardfixture.h"
#include "support/testmain.h"

#include <QFile>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>

#include <memory>

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void firstPaintLoadsNoImagePlugin();
    void overflowButtonDrawsTheStylesIcon_data();
    void overflowButtonDrawsTheStylesIcon();

private:
    // The board's button keeps its icon from row to row, and Qt's icon learns its pictures'
    // real sizes as it reads them, which changes the picture it picks later: the style's own
    // icon is kept as long, and asked the same.
    std::unique_ptr<QStyle> m_stock;
    QIcon m_expected;
};

void tst_Startup::firstPaintLoadsNoImagePlugin()
{
#ifndef Q_OS_LINUX
    QSKIP("reads the process's mappings from /proc");
#else
    createWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->grab();
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    // Asked for a picture without a format, Qt loads every plugin to find one that reads it.
    QVERIFY2(!mapped.contains("/imageformats/"), mapped.constData());
#endif
}

void tst_Startup::overflowButtonDrawsTheStylesIcon_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("16 px") << 16 << 1.0;
    QTest::newRow("32 px") << 32 << 1.0;
    QTest::newRow("16 px at ratio 2") << 16 << 2.0;
    QTest::newRow("16 px at ratio 1.5") << 16 << 1.5;
}

void tst_Startup::overflowButtonDrawsTheStylesIcon()
{
    QFETCH(int, size);
    QFETCH(qreal, ratio);

    createWindows();
    auto *overflow = Form1->menuBar()->findChild<QToolButton *>();
    QVERIFY(overflow);
    QVERIFY(!overflow->isVisible());
    if (!m_stock) {
        m_stock.reset(QStyleFactory::create(QStringLiteral("Windows")));
        m_expected
            = m_stock->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, Form1);
    }
    const QIcon &expected = m_expected;
    const QPixmap shown = overflow->icon().pixmap(QSize(size, size), ratio);
    const QPixmap wanted = expected.pixmap(QSize(size, size), ratio);
    QVERIFY(!wanted.isNull());
    QCOMPARE(shown.size(), wanted.size());
    QCOMPARE(shown.devicePixelRatio(), wanted.devicePixelRatio());
    QCOMPARE(shown.toImage(), wanted.toImage());
    QCOMPARE(overflow->icon().availableSizes(), expected.availableSizes());
}

PELLIMAR_TEST_MAIN(tst_Startup)
#include "tst_startup.moc"

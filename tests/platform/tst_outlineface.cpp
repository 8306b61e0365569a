// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// The canary of platform/qtfixes/outlineface: it drives the stock Qt path and expects the
// fault. Failing, it has met a Qt without the fault, and says the workaround can go.

#include "platform/qtfixes/outlineface.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTest>

class tst_OutlineFace : public QObject
{
    Q_OBJECT

private slots:
    void bitmapFaceDrawnAtItsOwnSize_data();
    void bitmapFaceDrawnAtItsOwnSize();
};

void tst_OutlineFace::bitmapFaceDrawnAtItsOwnSize_data()
{
    QTest::addColumn<int>("pixels");

    // The board's text at 96 and at 144 pixels per inch.
    QTest::newRow("11 pixels") << 11;
    QTest::newRow("16 pixels") << 16;
}

void tst_OutlineFace::bitmapFaceDrawnAtItsOwnSize()
{
    QFETCH(int, pixels);

    const QString family = QStringLiteral("MS Sans Serif");
#ifdef Q_OS_WIN
    // Windows' own bitmap face: under Wine, Qt adds no font from Wine's bitmap-only TrueType
    // file, and the prefixes here hold only the faces the tests copy in.
    if (!QFontDatabase::families().contains(family) || QFontDatabase::isSmoothlyScalable(family))
        QSKIP("this Windows has no bitmap \"MS Sans Serif\" to show the fault with");
#else
    // Wine's "MS Sans Serif" in a TrueType file that holds only bitmaps, of 13 pixels.
    const QString file = QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf");
    static const int id = QFontDatabase::addApplicationFont(file);
    QVERIFY2(
        id >= 0, qPrintable(file + QStringLiteral(": install the Debian package that holds it")));
    QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(family));
    QVERIFY(!QFontDatabase::isSmoothlyScalable(family));
#endif

    // A size the face has is drawn as asked: there is no fault to show at it. Windows' own
    // "MS Sans Serif" has 16 pixels; Wine's TrueType file only 13.
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    for (const int points : QFontDatabase::pointSizes(family)) {
        if (qRound(points * dpi / 72) == pixels)
            QSKIP("the face has a bitmap of this size");
    }
    QFont stock(family);
    stock.setPixelSize(pixels);
    const QFontInfo drawn(stock);
    QCOMPARE(drawn.family(), family);
    const QString fixed = QStringLiteral("Qt %1 draws %2 pixels as asked: outlineface can go");
    const QString version = QLibraryInfo::version().toString();
    QVERIFY2(drawn.pixelSize() != pixels, qPrintable(fixed.arg(version).arg(pixels)));

    // The workaround: an outline face, at the size asked for.
    QFont outline = stock;
    qtfixes::preferOutline(outline);
    QVERIFY(QFontInfo(outline).family() != family);
    QCOMPARE(QFontInfo(outline).pixelSize(), pixels);
}

QTEST_MAIN(tst_OutlineFace)
#include "tst_outlineface.moc"

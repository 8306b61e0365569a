// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// The canary of platform/qtfixes/thinbold: the stock drawing of a bold whose face is no
// bolder than its regular, which fails once a Qt release draws it bold.

#include "platform/qtfixes/thinbold.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QPainter>
#include <QTest>

namespace {

const QString sample = QStringLiteral("Hand Size");

QFont fontOf(const QString &family, QFont::Weight weight)
{
    QFont font(family);
    font.setPixelSize(27);
    font.setWeight(weight);
    return font;
}

// The ink of the sample, drawn black on white by QPainter::drawText, or as its thickened
// outline where pen is above 0.
qint64 ink(const QFont &font, qreal pen = 0)
{
    QImage image(400, 60, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (pen > 0) {
        qtfixes::drawOutlined(painter, font, sample, QPoint(4, 4), Qt::black, pen);
    } else {
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(4, 4, 392, 52), Qt::AlignLeft | Qt::AlignTop, sample);
    }
    painter.end();
    qint64 total = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            total += 255 - image.constScanLine(y)[x];
    return total;
}

} // namespace

class tst_ThinBold : public QObject
{
    Q_OBJECT

private slots:
    void boldNoBolderThanRegular_data();
    void boldNoBolderThanRegular();
};

void tst_ThinBold::boldNoBolderThanRegular_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("thin");

    const QString liberation = QStringLiteral("/usr/share/fonts/truetype/liberation/");
    // Debian's build of Wine's Tahoma Bold: the regular letters, only spaced wider.
    QTest::newRow("Wine's Tahoma")
        << QStringList {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
               QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")}
        << QStringLiteral("Tahoma") << true;
    QTest::newRow("Liberation Sans") << QStringList {liberation + "LiberationSans-Regular.ttf",
        liberation + "LiberationSans-Bold.ttf"}
                                     << QStringLiteral("Liberation Sans") << false;
}

void tst_ThinBold::boldNoBolderThanRegular()
{
    QFETCH(QStringList, files);
    QFETCH(QString, family);
    QFETCH(bool, thin);

    for (const QString &file : std::as_const(files))
        QVERIFY2(QFontDatabase::addApplicationFont(file) >= 0,
            qPrintable(file + QStringLiteral(": install the Debian package that holds it")));
    const QFont bold = fontOf(family, QFont::Bold), regular = fontOf(family, QFont::Normal);
    QCOMPARE(QFontInfo(bold).family(), family);
    QCOMPARE(QFontInfo(bold).bold(), true);

    // The stock drawing: a real bold has more ink than its regular, the thin one as much.
    const qint64 boldInk = ink(bold), regularInk = ink(regular);
    const QString inks = QStringLiteral(" (%1 against %2)").arg(boldInk).arg(regularInk);
    if (thin)
        QVERIFY2(boldInk * 10 < regularInk * 11,
            qPrintable(QStringLiteral("Qt %1 draws %2's bold bolder than its regular: "
                                      "qtfixes/thinbold can go")
                           .arg(QLibraryInfo::version().toString(), family)
                + inks));
    else
        QVERIFY2(boldInk * 10 > regularInk * 11, qPrintable(inks));

    // The workaround thickens only the thin bold, and then it is bold.
    const qreal pen = qtfixes::thinBoldPen(bold);
    QCOMPARE(pen > 0, thin);
    QCOMPARE(qtfixes::thinBoldPen(regular), 0.0);
    if (thin) {
        const qint64 thickened = ink(bold, pen);
        QVERIFY2(thickened * 10 > regularInk * 11,
            qPrintable(QStringLiteral("%1 against %2").arg(thickened).arg(regularInk)));
    }
}

QTEST_MAIN(tst_ThinBold)
#include "tst_thinbold.moc"

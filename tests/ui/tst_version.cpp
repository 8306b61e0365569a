// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// The version is CMake's project version; both windows' captions and the metainfo's newest
// release are data that must say the same.

#include "support/boardfixture.h"
#include "support/testmain.h"

#include "platform/controls/tlabel.h"

#include <QFile>
#include <QXmlStreamReader>

class tst_Version : public QObject
{
    Q_OBJECT

private slots:
    void captionsNameTheVersion();
    void metainfoReleasesTheVersion();
};

void tst_Version::captionsNameTheVersion()
{
    const QString caption = QStringLiteral("Brindlex Pellimar " PELLIMAR_VERSION);
    TForm1 board;
    QCOMPARE(board.windowTitle(), caption);
    TAboutBox about;
    QCOMPARE(control<TLabel>(&about, QStringLiteral("ProductName"))->text(), caption);
}

void tst_Version::metainfoReleasesTheVersion()
{
#ifndef PELLIMAR_METAINFO
    QSKIP("AppStream metainfo is installed on Linux only");
#else
    QFile file(QStringLiteral(PELLIMAR_METAINFO));
    QVERIFY2(file.open(QIODevice::ReadOnly), PELLIMAR_METAINFO);
    QXmlStreamReader xml(&file);
    // Releases are listed newest first.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && xml.name() == QLatin1String("release")) {
            QCOMPARE(xml.attributes().value(QLatin1String("version")).toString(),
                QStringLiteral(PELLIMAR_VERSION));
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no release in the metainfo: ") + xml.errorString()));
#endif
}

PELLIMAR_TEST_MAIN(tst_Version)
#include "tst_version.moc"

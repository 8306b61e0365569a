// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// What a big paste into a notes box costs on the display it runs on: for each kind of text,
// the time from Ctrl+V until the board has answered a click on a counter, and the time of
// one key typed at the end of the pasted text. Prints figures only.

#include "support/click.h"
#include "support/testmain.h"
#include "ui/board/tform1.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// ASCII text of exactly the given size: the piece repeated, a line break every lineLength
// characters, or none when lineLength is 0.
QString text(qsizetype bytes, const QString &piece, qsizetype lineLength)
{
    QString result;
    result.reserve(bytes);
    while (result.size() < bytes) {
        if (lineLength > 0 && result.size() % (lineLength + 1) == lineLength)
            result.append(QLatin1Char('\n'));
        else
            result.append(piece.at(result.size() % piece.size()));
    }
    return result;
}

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every pending event handled, the paint included.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    application.setTitle(QStringLiteral("Pellimar"));

    const QString words = QStringLiteral("Ice: Wall of Static, 3 subroutines; bits 12 | ");
    const QString unbroken = QStringLiteral("IcewallofStaticthreesubroutines");
    struct Case
    {
        const char *name;
        QString piece;
        qsizetype lineLength;
    };
    const Case cases[] = {
        {"normal lines", words, 80},
        {"one line with spaces", words, 0},
        {"one line without spaces", unbroken, 0},
    };
    constexpr int keys = 3;

    std::printf(
        "%-8s %-26s %22s %22s\n", "pasted", "text", "click answered, ms", "one key at the end, ms");
    for (const qsizetype bytes : {qsizetype(1000 * 1000), qsizetype(5 * 1000 * 1000)}) {
        for (const Case &c : cases) {
            const QString pasted = text(bytes, c.piece, c.lineLength);
            auto board = std::make_unique<TForm1>();
            board->show();
            if (!QTest::qWaitForWindowExposed(board.get()))
                return 1;
            auto *notes = board->findChild<QPlainTextEdit *>(QStringLiteral("Memo5"));
            auto *field = board->findChild<QLineEdit *>(QStringLiteral("MU"));
            auto *plus = board->findChild<QPushButton *>(QStringLiteral("MUPlus"));
            notes->clear();
            clickAt(notes);
            notes->setFocus();
            settle();
            QApplication::clipboard()->setText(pasted);
            const QString stepped = QString::number(field->text().toInt() + 1);

            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
            settle();
            clickAt(plus);
            settle();
            const qint64 answered = timer.elapsed();
            if (field->text() != stepped || notes->toPlainText().size() != pasted.size()) {
                std::fprintf(stderr, "the paste or the click went wrong for %s\n", c.name);
                return 1;
            }

            std::vector<qint64> keyTimes;
            for (int i = 0; i < keys; ++i) {
                timer.restart();
                QTest::keyClick(notes, Qt::Key_X);
                settle();
                keyTimes.push_back(timer.elapsed());
            }
            std::printf("%-8s %-26s %22lld %22lld\n",
                qPrintable(QStringLiteral("%1 MB").arg(bytes / 1000000)), c.name,
                static_cast<long long>(answered), static_cast<long long>(median(keyTimes)));
            std::fflush(stdout);
        }
    }
    return 0;
}

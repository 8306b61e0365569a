// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QClipboard>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

class QMimeData;

namespace qtfixes {

// Fault: Qt's X11 clipboard holds the interface thread while it waits for another program
// that owns the selection, up to 5 s for each request (QXcbClipboard::waitForClipboardEvent,
// clipboard_timeout), and it reads no COMPOUND_TEXT, in which older X programs offer text.
// Reproduction: the canaries in tests/x11/tst_x11paste.cpp (a silent owner holds a paste
// 5 s, Qt 6.4.2); no upstream report found; 6.8.2's and 6.11.2's source wait the same.
// Used with Qt 6 on the xcb platform; the canaries say when a release comes without it.
// Asks the other program for the selection's text over the display's own connection,
// without waiting: the text, or nothing, comes later as a signal, and an owner that does
// not answer within `patience` is given up.
class X11Paste : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds patience {10000};

    // The selection that `source` stands for when it is the X selection as Qt offers it and
    // another program owns it: what Qt's own reading would wait for. Nothing otherwise, as
    // for the program's own copies, drops, and other platforms.
    static std::optional<QClipboard::Mode> foreignSelection(const QMimeData *source);
    // Whether the selection has an owner, asked of the display only, not of the owner.
    static bool hasOwner(QClipboard::Mode mode);

    // Starts the request at once; exactly one of the signals follows, later.
    explicit X11Paste(QClipboard::Mode mode, QObject *parent = nullptr);
    ~X11Paste() override;

    // One request on its way, in the .cpp.
    class Transfer;

signals:
    void arrived(const QString &text);
    void abandoned();

private:
    Transfer *m_transfer = nullptr;
    QTimer m_patience; // for the owner's next answer
};

} // namespace qtfixes

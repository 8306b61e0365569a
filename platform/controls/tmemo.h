// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QClipboard>
#include <QPlainTextEdit>

namespace qtfixes {
class X11Paste;
}

// A notes box: wraps at its width, always shows its vertical scroll bar and never a
// horizontal one, starts a new line on Enter and passes the focus on with Tab.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TMemo(QWidget *parent = nullptr);

    // The edits Ctrl+Z takes back, at least; the history never holds twice as many.
    static constexpr int undoSteps = 1000;

protected:
    // A notes box holds plain text only: it takes the plain text of whatever is pasted,
    // dropped or middle-clicked in, exactly as given, and nothing when there is none.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    // What was typed or pasted, as plain text: no-break spaces stay what they are.
    QMimeData *createMimeDataFromSelection() const override;

private:
    // Another X program's selection is asked for without waiting; its text goes in at the
    // cursor when it comes. A newer paste replaces one still on its way.
    void pasteWhenItComes(QClipboard::Mode mode);

    qtfixes::X11Paste *m_paste = nullptr;
};

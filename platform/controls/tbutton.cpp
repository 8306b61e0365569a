// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "tbutton.h"

#include "accessibility.h"
#include "tedit.h"

#include <QApplication>
#include <QKeyEvent>

TButton::TButton(QWidget *parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Queued, so that the report follows the click's own handlers, which write the field.
    connect(this, &QAbstractButton::clicked, this, &TButton::reportField, Qt::QueuedConnection);
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    // Qt's buttons take Enter only inside dialogs; here every focused button does. The
    // keypad's Enter comes with the keypad modifier.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((event->key() == Qt::Key_Return && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_Enter
            && (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier))) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TEdit *TButton::reportedField() const
{
    return m_reports.isEmpty() ? nullptr : window()->findChild<TEdit *>(m_reports);
}

void TButton::reportField()
{
    // Every click, also one that leaves the value as it was, as two equal rolls do. Not
    // while an error box is open: it has the user's attention.
    const TEdit *field = reportedField();
    if (field && !QApplication::activeModalWidget())
        announce(this, field->displayName());
}

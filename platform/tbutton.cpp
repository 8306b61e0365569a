#include "tbutton.h"

#include <QKeyEvent>

TButton::TButton(QWidget *parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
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

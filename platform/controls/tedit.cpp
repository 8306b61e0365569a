// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "tedit.h"

#include "accessibility.h"
#include "tbutton.h"

#include <QAccessible>
#include <QEvent>

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // A display field's value is part of its accessible name, and of the description of the
    // buttons that report it.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (isDisplay() && QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
            for (TButton *button : window()->findChildren<TButton *>()) {
                if (button->reportedField() == this)
                    describeAnew(button);
            }
        }
    });
}

QString TEdit::displayName() const
{
    const QString value = text();
    return value.isEmpty() ? accessibleName() : accessibleName() + QLatin1Char(' ') + value;
}

void TEdit::changeEvent(QEvent *event)
{
    // A field that opens or closes to typing is described anew, as the kind it now is.
    if (event->type() == QEvent::EnabledChange && QAccessible::isActive()) {
        if (QAccessibleInterface *described = QAccessible::queryAccessibleInterface(this))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
    }
    QLineEdit::changeEvent(event);
}

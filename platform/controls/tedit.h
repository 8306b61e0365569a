// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QLineEdit>

// A single-line field. Disabled, it shows its text greyed and can be neither focused,
// typed into nor selected, which is how display fields stay closed to the user.
class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);

    bool isDisplay() const { return !isEnabled(); }
    // What a screen reader says of a display field: its name and its value, "Runner Tags 0".
    QString displayName() const;

protected:
    void changeEvent(QEvent *event) override;
};

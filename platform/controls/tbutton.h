// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QPushButton>
#include <QString>

class TEdit;

// A push button that Space, Enter or the keypad's Enter clicks when it has the focus, in
// any window. A button that reports a display field (its object name) has a screen reader
// say that field's name and value after every click.
class TButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString reports READ reports WRITE setReports)

public:
    explicit TButton(QWidget *parent = nullptr);

    QString reports() const { return m_reports; }
    void setReports(const QString &field) { m_reports = field; }
    // The field it reports, in its window; none when it reports none.
    TEdit *reportedField() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reportField();

    QString m_reports;
};

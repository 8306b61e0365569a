#pragma once

#include <QPlainTextEdit>

// A notes box: wraps at its width, always shows its vertical scroll bar and never a
// horizontal one, starts a new line on Enter and passes the focus on with Tab.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TMemo(QWidget *parent = nullptr);
};

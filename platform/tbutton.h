#pragma once

#include <QPushButton>

// A push button that Space, Enter or the keypad's Enter clicks when it has the focus, in
// any window.
class TButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TButton(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/controls/tform.h"

#include <memory>

namespace Ui {
class TForm1;
}

// The board. Everything it shows comes from board.ui; this class holds only the handlers
// that the definition binds to its buttons and its menu item.
class TForm1 : public TForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

public slots:
    void RAPlusClick();
    void RAMinusClick();
    void HSPlusClick();
    void HSMinusClick();
    void TagsPlusClick();
    void TagsMinusClick();
    void MUPlusClick();
    void MUMinusClick();
    void Button1Click();
    void Button2Click();
    void Button13Click();
    void Button14Click();
    void Button3Click();
    void Button4Click();
    void RoleClick();
    void About1Click();

private:
    std::unique_ptr<Ui::TForm1> ui;
};

extern TForm1 *Form1;

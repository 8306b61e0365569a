// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/controls/tform.h"

#include <memory>

namespace Ui {
class TAboutBox;
}

// The About window, defined in about.ui. It is made the first time Help > About asks for
// it, and from then on only shown and hidden again; closing it never ends the program.
class TAboutBox : public TForm
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

public slots:
    void OKButtonClick();

private:
    std::unique_ptr<Ui::TAboutBox> ui;
};

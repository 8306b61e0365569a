// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "tform1.h"

#include "ui_board.h"

#include "platform/controls/tapplication.h"
#include "ui/about/taboutbox.h"

#include "tracking/counter.h"
#include "tracking/die.h"

#include <exception>

TForm1 *Form1 = nullptr;

namespace {

// The field holds the count; the rule gives the text it shows next. A malformed count ends
// in the error box here, before it reaches Qt's frames.
void step(TEdit &field, int delta)
{
    try {
        field.setText(
            QString::fromStdString(tracking::stepCounter(field.text().toStdString(), delta)));
    } catch (const std::exception &failure) {
        TApplication::instance()->showException(failure);
    }
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : TForm(parent)
    , ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    realize();
}

TForm1::~TForm1() = default;

// One handler a line, so the fourteen read as the table of buttons they are.
// clang-format off
void TForm1::RAPlusClick() { step(*ui->RA, +1); }
void TForm1::RAMinusClick() { step(*ui->RA, -1); }
void TForm1::HSPlusClick() { step(*ui->HS, +1); }
void TForm1::HSMinusClick() { step(*ui->HS, -1); }
void TForm1::TagsPlusClick() { step(*ui->Tags, +1); }
void TForm1::TagsMinusClick() { step(*ui->Tags, -1); }
void TForm1::MUPlusClick() { step(*ui->MU, +1); }
void TForm1::MUMinusClick() { step(*ui->MU, -1); }
void TForm1::Button1Click() { step(*ui->RB, +1); }
void TForm1::Button2Click() { step(*ui->RB, -1); }
void TForm1::Button13Click() { step(*ui->CA, +1); }
void TForm1::Button14Click() { step(*ui->CA, -1); }
void TForm1::Button3Click() { step(*ui->CB, +1); }
void TForm1::Button4Click() { step(*ui->CB, -1); }
// clang-format on

void TForm1::RoleClick()
{
    ui->Dice->setText(QString::fromStdString(tracking::roll()));
}

void TForm1::About1Click()
{
    // Modeless: the board stays usable, and a second click only brings the window forward.
    TAboutBox &about = TApplication::instance()->form<TAboutBox>();
    about.show();
    about.raise();
    about.activateWindow();
}

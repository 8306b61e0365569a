#include "tform1.h"

#include "ui_board.h"

#include "ui/about/taboutbox.h"

#include "tracking/counter.h"
#include "tracking/die.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent)
    : TForm(parent)
    , ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
}

TForm1::~TForm1() = default;

// One handler a line, so the fourteen read as the table of buttons they are.
// clang-format off
void TForm1::RAPlusClick() { tracking::stepCounter(*ui->RA, +1); }
void TForm1::RAMinusClick() { tracking::stepCounter(*ui->RA, -1); }
void TForm1::HSPlusClick() { tracking::stepCounter(*ui->HS, +1); }
void TForm1::HSMinusClick() { tracking::stepCounter(*ui->HS, -1); }
void TForm1::TagsPlusClick() { tracking::stepCounter(*ui->Tags, +1); }
void TForm1::TagsMinusClick() { tracking::stepCounter(*ui->Tags, -1); }
void TForm1::MUPlusClick() { tracking::stepCounter(*ui->MU, +1); }
void TForm1::MUMinusClick() { tracking::stepCounter(*ui->MU, -1); }
void TForm1::Button1Click() { tracking::stepCounter(*ui->RB, +1); }
void TForm1::Button2Click() { tracking::stepCounter(*ui->RB, -1); }
void TForm1::Button13Click() { tracking::stepCounter(*ui->CA, +1); }
void TForm1::Button14Click() { tracking::stepCounter(*ui->CA, -1); }
void TForm1::Button3Click() { tracking::stepCounter(*ui->CB, +1); }
void TForm1::Button4Click() { tracking::stepCounter(*ui->CB, -1); }
// clang-format on

void TForm1::RoleClick()
{
    tracking::roll(*ui->Dice);
}

void TForm1::About1Click()
{
    // Modeless: the board stays usable, and a second click only brings the window forward.
    AboutBox->show();
    AboutBox->raise();
    AboutBox->activateWindow();
}

#include "tedit.h"

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{ }

std::string TEdit::readText() const
{
    return text().toStdString();
}

void TEdit::writeText(std::string_view text)
{
    setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

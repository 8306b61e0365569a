#pragma once

#include "platform/tedit.h"
#include "tracking/textfield.h"

#include <QString>

// A board field as the rules see it: text to read and write. The platform's field knows
// nothing of the rules; this is where the two meet.
class EditField final : public tracking::TextField
{
public:
    explicit EditField(TEdit &edit)
        : m_edit(edit)
    { }

    std::string readText() const override { return m_edit.text().toStdString(); }
    void writeText(std::string_view text) override
    {
        m_edit.setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }

private:
    TEdit &m_edit;
};

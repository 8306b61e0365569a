// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QFontInfo>

// Whether the face the system shows for a font stands in for the one the font names.
// Windows and labels treat a stand-in differently from the named face, and must agree on
// which it is.
inline bool isSubstituted(const QFont &font)
{
    return QFontInfo(font).family().compare(font.family(), Qt::CaseInsensitive) != 0;
}

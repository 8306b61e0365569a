// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QFontInfo>

// Whether the system shows another face in place of the one a font names. Windows and
// labels treat a stand-in differently from the named face, and must agree on which it is.
inline bool isSubstituted(const QFont &font)
{
    return QFontInfo(font).family().compare(font.family(), Qt::CaseInsensitive) != 0;
}

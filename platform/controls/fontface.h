// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QFontInfo>

// Whether the face the system shows for a font, by its family name, stands in for the one
// the font names. Windows and labels treat a stand-in differently from the named face, and
// must agree on which it is.
inline bool isSubstituted(const QFont &font, const QString &shownFamily)
{
    return shownFamily.compare(font.family(), Qt::CaseInsensitive) != 0;
}

inline bool isSubstituted(const QFont &font)
{
    return isSubstituted(font, QFontInfo(font).family());
}

// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "plainpaste.h"

#include <QMimeData>

namespace qtfixes {

QString plainTextToPaste(const QMimeData *source)
{
    // Asked of the offer whatever formats it has, or none; Qt's own insertion is never run.
    return source ? source->text() : QString();
}

} // namespace qtfixes

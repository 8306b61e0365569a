// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "plainpaste.h"

#include <QMimeData>

namespace qtfixes {

QString plainTextToPaste(const QMimeData *source)
{
    if (!source || source->formats().isEmpty())
        return {};
    return source->text();
}

} // namespace qtfixes

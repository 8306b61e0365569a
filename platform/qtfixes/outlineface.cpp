// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "outlineface.h"

namespace qtfixes {

void preferOutline(QFont &font)
{
    font.setStyleStrategy(QFont::ForceOutline);
}

} // namespace qtfixes

// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

namespace platform {

// True while the controls are being edited in Qt Designer rather than run. There they draw
// as they do in the program but keep the geometry, fonts and window kind their definition
// gives: Designer saves what the widgets hold, so what a window does to itself when it is
// built would end up in its definition.
inline bool &designing()
{
    static bool inDesigner = false;
    return inDesigner;
}

} // namespace platform

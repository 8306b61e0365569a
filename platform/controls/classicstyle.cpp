// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "classicstyle.h"

#ifdef Q_OS_WIN
// Windows 10 makes scroll bars 17 pixels wide. The window definitions are laid out for the
// classic 16, and the notes boxes' ruled heading lines fill what that leaves exactly.
int ClassicStyle::pixelMetric(
    PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_ScrollBarExtent)
        return 16;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
#endif

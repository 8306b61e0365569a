// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QProxyStyle>

// Qt's classic style, as the windows are drawn in it, with the scroll bars the window
// definitions are laid out for.
class ClassicStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

#ifdef Q_OS_WIN
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
#endif
};

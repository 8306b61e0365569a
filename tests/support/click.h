// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

// A left click at the control's centre, given to its window the way the platform gives it a
// real one, so that it takes the whole path: window, widget under the pointer, handler.
inline void clickAt(QWidget *control)
{
    QWidget *window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
        control->mapTo(window, control->rect().center()));
}

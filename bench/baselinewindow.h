// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QMainWindow>

// What the board is measured against: a plain Qt Widgets window of the board's client size,
// with a menu bar and one button, filled with the Runner side's green so that a watcher
// from outside can tell when it has been painted.
class BaselineWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit BaselineWindow(QWidget *parent = nullptr);
};

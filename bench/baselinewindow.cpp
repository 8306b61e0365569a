// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "baselinewindow.h"

#include <QMenuBar>
#include <QPalette>
#include <QPushButton>

BaselineWindow::BaselineWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Pellimar baseline"));
    menuBar()->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("About"));

    auto *client = new QWidget(this);
    client->setFixedSize(604, 417);
    QPalette colours = client->palette();
    colours.setColor(QPalette::Window, QColor(0, 128, 0));
    client->setPalette(colours);
    client->setAutoFillBackground(true);

    // Where the board has its Dice button, away from the point the watcher checks.
    auto *button = new QPushButton(QStringLiteral("Dice"), client);
    button->setGeometry(256, 376, 57, 25);

    setCentralWidget(client);
    move(189, 103);
}
